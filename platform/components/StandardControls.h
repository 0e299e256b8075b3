#pragma once

// The standard controls of a form as the designer sees them: edit boxes,
// memos, check boxes, radio buttons, combo and list boxes, and the
// containers that hold other controls (panels, group boxes, scroll boxes).
// Each publishes Font and Color, its own properties with the platform's
// defaults, and its events; the sizes are those of a control dropped on a
// form.

#include "ComponentTypes.h"
#include "platform/Controls.h"
#include "platform/StringList.h"

#include <memory>
#include <string>

namespace vcl {

// Text, MaxLength, ReadOnly, PasswordChar, CharCase, AutoSelect, AutoSize,
// BorderStyle; OnChange.
class TEdit : public TControl {
public:
    VCL_CLASS(TEdit)
    TNotifyEvent OnChange;
    TEdit();
    const std::string& GetText() const { return FText; }
    bool GetReadOnly() const { return FReadOnly; }
    uint8_t GetPasswordChar() const { return FPasswordChar; }

private:
    std::string FText;
    int32_t FMaxLength = 0;
    bool FReadOnly = false;
    uint8_t FPasswordChar = 0;
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

// Lines, Alignment, MaxLength, ReadOnly, ScrollBars, WordWrap,
// WantReturns, WantTabs; OnChange.
class TMemo : public TControl {
public:
    VCL_CLASS(TMemo)
    TNotifyEvent OnChange;
    TMemo();
    ~TMemo() override;
    TStrings* GetLines() const { return FLines.get(); }

private:
    std::unique_ptr<TStrings> FLines = std::make_unique<TStrings>();
    TAlignment FAlignment = TAlignment::taLeftJustify;
    int32_t FMaxLength = 0;
    bool FReadOnly = false;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

// AllowGrayed, Checked, State, Alignment. Checked and State follow each
// other: checking makes the state cbChecked, a state other than cbChecked
// unchecks. Both are stored, Checked first, so a grey box reads back grey.
class TCheckBox : public TControl {
public:
    VCL_CLASS(TCheckBox)
    TCheckBox();
    bool GetChecked() const { return FState == TCheckBoxState::cbChecked; }
    void SetChecked(bool value) { FState = value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked; }
    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState value) { FState = value; }

private:
    TCheckBoxState FState = TCheckBoxState::cbUnchecked;
    bool FAllowGrayed = false;
    TLeftRight FAlignment = TLeftRight::taRightJustify;
};

// Checked, Alignment.
class TRadioButton : public TControl {
public:
    VCL_CLASS(TRadioButton)
    TRadioButton();
    bool GetChecked() const { return FChecked; }

private:
    bool FChecked = false;
    TLeftRight FAlignment = TLeftRight::taRightJustify;
};

// Items, ItemIndex, Columns: a group box of radio buttons, one per item.
class TRadioGroup : public TControl {
public:
    VCL_CLASS(TRadioGroup)
    TRadioGroup();
    ~TRadioGroup() override;
    TStrings* GetItems() const { return FItems.get(); }
    int32_t GetItemIndex() const { return FItemIndex; }
    int32_t GetColumns() const { return FColumns; }
    // ERangeError outside 1 .. 16.
    void SetColumns(int32_t value);

private:
    std::unique_ptr<TStrings> FItems = std::make_unique<TStrings>();
    int32_t FItemIndex = -1;
    int32_t FColumns = 1;
};

// Items, Text, ItemIndex, Style, DropDownCount, Sorted, MaxLength;
// OnChange, OnDropDown.
class TComboBox : public TControl {
public:
    VCL_CLASS(TComboBox)
    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TComboBox();
    ~TComboBox() override;
    TStrings* GetItems() const { return FItems.get(); }
    const std::string& GetText() const { return FText; }

private:
    std::unique_ptr<TStrings> FItems = std::make_unique<TStrings>();
    std::string FText;
    int32_t FItemIndex = -1;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    int32_t FDropDownCount = 8;
    bool FSorted = false;
    int32_t FMaxLength = 0;
};

// Items, Columns, ItemHeight, MultiSelect, ExtendedSelect, Sorted, Style.
class TListBox : public TControl {
public:
    VCL_CLASS(TListBox)
    TListBox();
    ~TListBox() override;
    TStrings* GetItems() const { return FItems.get(); }

private:
    std::unique_ptr<TStrings> FItems = std::make_unique<TStrings>();
    int32_t FColumns = 0;
    int32_t FItemHeight = 13;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    TListBoxStyle FStyle = TListBoxStyle::lbStandard;
};

// A frame with its caption at the top; holds controls.
class TGroupBox : public TControl {
public:
    VCL_CLASS(TGroupBox)
    TGroupBox();
    bool AcceptsControl(const TControl&) const override { return true; }
};

// Alignment, BevelInner, BevelOuter, BevelWidth, BorderWidth, BorderStyle;
// holds controls.
class TPanel : public TControl {
public:
    VCL_CLASS(TPanel)
    TPanel();
    bool AcceptsControl(const TControl&) const override { return true; }
    TPanelBevel GetBevelOuter() const { return FBevelOuter; }
    TPanelBevel GetBevelInner() const { return FBevelInner; }
    TAlignment GetAlignment() const { return FAlignment; }

private:
    TAlignment FAlignment = TAlignment::taCenter;
    TPanelBevel FBevelInner = TPanelBevel::bvNone;
    TPanelBevel FBevelOuter = TPanelBevel::bvRaised;
    int32_t FBevelWidth = 1;
    int32_t FBorderWidth = 0;
    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
};

// AutoScroll, BorderStyle; holds controls.
class TScrollBox : public TControl {
public:
    VCL_CLASS(TScrollBox)
    TScrollBox();
    bool AcceptsControl(const TControl&) const override { return true; }

private:
    bool FAutoScroll = true;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

}
