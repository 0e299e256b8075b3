#pragma once

// The editor framework: property editors, their value access on the
// selected components, the stock editors and the registry that picks an
// editor for a property.

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Variants.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dsgn {

// The attribute word: bit n for the attribute numbered n.
using TPropertyAttributes = uint16_t;
inline constexpr TPropertyAttributes paValueList = 1 << 0;
inline constexpr TPropertyAttributes paSubProperties = 1 << 1;
inline constexpr TPropertyAttributes paDialog = 1 << 2;
inline constexpr TPropertyAttributes paMultiSelect = 1 << 3;
inline constexpr TPropertyAttributes paAutoUpdate = 1 << 4;
inline constexpr TPropertyAttributes paSortList = 1 << 5;
inline constexpr TPropertyAttributes paReadOnly = 1 << 6;
inline constexpr TPropertyAttributes paRevertable = 1 << 7;
// The attribute names in bit order.
const std::vector<std::string>& AttributeNames();

// The form designer's side of editing: the form, the selection, and the
// notification that the form was modified.
class TFormDesigner {
public:
    explicit TFormDesigner(vcl::TComponent* form = nullptr);

    vcl::TComponent* Form() const { return FForm; }
    void SetForm(vcl::TComponent* form) { FForm = form; }
    const std::vector<vcl::TPersistent*>& Selection() const { return FSelection; }
    void SetSelection(std::vector<vcl::TPersistent*> selection) { FSelection = std::move(selection); }

    void Modified();
    int32_t ModifiedCount() const { return FModifiedCount; }
    void SetOnModified(std::function<void()> onModified) { FOnModified = std::move(onModified); }

    // Whether editors may open dialogs (false in batch runs and tests).
    bool Interactive() const { return FInteractive; }
    void SetInteractive(bool interactive) { FInteractive = interactive; }
    // What an editor asks before it opens a dialog: Interactive, and where
    // it is false the refusal is counted, so that a caller can tell an edit
    // that needed the window from one that did its work.
    bool MayOpenDialog();
    int32_t RefusedDialogCount() const { return FRefusedDialogCount; }

private:
    vcl::TComponent* FForm = nullptr;
    std::vector<vcl::TPersistent*> FSelection;
    std::function<void()> FOnModified;
    int32_t FModifiedCount = 0;
    int32_t FRefusedDialogCount = 0;
    bool FInteractive = false;
};

class TPropertyEditor;
// Receives the editors that GetProperties makes; the receiver owns them.
using TGetPropEditProc = std::function<void(std::unique_ptr<TPropertyEditor>)>;
using TGetStrProc = std::function<void(const std::string&)>;

// One selected component and the property information of the edited
// property in its class.
struct TInstProp {
    vcl::TPersistent* Instance = nullptr;
    vcl::PPropInfo PropInfo = nullptr;
};

class TPropertyEditor : public vcl::TObject {
public:
    VCL_CLASS(TPropertyEditor)
    // The host's constructor: the designer and the number of selected
    // components, whose entries the host then fills with SetPropEntry.
    TPropertyEditor(TFormDesigner* designer, int32_t propCount);
    ~TPropertyEditor() override;

    virtual void Activate();
    virtual bool AllEqual();
    virtual bool AutoFill();
    virtual void Edit();
    virtual TPropertyAttributes GetAttributes();
    virtual int32_t GetEditLimit();
    virtual std::string GetName();
    virtual void GetProperties(const TGetPropEditProc& proc);
    virtual std::string GetValue();
    virtual void GetValues(const TGetStrProc& proc);
    virtual void Initialize();
    virtual void SetValue(const std::string& value);

    // Owner-draw hooks. The list hooks serve the drop-down list of value
    // list editors; `width` and `height` come preset by the host.
    virtual void ListMeasureWidth(const std::string& value, vcl::TCanvas& canvas, int32_t& width);
    virtual void ListMeasureHeight(const std::string& value, vcl::TCanvas& canvas, int32_t& height);
    virtual void ListDrawValue(const std::string& value, vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected);
    // Draws the value cell; by default the visual value at (Left + 1, Top + 1).
    virtual void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected);
    // Draws the name cell; by default the name at (Left + 1, Top + 1).
    virtual void PropDrawName(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected);

    // Value access: Get reads the first selected component (or the one at
    // `index`); Set writes every selected component, then tells the
    // designer that the form was modified. A Set does nothing to a
    // component whose value is already the one written.
    int32_t GetOrdValue() const { return GetOrdValueAt(0); }
    int32_t GetOrdValueAt(int32_t index) const;
    long double GetFloatValue() const { return GetFloatValueAt(0); }
    long double GetFloatValueAt(int32_t index) const;
    int64_t GetInt64Value() const { return GetInt64ValueAt(0); }
    int64_t GetInt64ValueAt(int32_t index) const;
    std::string GetStrValue() const { return GetStrValueAt(0); }
    std::string GetStrValueAt(int32_t index) const;
    vcl::Variant GetVarValue() const { return GetVarValueAt(0); }
    vcl::Variant GetVarValueAt(int32_t index) const;
    vcl::TObject* GetObjectValue() const { return GetObjectValueAt(0); }
    vcl::TObject* GetObjectValueAt(int32_t index) const;
    void SetOrdValue(int32_t value);
    void SetFloatValue(long double value);
    void SetInt64Value(int64_t value);
    void SetStrValue(const std::string& value);
    void SetVarValue(const vcl::Variant& value);
    void SetObjectValue(vcl::TObject* value);

    // EListError for an index outside 0 .. PropCount - 1.
    vcl::TPersistent* GetComponent(int32_t index) const;
    TFormDesigner* Designer() const { return FDesigner; }
    vcl::PPropInfo GetPropInfo() const;
    vcl::PTypeInfo GetPropType() const;
    int32_t PropCount() const { return static_cast<int32_t>(FPropList.size()); }
    // The value text when all selected components agree, else empty.
    std::string GetVisualValue();

    void SetPropEntry(int32_t index, vcl::TPersistent* instance, vcl::PPropInfo propInfo);

protected:
    // Nested editors act on their parent's property and selection.
    explicit TPropertyEditor(const TPropertyEditor& parent);
    void Modified();
    // Writes `change(current value)` to each selected component whose
    // value that changes, then tells the designer once.
    void ChangeOrdValues(const std::function<int32_t(int32_t)>& change);
    const std::vector<TInstProp>& PropList() const { return FPropList; }

    // Whether `read(index)` gives the same value for every selected
    // component; the values are compared with ==.
    template<typename Read>
    bool AllValuesEqual(const Read& read) const
    {
        if (PropCount() <= 1)
            return true;
        const auto first = read(0);
        for (int32_t index = 1; index < PropCount(); ++index) {
            if (!(read(index) == first))
                return false;
        }
        return true;
    }

private:
    const TInstProp& Entry(int32_t index) const;

    TFormDesigner* FDesigner = nullptr;
    std::vector<TInstProp> FPropList;
};

// An editor for a part of its parent's property.
class TNestedProperty : public TPropertyEditor {
public:
    VCL_CLASS(TNestedProperty)
    explicit TNestedProperty(TPropertyEditor* parent);
};

class TOrdinalProperty : public TPropertyEditor {
public:
    VCL_CLASS(TOrdinalProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    int32_t GetEditLimit() override;
};

// Integer types; unsigned 32-bit types show unsigned, and a typed number
// outside the type's bounds is refused.
class TIntegerProperty : public TOrdinalProperty {
public:
    VCL_CLASS(TIntegerProperty)
    using TOrdinalProperty::TOrdinalProperty;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TCharProperty : public TOrdinalProperty {
public:
    VCL_CLASS(TCharProperty)
    using TOrdinalProperty::TOrdinalProperty;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TEnumProperty : public TOrdinalProperty {
public:
    VCL_CLASS(TEnumProperty)
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

// ByteBool, WordBool and LongBool: any non-zero value is True.
class TBoolProperty : public TEnumProperty {
public:
    VCL_CLASS(TBoolProperty)
    using TEnumProperty::TEnumProperty;
    // Compares truth values: -1 and 1 are both True.
    bool AllEqual() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;
};

class TInt64Property : public TPropertyEditor {
public:
    VCL_CLASS(TInt64Property)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    int32_t GetEditLimit() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

// Shows the shortest text that reads back to the same value of the
// property's float type.
class TFloatProperty : public TPropertyEditor {
public:
    VCL_CLASS(TFloatProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TStringProperty : public TPropertyEditor {
public:
    VCL_CLASS(TStringProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    int32_t GetEditLimit() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TVariantProperty : public TPropertyEditor {
public:
    VCL_CLASS(TVariantProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

// One element row of a set: named after the element, False or True.
class TSetElementProperty : public TNestedProperty {
public:
    VCL_CLASS(TSetElementProperty)
    TSetElementProperty(TPropertyEditor* parent, int32_t element);
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetName() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;

protected:
    int32_t Element() const { return FElement; }

private:
    int32_t FElement = 0;
};

// "[fsBold,fsItalic]", with one element row per element.
class TSetProperty : public TOrdinalProperty {
public:
    VCL_CLASS(TSetProperty)
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    void GetProperties(const TGetPropEditProc& proc) override;
    std::string GetValue() override;
};

// "(TFont)" (the object's class; empty for no object), with the object's
// published properties as rows.
class TClassProperty : public TPropertyEditor {
public:
    VCL_CLASS(TClassProperty)
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    void GetProperties(const TGetPropEditProc& proc) override;
    std::string GetValue() override;
};

// A reference to another component of the form (a pop-up menu, the
// control a label focuses): its name, empty for none. The value list is
// the form's components of the property's class; a name that is none of
// them is refused.
class TComponentProperty : public TPropertyEditor {
public:
    VCL_CLASS(TComponentProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;

private:
    // Whether the component is one of those the editor writes to.
    bool Edits(const vcl::TComponent* component) const;
};

// An event: its handler's name, as a form names it; an empty text takes
// the handler away. A designer holds the name; the code is the user's.
// The value list is the form's handlers that can handle the event (those
// of events of the same parameters); Edit gives an event without a
// handler the name the designer makes for it, the component's name and
// the event's without "On" ("Button1Click", "FormCreate" for the form).
class TMethodProperty : public TPropertyEditor {
public:
    VCL_CLASS(TMethodProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    // EPropertyError for a text that is no identifier.
    void SetValue(const std::string& value) override;
    void Edit() override;
    // The name Edit gives the handler.
    std::string DefaultHandlerName();
};

// A string list (a memo's lines, a list's items): its text, one line per
// line feed, is what `SetValue` takes; `Edit` opens the string list
// editor, a dialog of the lines.
class TStringListProperty : public TClassProperty {
public:
    VCL_CLASS(TStringListProperty)
    using TClassProperty::TClassProperty;
    TPropertyAttributes GetAttributes() override;
    void Edit() override;
    // "(TStrings)", as for any object.
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

// Colour names and "$00BBGGRR" texts, with the list of colour names.
class TColorProperty : public TIntegerProperty {
public:
    VCL_CLASS(TColorProperty)
    using TIntegerProperty::TIntegerProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const std::string& value) override;

    // A small square of the colour before its name or number, in the value
    // cell and in each entry of the value list; a value cell whose
    // components differ shows no square.
    void ListMeasureWidth(const std::string& value, vcl::TCanvas& canvas, int32_t& width) override;
    void ListDrawValue(const std::string& value, vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
    void PropDrawValue(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;
};

class TDateTimeProperty : public TPropertyEditor {
public:
    VCL_CLASS(TDateTimeProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TDateProperty : public TPropertyEditor {
public:
    VCL_CLASS(TDateProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TTimeProperty : public TPropertyEditor {
public:
    VCL_CLASS(TTimeProperty)
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

// Opens the font dialog where a display exists.
class TFontProperty : public TClassProperty {
public:
    VCL_CLASS(TFontProperty)
    using TClassProperty::TClassProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
};

// ---- Registration ----------------------------------------------------------

// An editor class: its class information and the host's constructor.
struct TPropertyEditorClass {
    const vcl::TClassInfo* Info = nullptr;
    std::unique_ptr<TPropertyEditor> (*Create)(TFormDesigner* designer, int32_t propCount) = nullptr;

    explicit operator bool() const { return Info != nullptr; }
};

template<typename T>
TPropertyEditorClass EditorClass()
{
    return { &T::StaticClass(), [](TFormDesigner* designer, int32_t propCount) -> std::unique_ptr<TPropertyEditor> {
                return std::make_unique<T>(designer, propCount);
            } };
}

// Properties of `propertyType` (for class types: of it or a descendant), in
// components of `componentClass` or a descendant (nullptr: any class),
// named `propertyName` (empty: any name, ASCII case ignored), get `editorClass`.
void RegisterPropertyEditor(vcl::PTypeInfo propertyType, const vcl::TClassInfo* componentClass,
    const std::string& propertyName, TPropertyEditorClass editorClass);

// The editor class for a property of a component class: the most specific
// matching registration (a named row over an unnamed one, an exact type over
// an ancestor class, a given component class over none and a nearer ancestor
// over a farther one; between equals the later one), else the stock editor
// of the property's kind.
TPropertyEditorClass GetEditorClass(vcl::PPropInfo propInfo, const vcl::TClassInfo& componentClass);

// Registrations made from now on belong to `group` until the next call;
// FreeEditorGroup drops every row of a group.
void SetRegistrationGroup(int32_t group);
void FreeEditorGroup(int32_t group);

// A registration group with an owner, for a package or a test: a group
// number of its own, current from construction until Close, whose rows are
// freed when it ends however its scope is left. Groups nest: closing or
// ending the innermost one makes the one before current again.
class TRegistrationGroup {
public:
    TRegistrationGroup();
    ~TRegistrationGroup();
    TRegistrationGroup(const TRegistrationGroup&) = delete;
    TRegistrationGroup& operator=(const TRegistrationGroup&) = delete;

    // Registrations made from now on go to the group that was current
    // before; this group's rows stay until its end.
    void Close();

    int32_t Group() const { return FGroup; }

private:
    int32_t FGroup = 0;
    int32_t FPrevious = 0;
    bool FOpen = true;
};

// Makes one initialised editor for each published property that every
// selected component has (same name and type), in the first component's
// property order, and hands it to `proc`. The editor class is the one for
// the first component's class. Properties without a writer are left out,
// except objects, whose own properties may be writable. `kinds` picks
// the properties by kind: the properties page's (every kind but events),
// or the events page's.
inline constexpr vcl::TTypeKinds tkProperties = ~vcl::KindBit(vcl::TTypeKind::tkMethod);
inline constexpr vcl::TTypeKinds tkMethods = vcl::KindBit(vcl::TTypeKind::tkMethod);
void GetComponentProperties(TFormDesigner& designer, const std::vector<vcl::TPersistent*>& selection,
    const TGetPropEditProc& proc, vcl::TTypeKinds kinds = tkProperties);

}
