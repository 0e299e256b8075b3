/*
 * Describes the standard controls to the form reader and writer, and gives each new control its
 * starting size. Each StaticClass builds its class information on the first call, starting from
 * the shared properties of PublishCommon and adding its own, and returns that same object from
 * then on. Plain properties go straight to a member, while those with a rule go through accessors
 * and string lists are copied into the list the control owns. The constructors run after the
 * member defaults of the header and add what depends on TControl.
 */
#include "StandardControls.h"

#include "Publishing.h"

namespace vcl {

// ---- TEdit ----------------------------------------------------------------

const TClassInfo& TEdit::StaticClass()
{
    using T = TEdit;
    // The static makes the lambda run once, on the first call, and the language guards that
    // against several threads. Should building throw, the next call tries again. Being inside a
    // member function, the lambda may take the addresses of the private fields.
    static const auto info = [] {
        TClassBuilder<T> builder("TEdit", &TControl::StaticClass());
        // PublishCommon returns the builder it was given, so the chain keeps adding to the same
        // object and its result can be dropped. With focusable left at true, the tab, focus and
        // key entries are included.
        PublishCommon(builder)
            .Field("Text", TypeInfo_String(), &T::FText)
            .Field("MaxLength", TypeInfo_Integer(), &T::FMaxLength)
            .Field("ReadOnly", TypeInfo_Boolean(), &T::FReadOnly)
            .Field("PasswordChar", TypeInfo_Char(), &T::FPasswordChar)
            .Field("CharCase", TypeInfo_TEditCharCase(), &T::FCharCase)
            .Field("AutoSelect", TypeInfo_Boolean(), &T::FAutoSelect)
            .Field("AutoSize", TypeInfo_Boolean(), &T::FAutoSize)
            .Field("BorderStyle", TypeInfo_TBorderStyle(), &T::FBorderStyle)
            .Event("OnChange", TypeInfo_TNotifyEvent(), &TEdit::OnChange);
        return builder.Creatable().Build();
    }();
    return *info;
}

// SetWindowColor also turns ParentColor off and TabStop on, so an edit box keeps its own colour
// whatever its parent's is.
TEdit::TEdit()
{
    SetDesignSize(*this, 121, 21);
    SetWindowColor(*this);
}

// ---- TMemo ----------------------------------------------------------------

const TClassInfo& TMemo::StaticClass()
{
    using T = TMemo;
    static const auto info = [] {
        TClassBuilder<T> builder("TMemo", &TControl::StaticClass());
        // PublishStrings is a free function, so it wraps the start of the chain instead of
        // standing in it. Writing Lines copies the given strings into the memo's own list; the
        // list object itself stays the same.
        PublishStrings(PublishCommon(builder), "Lines", &T::GetLines)
            .Field("Alignment", TypeInfo_TAlignment(), &T::FAlignment)
            .Field("MaxLength", TypeInfo_Integer(), &T::FMaxLength)
            .Field("ReadOnly", TypeInfo_Boolean(), &T::FReadOnly)
            .Field("ScrollBars", TypeInfo_TScrollStyle(), &T::FScrollBars)
            .Field("WordWrap", TypeInfo_Boolean(), &T::FWordWrap)
            .Field("WantReturns", TypeInfo_Boolean(), &T::FWantReturns)
            .Field("WantTabs", TypeInfo_Boolean(), &T::FWantTabs)
            .Event("OnChange", TypeInfo_TNotifyEvent(), &TMemo::OnChange);
        return builder.Creatable().Build();
    }();
    return *info;
}

TMemo::TMemo()
{
    SetDesignSize(*this, 185, 89);
    SetWindowColor(*this);
}

// FLines goes with the memo, so a pointer taken from GetLines must not outlive it.
TMemo::~TMemo() = default;

// ---- TCheckBox, TRadioButton ------------------------------------------------

const TClassInfo& TCheckBox::StaticClass()
{
    using T = TCheckBox;
    static const auto info = [] {
        TClassBuilder<T> builder("TCheckBox", &TControl::StaticClass());
        // Checked must stay ahead of State, since both set FState. For a grey box, Checked gives
        // False and sets cbUnchecked, then State sets grey; the other way round, Checked would
        // wipe out the grey.
        PublishCommon(builder)
            .Field("AllowGrayed", TypeInfo_Boolean(), &T::FAllowGrayed)
            .Accessors("Checked", TypeInfo_Boolean(), &T::GetChecked, &T::SetChecked)
            .Accessors("State", TypeInfo_TCheckBoxState(), &T::GetState, &T::SetState)
            .Field("Alignment", TypeInfo_TLeftRight(), &T::FAlignment);
        return builder.Creatable().Build();
    }();
    return *info;
}

TCheckBox::TCheckBox()
{
    SetDesignSize(*this, 97, 17);
    // Set directly rather than through SetWindowColor, which would also give the box a window
    // colour of its own.
    FTabStop = true;
}

const TClassInfo& TRadioButton::StaticClass()
{
    using T = TRadioButton;
    static const auto info = [] {
        TClassBuilder<T> builder("TRadioButton", &TControl::StaticClass());
        // Checked has a field to itself here, with no State beside it, so the order of these
        // entries carries no meaning as it does in TCheckBox.
        PublishCommon(builder)
            .Field("Checked", TypeInfo_Boolean(), &T::FChecked)
            .Field("Alignment", TypeInfo_TLeftRight(), &T::FAlignment);
        return builder.Creatable().Build();
    }();
    return *info;
}

TRadioButton::TRadioButton()
{
    SetDesignSize(*this, 113, 17);
    FTabStop = true;
}

// ---- TRadioGroup ------------------------------------------------------------

const TClassInfo& TRadioGroup::StaticClass()
{
    using T = TRadioGroup;
    static const auto info = [] {
        TClassBuilder<T> builder("TRadioGroup", &TControl::StaticClass());
        // Columns goes through SetColumns, so a number read from a form meets the same range check
        // as one set in code. ItemIndex is stored as it comes, without a look at Items, and so
        // does not depend on the list being filled first.
        PublishStrings(PublishCommon(builder), "Items", &T::GetItems)
            .Field("ItemIndex", TypeInfo_Integer(), &T::FItemIndex)
            .Accessors("Columns", TypeInfo_Integer(), &T::GetColumns, &T::SetColumns);
        return builder.Creatable().Build();
    }();
    return *info;
}

TRadioGroup::TRadioGroup()
{
    SetDesignSize(*this, 185, 105);
}

TRadioGroup::~TRadioGroup() = default;

// The check comes before the assignment, so a refused value leaves the old column count in place.
// 1 and 16 are accepted, 0 and 17 throw.
void TRadioGroup::SetColumns(int32_t value)
{
    if (value < 1 || value > 16)
        throw ERangeError("Columns must be from 1 to 16, not " + std::to_string(value));
    FColumns = value;
}

// ---- TComboBox, TListBox ----------------------------------------------------

const TClassInfo& TComboBox::StaticClass()
{
    using T = TComboBox;
    static const auto info = [] {
        TClassBuilder<T> builder("TComboBox", &TControl::StaticClass());
        // Text and ItemIndex are separate fields: writing one leaves the other as it was.
        PublishStrings(PublishCommon(builder), "Items", &T::GetItems)
            .Field("Text", TypeInfo_String(), &T::FText)
            .Field("ItemIndex", TypeInfo_Integer(), &T::FItemIndex)
            .Field("Style", TypeInfo_TComboBoxStyle(), &T::FStyle)
            .Field("DropDownCount", TypeInfo_Integer(), &T::FDropDownCount)
            .Field("Sorted", TypeInfo_Boolean(), &T::FSorted)
            .Field("MaxLength", TypeInfo_Integer(), &T::FMaxLength)
            .Event("OnChange", TypeInfo_TNotifyEvent(), &TComboBox::OnChange)
            .Event("OnDropDown", TypeInfo_TNotifyEvent(), &TComboBox::OnDropDown);
        return builder.Creatable().Build();
    }();
    return *info;
}

TComboBox::TComboBox()
{
    SetDesignSize(*this, 145, 21);
    SetWindowColor(*this);
}

TComboBox::~TComboBox() = default;

const TClassInfo& TListBox::StaticClass()
{
    using T = TListBox;
    static const auto info = [] {
        TClassBuilder<T> builder("TListBox", &TControl::StaticClass());
        // Columns is a plain field here, unlike the one of TRadioGroup: its default is 0, which
        // SetColumns there would refuse.
        PublishStrings(PublishCommon(builder), "Items", &T::GetItems)
            .Field("Columns", TypeInfo_Integer(), &T::FColumns)
            .Field("ItemHeight", TypeInfo_Integer(), &T::FItemHeight)
            .Field("MultiSelect", TypeInfo_Boolean(), &T::FMultiSelect)
            .Field("ExtendedSelect", TypeInfo_Boolean(), &T::FExtendedSelect)
            .Field("Sorted", TypeInfo_Boolean(), &T::FSorted)
            .Field("Style", TypeInfo_TListBoxStyle(), &T::FStyle);
        return builder.Creatable().Build();
    }();
    return *info;
}

TListBox::TListBox()
{
    SetDesignSize(*this, 121, 97);
    SetWindowColor(*this);
}

TListBox::~TListBox() = default;

// ---- Containers ---------------------------------------------------------------

const TClassInfo& TGroupBox::StaticClass()
{
    static const auto info = [] {
        TClassBuilder<TGroupBox> builder("TGroupBox", &TControl::StaticClass());
        // A group box adds nothing to the common properties. The call changes the builder in
        // place, so the returned reference is not needed.
        PublishCommon(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

TGroupBox::TGroupBox()
{
    SetDesignSize(*this, 185, 105);
}

const TClassInfo& TPanel::StaticClass()
{
    using T = TPanel;
    static const auto info = [] {
        TClassBuilder<T> builder("TPanel", &TControl::StaticClass());
        PublishCommon(builder)
            .Field("Alignment", TypeInfo_TAlignment(), &T::FAlignment)
            .Field("BevelInner", TypeInfo_TPanelBevel(), &T::FBevelInner)
            .Field("BevelOuter", TypeInfo_TPanelBevel(), &T::FBevelOuter)
            .Field("BevelWidth", TypeInfo_Integer(), &T::FBevelWidth)
            .Field("BorderWidth", TypeInfo_Integer(), &T::FBorderWidth)
            .Field("BorderStyle", TypeInfo_TBorderStyle(), &T::FBorderStyle);
        return builder.Creatable().Build();
    }();
    return *info;
}

// Sets the size alone: colour, ParentColor and TabStop stay as TControl has them, as in the other
// containers here.
TPanel::TPanel()
{
    SetDesignSize(*this, 185, 41);
}

const TClassInfo& TScrollBox::StaticClass()
{
    using T = TScrollBox;
    static const auto info = [] {
        TClassBuilder<T> builder("TScrollBox", &TControl::StaticClass());
        // Both entries write their fields directly; reading them from a form triggers no scrolling
        // or layout here.
        PublishCommon(builder)
            .Field("AutoScroll", TypeInfo_Boolean(), &T::FAutoScroll)
            .Field("BorderStyle", TypeInfo_TBorderStyle(), &T::FBorderStyle);
        return builder.Creatable().Build();
    }();
    return *info;
}

TScrollBox::TScrollBox()
{
    SetDesignSize(*this, 185, 41);
}

}
