/*
 * Builds the type descriptions that component classes hand over when they publish properties and
 * events. Each function keeps its description in a function-local static, built on the first call
 * and shared by later ones, so the returned pointer belongs to the function and must not be freed.
 * The descriptions come in three kinds: enumerations, event method types and one integer range.
 * They repeat by hand what the header declares, so a change to an enumerator or an event signature
 * there has to be made here too.
 */
#include "ComponentTypes.h"

namespace vcl {

PTypeInfo TypeInfo_TLeftRight()
{
    // A name is tied to its enumerator by position alone, as no values are given: taLeftJustify is
    // 0 and taRightJustify is 1. Swapping two names here would compile and quietly exchange their
    // meanings.
    static const TTypeInfo info = MakeEnumType("TLeftRight", { "taLeftJustify", "taRightJustify" });
    return &info;
}

PTypeInfo TypeInfo_TBorderStyle()
{
    static const TTypeInfo info = MakeEnumType("TBorderStyle", { "bsNone", "bsSingle" });
    return &info;
}

PTypeInfo TypeInfo_TEditCharCase()
{
    static const TTypeInfo info = MakeEnumType("TEditCharCase", { "ecNormal", "ecUpperCase", "ecLowerCase" });
    return &info;
}

PTypeInfo TypeInfo_TScrollStyle()
{
    // By position ssHorizontal is 1, ssVertical 2 and ssBoth 3. These are plain ordinals, not
    // flags to be combined.
    static const TTypeInfo info = MakeEnumType("TScrollStyle", { "ssNone", "ssHorizontal", "ssVertical", "ssBoth" });
    return &info;
}

PTypeInfo TypeInfo_TComboBoxStyle()
{
    static const TTypeInfo info = MakeEnumType("TComboBoxStyle", { "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable" });
    return &info;
}

PTypeInfo TypeInfo_TListBoxStyle()
{
    static const TTypeInfo info = MakeEnumType("TListBoxStyle", { "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable" });
    return &info;
}

PTypeInfo TypeInfo_TCheckBoxState()
{
    static const TTypeInfo info = MakeEnumType("TCheckBoxState", { "cbUnchecked", "cbChecked", "cbGrayed" });
    return &info;
}

PTypeInfo TypeInfo_TPanelBevel()
{
    static const TTypeInfo info = MakeEnumType("TPanelBevel", { "bvNone", "bvLowered", "bvRaised", "bvSpace" });
    return &info;
}

PTypeInfo TypeInfo_TBevelShape()
{
    // The bs prefix is shared with TBorderStyle and TBevelStyle, so a name has meaning only
    // together with its type: ordinal 1 is bsFrame here, bsSingle in TBorderStyle and bsRaised in
    // TBevelStyle.
    static const TTypeInfo info = MakeEnumType("TBevelShape", { "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer" });
    return &info;
}

PTypeInfo TypeInfo_TBevelStyle()
{
    static const TTypeInfo info = MakeEnumType("TBevelStyle", { "bsLowered", "bsRaised" });
    return &info;
}

PTypeInfo TypeInfo_TShapeType()
{
    static const TTypeInfo info = MakeEnumType("TShapeType", { "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle" });
    return &info;
}

PTypeInfo TypeInfo_TButtonLayout()
{
    static const TTypeInfo info = MakeEnumType("TButtonLayout", { "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom" });
    return &info;
}

PTypeInfo TypeInfo_TBitBtnKind()
{
    // Eleven names, ordinals 0 to 10. A new kind belongs at the end, in the header as well, or the
    // ordinals of those after it shift.
    static const TTypeInfo info = MakeEnumType("TBitBtnKind", { "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll" });
    return &info;
}

PTypeInfo TypeInfo_TResizeStyle()
{
    static const TTypeInfo info = MakeEnumType("TResizeStyle", { "rsNone", "rsLine", "rsUpdate", "rsPattern" });
    return &info;
}

PTypeInfo TypeInfo_TTabPosition()
{
    static const TTypeInfo info = MakeEnumType("TTabPosition", { "tpTop", "tpBottom", "tpLeft", "tpRight" });
    return &info;
}

PTypeInfo TypeInfo_TTrackBarOrientation()
{
    static const TTypeInfo info = MakeEnumType("TTrackBarOrientation", { "trHorizontal", "trVertical" });
    return &info;
}

PTypeInfo TypeInfo_TTickMark()
{
    static const TTypeInfo info = MakeEnumType("TTickMark", { "tmBottomRight", "tmTopLeft", "tmBoth" });
    return &info;
}

PTypeInfo TypeInfo_TTickStyle()
{
    static const TTypeInfo info = MakeEnumType("TTickStyle", { "tsNone", "tsAuto", "tsManual" });
    return &info;
}

PTypeInfo TypeInfo_TDateTimeKind()
{
    static const TTypeInfo info = MakeEnumType("TDateTimeKind", { "dtkDate", "dtkTime" });
    return &info;
}

PTypeInfo TypeInfo_TDTDateFormat()
{
    static const TTypeInfo info = MakeEnumType("TDTDateFormat", { "dfShort", "dfLong" });
    return &info;
}

PTypeInfo TypeInfo_TDTDateMode()
{
    static const TTypeInfo info = MakeEnumType("TDTDateMode", { "dmComboBox", "dmUpDown" });
    return &info;
}

PTypeInfo TypeInfo_TPopupAlignment()
{
    static const TTypeInfo info = MakeEnumType("TPopupAlignment", { "paLeft", "paRight", "paCenter" });
    return &info;
}

PTypeInfo TypeInfo_TFontDialogDevice()
{
    static const TTypeInfo info = MakeEnumType("TFontDialogDevice", { "fdScreen", "fdPrinter", "fdBoth" });
    return &info;
}

PTypeInfo TypeInfo_TPrintRange()
{
    static const TTypeInfo info = MakeEnumType("TPrintRange", { "prAllPages", "prSelection", "prPageNums" });
    return &info;
}

namespace {

// The first parameter of the three event types below. The false flag marks a parameter passed by
// value, while true marks a var parameter.
const TParamInfo Sender { "Sender", "TObject", false };

}

PTypeInfo TypeInfo_TDrawCellEvent()
{
    // Follows the argument order of TDrawCellEvent in the header: the two int32_t are ACol and
    // ARow, and the TSetValue is State.
    static const TTypeInfo info = MakeMethodType("TDrawCellEvent",
        { Sender, { "ACol", "Longint", false }, { "ARow", "Longint", false }, { "Rect", "TRect", false },
            { "State", "TGridDrawState", false } });
    return &info;
}

PTypeInfo TypeInfo_TSelectCellEvent()
{
    // CanSelect carries the true flag because the event passes it as bool&, so a handler can write
    // its answer back to the caller.
    static const TTypeInfo info = MakeMethodType("TSelectCellEvent",
        { Sender, { "ACol", "Longint", false }, { "ARow", "Longint", false }, { "CanSelect", "Boolean", true } });
    return &info;
}

PTypeInfo TypeInfo_TTabChangingEvent()
{
    // AllowChange is a var parameter for the same reason as CanSelect above: the handler answers
    // through it.
    static const TTypeInfo info = MakeMethodType("TTabChangingEvent", { Sender, { "AllowChange", "Boolean", true } });
    return &info;
}

PTypeInfo TypeInfo_TShortCut()
{
    // The limits are the full range of an unsigned 16-bit word, in agreement with otUWord.
    static const TTypeInfo info = MakeIntegerType("TShortCut", TOrdType::otUWord, 0, 65535);
    return &info;
}

}
