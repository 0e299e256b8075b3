/*
 * Describes the dialog classes so that their properties and events can be reached by name. Each
 * StaticClass builds its description once, on first use, and asks for the parent's description
 * while doing so, which puts the parent's in place first. The direct children of TCommonDialog
 * publish their own members and then call PublishDialog for the shared ones. TSaveDialog and
 * TReplaceDialog get those through their parent instead.
 */
#include "DialogComponents.h"

#include "Publishing.h"

namespace vcl {

const TClassInfo& TCommonDialog::StaticClass()
{
    // Publishes nothing and is not marked Creatable, being only a base. HelpContext, OnClose and
    // OnShow are left to PublishDialog, which a new direct child has to call itself or go without
    // them.
    static const auto info = TClassBuilder<TCommonDialog>("TCommonDialog", &TNonVisualComponent::StaticClass()).Build();
    return *info;
}

const TClassInfo& TOpenDialog::StaticClass()
{
    using T = TOpenDialog;
    // The lambda gives the builder a name, which PublishDialog needs because it takes it by
    // non-const reference. Standing inside a member function, it may also name the private fields.
    static const auto info = [] {
        TClassBuilder<T> builder("TOpenDialog", &TCommonDialog::StaticClass());
        builder.Field("DefaultExt", TypeInfo_String(), &T::FDefaultExt)
            .Field("FileName", TypeInfo_String(), &T::FFileName)
            .Field("Filter", TypeInfo_String(), &T::FFilter)
            .Field("FilterIndex", TypeInfo_Integer(), &T::FFilterIndex)
            .Field("InitialDir", TypeInfo_String(), &T::FInitialDir)
            .Field("Options", TypeInfo_TOpenOptions(), &T::FOptions)
            .Field("Title", TypeInfo_String(), &T::FTitle);
        // Called after the dialog's own fields so that the shared members follow them.
        return PublishDialog(builder).Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TSaveDialog::StaticClass()
{
    // Adds only a name: the file name, filter, options and the rest come from TOpenDialog through
    // the parent link.
    static const auto info = TClassBuilder<TSaveDialog>("TSaveDialog", &TOpenDialog::StaticClass()).Creatable().Build();
    return *info;
}

const TClassInfo& TFontDialog::StaticClass()
{
    using T = TFontDialog;
    static const auto info = [] {
        TClassBuilder<T> builder("TFontDialog", &TCommonDialog::StaticClass());
        // The dialog owns its font and has no setter to replace it, so Font is published with a
        // getter and an assigning function instead of as a plain field.
        PublishOwned<T, TFont>(builder, "Font", &T::GetFont, &AssignFontFrom)
            .Field("Device", TypeInfo_TFontDialogDevice(), &T::FDevice)
            .Field("MinFontSize", TypeInfo_Integer(), &T::FMinFontSize)
            .Field("MaxFontSize", TypeInfo_Integer(), &T::FMaxFontSize)
            .Field("Options", TypeInfo_TFontDialogOptions(), &T::FOptions);
        return PublishDialog(builder).Creatable().Build();
    }();
    return *info;
}

TFontDialog::~TFontDialog() = default;

const TClassInfo& TColorDialog::StaticClass()
{
    using T = TColorDialog;
    static const auto info = [] {
        TClassBuilder<T> builder("TColorDialog", &TCommonDialog::StaticClass());
        builder.Field("Color", TypeInfo_TColor(), &T::FColor);
        // PublishStrings takes the builder as an argument, which breaks the chain into two
        // statements. The order stays Color, CustomColors, Options.
        PublishStrings(builder, "CustomColors", &T::GetCustomColors)
            .Field("Options", TypeInfo_TColorDialogOptions(), &T::FOptions);
        return PublishDialog(builder).Creatable().Build();
    }();
    return *info;
}

TColorDialog::~TColorDialog() = default;

const TClassInfo& TPrintDialog::StaticClass()
{
    using T = TPrintDialog;
    static const auto info = [] {
        TClassBuilder<T> builder("TPrintDialog", &TCommonDialog::StaticClass());
        builder.Field("Collate", TypeInfo_Boolean(), &T::FCollate)
            .Field("Copies", TypeInfo_Integer(), &T::FCopies)
            .Field("FromPage", TypeInfo_Integer(), &T::FFromPage)
            .Field("ToPage", TypeInfo_Integer(), &T::FToPage)
            .Field("MinPage", TypeInfo_Integer(), &T::FMinPage)
            .Field("MaxPage", TypeInfo_Integer(), &T::FMaxPage)
            .Field("Options", TypeInfo_TPrintDialogOptions(), &T::FOptions)
            .Field("PrintRange", TypeInfo_TPrintRange(), &T::FPrintRange)
            .Field("PrintToFile", TypeInfo_Boolean(), &T::FPrintToFile);
        return PublishDialog(builder).Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TFindDialog::StaticClass()
{
    using T = TFindDialog;
    static const auto info = [] {
        TClassBuilder<T> builder("TFindDialog", &TCommonDialog::StaticClass());
        builder.Field("FindText", TypeInfo_String(), &T::FFindText)
            .Field("Options", TypeInfo_TFindOptions(), &T::FOptions)
            .Event("OnFind", TypeInfo_TNotifyEvent(), &TFindDialog::OnFind);
        return PublishDialog(builder).Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TReplaceDialog::StaticClass()
{
    using T = TReplaceDialog;
    // PublishDialog is not called here, since TFindDialog has already published the shared members
    // and this class inherits them.
    static const auto info = TClassBuilder<T>("TReplaceDialog", &TFindDialog::StaticClass())
                                 .Field("ReplaceText", TypeInfo_String(), &T::FReplaceText)
                                 .Event("OnReplace", TypeInfo_TNotifyEvent(), &TReplaceDialog::OnReplace)
                                 .Creatable()
                                 .Build();
    return *info;
}

}
