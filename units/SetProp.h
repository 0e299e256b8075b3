#pragma once

// Unit SetProp of the package: set properties edited in a pop-up of check
// boxes, one per element, that writes every change at once and closes when
// it loses the focus.

#include "units/BoolProp.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"

#include <cstdint>
#include <memory>

namespace SetProp {

class TSetEditForm;

// The set editor with an edit button that opens the pop-up instead of a
// drop-down list. Its element rows are those of TSetPropertyEx.
class TSetEditProperty : public BoolProp::TSetPropertyEx {
public:
    VCL_CLASS(TSetEditProperty)
    using BoolProp::TSetPropertyEx::TSetPropertyEx;
    // An open pop-up outlives its editor: it takes over a copy of this
    // editor, acting on the same components, and goes on writing to them.
    ~TSetEditProperty() override;

    // Opens the pop-up, made on the first call and reused while it lives,
    // showing the current value; returns at once.
    void Edit() override;
    dsgn::TPropertyAttributes GetAttributes() override;

    // The open pop-up, or nullptr.
    TSetEditForm* EditForm() const { return FEditForm; }

private:
    friend class TSetEditForm;
    // A new editor of the same property on the same components.
    std::unique_ptr<TSetEditProperty> Copy() const;

    TSetEditForm* FEditForm = nullptr;
};

// The pop-up: one check box per element of the set, in up to two columns
// of sixteen, placed under (or, near the screen's edges, above or to the
// left of) the window under the cursor. Its layout comes from the form
// resource "TSETEDITFORM".
class TSetEditForm : public vcl::forms::TForm {
public:
    VCL_CLASS(TSetEditForm)
    // Reads the editor's value as the value Cancel restores, lays out the
    // check boxes and places the form; it is not shown. ERangeError for a
    // set type of more than 32 elements.
    explicit TSetEditForm(TSetEditProperty& editor);
    ~TSetEditForm() override;

    vcl::PTypeInfo GetEnumType() const;
    int32_t GetMinValue() const;
    int32_t GetMaxValue() const;
    // The element's check box; EListError for a value outside the element type.
    vcl::forms::TCheckBox& GetCheckBox(int32_t element) const;
    // The set value the check boxes show; SetSetValue checks exactly the
    // elements in the value, each change reported as a click.
    int32_t GetSetValue() const;
    void SetSetValue(int32_t value);
    // The value read when the form was made.
    int32_t OriginalValue() const { return FOriginalValue; }
    // The editor the form writes through; nullptr once none is left.
    TSetEditProperty* Editor() const { return FEditor; }

    // From the form resource.
    vcl::forms::TPanel* CheckBoxPanel = nullptr;
    vcl::forms::TPopupMenu* PopupMenu = nullptr;
    vcl::forms::TMenuItem* SelectAll = nullptr;
    vcl::forms::TMenuItem* SelectNone = nullptr;
    vcl::forms::TMenuItem* N1 = nullptr;
    vcl::forms::TMenuItem* AcceptItem = nullptr;
    vcl::forms::TMenuItem* CancelItem = nullptr;
    vcl::forms::TMenuItem* ResetItem = nullptr;

    // The form's events and commands.
    void FormDeactivate(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::forms::TCloseAction& action);
    void FormDestroy(vcl::TObject* sender);
    void CancelItemClick(vcl::TObject* sender);
    void ResetItemClick(vcl::TObject* sender);
    void AcceptItemClick(vcl::TObject* sender);
    void SelectAllClick(vcl::TObject* sender);
    void SelectNoneClick(vcl::TObject* sender);
    void CheckBoxClick(vcl::TObject* sender);

private:
    friend class TSetEditProperty;
    void SetupForm();
    void WriteValue(int32_t value);
    // The opening editor is going away: write through its copy from now on,
    // or, without one, write nothing more and close.
    void EditorDestroyed(std::unique_ptr<TSetEditProperty> copy);

    TSetEditProperty* FEditor = nullptr;
    const vcl::TTypeData* FTypeData = nullptr;
    int32_t FOriginalValue = 0;
    std::unique_ptr<TSetEditProperty> FOwnEditor;
};

// Registers TSetEditProperty for the platform's ten set types.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced.
void Initialization();
void Finalization();

}
