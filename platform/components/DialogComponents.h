#pragma once

// The common dialogs as components on a form: their options and texts as
// the designer edits them. At design time none of them opens.

#include "ComponentTypes.h"
#include "NonVisual.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"

#include <memory>
#include <string>

namespace vcl {

// HelpContext; OnShow, OnClose.
class TCommonDialog : public TNonVisualComponent {
public:
    VCL_CLASS(TCommonDialog)
    TNotifyEvent OnClose;
    TNotifyEvent OnShow;

protected:
    // The properties and events every dialog publishes, after its own.
    template<typename T>
    static TClassBuilder<T>& PublishDialog(TClassBuilder<T>& builder)
    {
        builder.template Accessors<int32_t>(
            "HelpContext", TypeInfo_Integer(), &T::GetHelpContext, &T::SetHelpContext);
        builder.Event("OnClose", TypeInfo_TNotifyEvent(), &TCommonDialog::OnClose)
            .Event("OnShow", TypeInfo_TNotifyEvent(), &TCommonDialog::OnShow);
        return PublishPlace(builder);
    }

public:
    int32_t GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t value) { FHelpContext = value; }

private:
    int32_t FHelpContext = 0;
};

// DefaultExt, FileName, Filter, FilterIndex, InitialDir, Options, Title.
class TOpenDialog : public TCommonDialog {
public:
    VCL_CLASS(TOpenDialog)
    TOpenOptions GetOptions() const { return FOptions; }

protected:
    template<typename T>
    static TClassBuilder<T>& PublishFileDialog(TClassBuilder<T>& builder);

private:
    std::string FDefaultExt;
    std::string FFileName;
    std::string FFilter;
    int32_t FFilterIndex = 1;
    std::string FInitialDir;
    TOpenOptions FOptions = TSetValue { 1 } << 2 | TSetValue { 1 } << 19; // ofHideReadOnly, ofEnableSizing
    std::string FTitle;
};

class TSaveDialog : public TOpenDialog {
public:
    VCL_CLASS(TSaveDialog)
};

// Font, Device, MinFontSize, MaxFontSize, Options.
class TFontDialog : public TCommonDialog {
public:
    VCL_CLASS(TFontDialog)
    ~TFontDialog() override;
    TFont* GetFont() const { return FFont.get(); }

private:
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    TFontDialogDevice FDevice = TFontDialogDevice::fdScreen;
    int32_t FMinFontSize = 0;
    int32_t FMaxFontSize = 0;
    TFontDialogOptions FOptions = TSetValue { 1 } << 2; // fdEffects
};

// Color, CustomColors, Options.
class TColorDialog : public TCommonDialog {
public:
    VCL_CLASS(TColorDialog)
    ~TColorDialog() override;
    TStrings* GetCustomColors() const { return FCustomColors.get(); }

private:
    TColor FColor = clBlack;
    std::unique_ptr<TStrings> FCustomColors = std::make_unique<TStrings>();
    TColorDialogOptions FOptions = 0;
};

// Collate, Copies, FromPage, ToPage, MinPage, MaxPage, Options,
// PrintRange, PrintToFile.
class TPrintDialog : public TCommonDialog {
public:
    VCL_CLASS(TPrintDialog)

private:
    bool FCollate = false;
    int32_t FCopies = 0;
    int32_t FFromPage = 0;
    int32_t FToPage = 0;
    int32_t FMinPage = 0;
    int32_t FMaxPage = 0;
    TPrintDialogOptions FOptions = 0;
    TPrintRange FPrintRange = TPrintRange::prAllPages;
    bool FPrintToFile = false;
};

// FindText, Options; OnFind.
class TFindDialog : public TCommonDialog {
public:
    VCL_CLASS(TFindDialog)
    TNotifyEvent OnFind;
    TFindOptions GetOptions() const { return FOptions; }

private:
    std::string FFindText;
    TFindOptions FOptions = 1; // frDown
};

// ReplaceText; OnReplace.
class TReplaceDialog : public TFindDialog {
public:
    VCL_CLASS(TReplaceDialog)
    TNotifyEvent OnReplace;

private:
    std::string FReplaceText;
};

}
