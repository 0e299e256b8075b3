/*
 * Describes the option enumerations of the open, font, colour, print and find dialogs, and the
 * sets made from them, as run-time type information. Each function builds its description on the
 * first call, keeps it in a local static and returns its address, so later calls give the same
 * pointer. A set's function asks the element's function for its type, so the enumeration is ready
 * first whichever is called first.
 */
#include "Dialogs.h"

namespace vcl {

PTypeInfo TypeInfo_TOpenOption()
{
    // Only names are passed, so an element's ordinal can come only from its place in the list.
    // Keep the order in step with the enumeration: ofAllowMultiSelect, seventh here, has ordinal 6
    // and so bit 6, or 64, in a set.
    static const TTypeInfo info = MakeEnumType("TOpenOption",
        { "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
            "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
            "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
            "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing" });
    return &info;
}

PTypeInfo TypeInfo_TOpenOptions()
{
    static const TTypeInfo info = MakeSetType("TOpenOptions", TypeInfo_TOpenOption());
    return &info;
}

PTypeInfo TypeInfo_TFontDialogOption()
{
    // A name inserted in the middle would shift the ordinals after it; fdEffects is 2 here.
    static const TTypeInfo info = MakeEnumType("TFontDialogOption",
        { "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist", "fdNoFaceSel",
            "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
            "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton" });
    return &info;
}

PTypeInfo TypeInfo_TFontDialogOptions()
{
    static const TTypeInfo info = MakeSetType("TFontDialogOptions", TypeInfo_TFontDialogOption());
    return &info;
}

PTypeInfo TypeInfo_TColorDialogOption()
{
    static const TTypeInfo info = MakeEnumType(
        "TColorDialogOption", { "cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor" });
    return &info;
}

PTypeInfo TypeInfo_TColorDialogOptions()
{
    static const TTypeInfo info = MakeSetType("TColorDialogOptions", TypeInfo_TColorDialogOption());
    return &info;
}

PTypeInfo TypeInfo_TPrintDialogOption()
{
    static const TTypeInfo info = MakeEnumType("TPrintDialogOption",
        { "poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp", "poDisablePrintToFile" });
    return &info;
}

PTypeInfo TypeInfo_TPrintDialogOptions()
{
    static const TTypeInfo info = MakeSetType("TPrintDialogOptions", TypeInfo_TPrintDialogOption());
    return &info;
}

PTypeInfo TypeInfo_TFindOption()
{
    // The order is not grouped by meaning: frMatchCase has ordinal 5, three places after
    // frHideMatchCase.
    static const TTypeInfo info = MakeEnumType("TFindOption",
        { "frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown", "frMatchCase",
            "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frReplace", "frReplaceAll", "frWholeWord",
            "frShowHelp" });
    return &info;
}

PTypeInfo TypeInfo_TFindOptions()
{
    static const TTypeInfo info = MakeSetType("TFindOptions", TypeInfo_TFindOption());
    return &info;
}

}
