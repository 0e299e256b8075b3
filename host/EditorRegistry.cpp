// The registry of property editors: registration rows in the order made,
// the lookup that picks the most specific row for a property, and the
// editors of a selection's common properties.

#include "host/DsgnIntf.h"
#include "host/EditorList.h"
#include "host/PictureEditors.h"

#include "platform/Checked.h"
#include "platform/Picture.h"
#include "platform/StringList.h"

#include <optional>
#include <tuple>

namespace dsgn {

using namespace vcl;

namespace {

// One registration. A null ComponentClass accepts a component of any class and an empty
// PropertyName a property of any name; the type has no such wildcard, because
// RegisterPropertyEditor refuses a null one.
struct TRegistration {
    PTypeInfo PropertyType = nullptr;
    const TClassInfo* ComponentClass = nullptr;
    std::string PropertyName;
    TPropertyEditorClass EditorClass;
    // Copied from CurrentGroup when the row is made; FreeEditorGroup erases by it.
    int32_t Group = 0;
    // The framework's own rows survive every FreeEditorGroup.
    bool Stock = false;
};

struct TRegistry {
    // Order matters: a row's index is the last tie-breaker in Match. Erasing a group keeps the
    // remaining rows in their relative order, so their ties still resolve the same way.
    std::vector<TRegistration> Rows;
    int32_t CurrentGroup = 0;
    // The last number a TRegistrationGroup took; 0 stays the host's.
    int32_t LastOwnedGroup = 0;

    // These types need rows because StockEditorClass goes by kind and would treat them like other
    // types of their kind. Going in first gives them the lowest indexes, so a later row that is
    // otherwise equal wins.
    TRegistry()
    {
        AddStock(TypeInfo_TColor(), EditorClass<TColorProperty>());
        AddStock(TypeInfo_TDateTime(), EditorClass<TDateTimeProperty>());
        AddStock(TFont::StaticClass().ClassTypeInfo(), EditorClass<TFontProperty>());
        AddStock(TStrings::StaticClass().ClassTypeInfo(), EditorClass<TStringListProperty>());
        AddStock(TGraphic::StaticClass().ClassTypeInfo(), EditorClass<TGraphicProperty>());
        AddStock(TPicture::StaticClass().ClassTypeInfo(), EditorClass<TPictureProperty>());
    }

    void AddStock(PTypeInfo type, TPropertyEditorClass editorClass)
    {
        Rows.push_back({ type, nullptr, std::string(), editorClass, 0, true });
    }
};

TRegistry& Registry()
{
    // Built on the first call, so a registration made while another source file's statics are
    // being initialised already finds the stock rows in place.
    static TRegistry registry;
    return registry;
}

// Steps from `derived` up to `ancestor`; none when it is no ancestor.
std::optional<int32_t> AncestorDistance(const TClassInfo* derived, const TClassInfo* ancestor)
{
    int32_t distance = 0;
    // The class itself gives 0, its parent 1, its grandparent 2. A null `derived` or `ancestor`
    // gives no distance.
    for (const TClassInfo* c = derived; c; c = c->ClassParent(), ++distance) {
        if (c == ancestor)
            return distance;
    }
    return std::nullopt;
}

// How far the row's type is from the property's: 0 for the same type, the
// number of ancestor steps for a class type; none when it does not match.
std::optional<int32_t> TypeDistance(PTypeInfo rowType, PTypeInfo propertyType)
{
    if (rowType == propertyType)
        return 0;
    // Outside class types only the identical type info matches, so a row for one integer type
    // never serves another.
    if (!rowType || !propertyType || rowType->Kind != TTypeKind::tkClass || propertyType->Kind != TTypeKind::tkClass)
        return std::nullopt;
    // The walk starts at the property's class: a row for TGraphic serves a property of a
    // descendant class, but a row for the descendant does not serve a TGraphic property.
    return AncestorDistance(propertyType->Data.ClassType, rowType->Data.ClassType);
}

// Larger is more specific: named, then nearer type, then a given and
// nearer component class, then later.
using TSpecificity = std::tuple<bool, int32_t, bool, int32_t, size_t>;

// Tests type, name and component class in turn; one failure rules the row out. Distances are
// negated because tuples compare upwards and nearer must rank higher. A named row two type steps
// away, (true, -2, ...), therefore beats an unnamed row for the exact type, (false, 0, ...).
std::optional<TSpecificity> Match(
    const TRegistration& row, size_t order, PPropInfo propInfo, const TClassInfo& componentClass)
{
    const std::optional<int32_t> typeDistance = TypeDistance(row.PropertyType, propInfo->PropType);
    if (!typeDistance)
        return std::nullopt;
    const bool named = !row.PropertyName.empty();
    if (named && !SameText(row.PropertyName, propInfo->Name))
        return std::nullopt;
    // Stays 0 for a row without a component class. That does not pass for an exact class match,
    // because the flag before it in the tuple already ranks such a row lower.
    int32_t componentDistance = 0;
    if (row.ComponentClass) {
        const std::optional<int32_t> distance = AncestorDistance(&componentClass, row.ComponentClass);
        if (!distance)
            return std::nullopt;
        componentDistance = *distance;
    }
    return TSpecificity { named, -*typeDistance, row.ComponentClass != nullptr, -componentDistance, order };
}

bool IsType(PTypeInfo type, PTypeInfo (*typeInfo)())
{
    return type == typeInfo();
}

// The fallback when no row matches. It goes by kind, looking closer only at sized Booleans and
// component classes; a null type counts as tkUnknown and gets the base editor.
TPropertyEditorClass StockEditorClass(PTypeInfo type)
{
    switch (type ? type->Kind : TTypeKind::tkUnknown) {
    case TTypeKind::tkInteger:
        return EditorClass<TIntegerProperty>();
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
        return EditorClass<TCharProperty>();
    case TTypeKind::tkEnumeration:
        // These types can hold values other than 0 and 1, so they get the editor that treats every
        // nonzero value as True instead of looking up a name for the ordinal.
        if (IsType(type, TypeInfo_ByteBool) || IsType(type, TypeInfo_WordBool) || IsType(type, TypeInfo_LongBool))
            return EditorClass<TBoolProperty>();
        return EditorClass<TEnumProperty>();
    case TTypeKind::tkFloat:
        return EditorClass<TFloatProperty>();
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        return EditorClass<TStringProperty>();
    case TTypeKind::tkSet:
        return EditorClass<TSetProperty>();
    case TTypeKind::tkClass:
        // An object the component owns shows its properties; another
        // component is referred to by name.
        if (const vcl::TClassInfo* classType = GetTypeData(type)->ClassType;
            classType && classType->InheritsFrom(vcl::TComponent::StaticClass()))
            return EditorClass<TComponentProperty>();
        return EditorClass<TClassProperty>();
    case TTypeKind::tkInt64:
        return EditorClass<TInt64Property>();
    case TTypeKind::tkVariant:
        return EditorClass<TVariantProperty>();
    case TTypeKind::tkMethod:
        return EditorClass<TMethodProperty>();
    default:
        // Kinds nothing edits get the base, which shows "(unknown)".
        return EditorClass<TPropertyEditor>();
    }
}

// The same property (same name and type) in another component's class.
PPropInfo CommonProperty(const TPersistent& component, PPropInfo propInfo)
{
    // Types are compared by pointer. Null means the class lacks the property or declares it with
    // another type, and the caller then drops the property for the whole selection.
    PPropInfo other = vcl::GetPropInfo(component.ClassType(), propInfo->Name);
    return other && other->PropType == propInfo->PropType ? other : nullptr;
}

}

// Duplicates are kept: with equal type, name and class, the later row wins. The row joins the
// group current at this moment, so the group must be opened before registering.
void RegisterPropertyEditor(PTypeInfo propertyType, const TClassInfo* componentClass, const std::string& propertyName,
    TPropertyEditorClass editorClass)
{
    if (!propertyType)
        throw EPropertyError("A property editor must be registered for a property type");
    // Create is checked here because MakePropertyEditors calls it later without a test.
    if (!editorClass || !editorClass.Create)
        throw EPropertyError("No editor class given for property type " + propertyType->Name);
    TRegistry& registry = Registry();
    registry.Rows.push_back({ propertyType, componentClass, propertyName, editorClass, registry.CurrentGroup, false });
}

// Scans all rows and keeps the best match. Indexes differ, so two rows never tie. For a TFont
// property the stock row scores (false, 0, false, 0, 2), and a first added row for TFont scores
// (false, 0, false, 0, 6) and wins.
TPropertyEditorClass GetEditorClass(PPropInfo propInfo, const TClassInfo& componentClass)
{
    if (!propInfo)
        throw EPropertyError("No property to find an editor for");
    const std::vector<TRegistration>& rows = Registry().Rows;
    const TRegistration* best = nullptr;
    std::optional<TSpecificity> bestSpecificity;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::optional<TSpecificity> specificity = Match(rows[i], i, propInfo, componentClass);
        if (specificity && (!bestSpecificity || *specificity > *bestSpecificity)) {
            best = &rows[i];
            bestSpecificity = specificity;
        }
    }
    return best ? best->EditorClass : StockEditorClass(propInfo->PropType);
}

// Affects later registrations only; existing rows keep their group.
void SetRegistrationGroup(int32_t group)
{
    Registry().CurrentGroup = group;
}

// Group 0 is shared by the stock rows and registrations made outside any group. The Stock test
// lets group 0 be freed without losing the framework's editors.
void FreeEditorGroup(int32_t group)
{
    std::erase_if(Registry().Rows, [group](const TRegistration& row) { return !row.Stock && row.Group == group; });
}

// LastOwnedGroup only rises, so a destroyed group's number is not handed out again. The group that
// was current is remembered for Close.
TRegistrationGroup::TRegistrationGroup()
{
    TRegistry& registry = Registry();
    FGroup = vcl::CheckedAdd(registry.LastOwnedGroup, int32_t { 1 });
    registry.LastOwnedGroup = FGroup;
    FPrevious = registry.CurrentGroup;
    registry.CurrentGroup = FGroup;
}

// Closing first makes sure no later registration carries the number whose rows are erased here.
TRegistrationGroup::~TRegistrationGroup()
{
    Close();
    FreeEditorGroup(FGroup);
}

void TRegistrationGroup::Close()
{
    // A second Close must do nothing, or it would overwrite a group made current since the first.
    // Nested groups have to close in reverse order, because each restores what was current when it
    // opened.
    if (!FOpen)
        return;
    FOpen = false;
    Registry().CurrentGroup = FPrevious;
}

void GetComponentProperties(TFormDesigner& designer, const std::vector<TPersistent*>& selection,
    const TGetPropEditProc& proc, TTypeKinds kinds)
{
    detail::MakePropertyEditors(&designer, selection, proc, kinds);
}

namespace detail {

// Properties nobody can write are left out, except objects, whose own
// properties may be writable.
void MakePropertyEditors(
    TFormDesigner* designer, const std::vector<TPersistent*>& selection, const TGetPropEditProc& proc, TTypeKinds kinds)
{
    if (selection.empty())
        return;
    // The whole selection is checked before the first editor is made, so `proc` never receives
    // rows for a selection that is then refused.
    for (size_t i = 0; i < selection.size(); ++i) {
        if (!selection[i])
            throw EListError("The selection holds no component at index " + IntToStr(static_cast<int64_t>(i)));
    }
    const TPersistent& first = *selection.front();
    const auto count = static_cast<int32_t>(selection.size());
    for (PPropInfo propInfo : first.ClassType().Properties()) {
        if (!propInfo->IsWritable() && propInfo->PropType->Kind != TTypeKind::tkClass)
            continue;
        if ((kinds & KindBit(propInfo->PropType->Kind)) == 0)
            continue;
        // Entry i belongs to selection[i]. Each component needs its own entry, since another class
        // may describe the same property with a different record.
        std::vector<PPropInfo> infos { propInfo };
        for (size_t i = 1; i < selection.size(); ++i) {
            // A component of the first one's class has the same property.
            PPropInfo other = &selection[i]->ClassType() == &first.ClassType() ? propInfo
                                                                                : CommonProperty(*selection[i], propInfo);
            if (!other)
                break;
            infos.push_back(other);
        }
        // A break above leaves the list short. If the second of three components lacks the
        // property, there is 1 entry against 3 and the property is skipped.
        if (infos.size() != selection.size())
            continue;
        // Only the first component's class takes part in the choice, so selection order can decide
        // which editor a mixed selection gets.
        const TPropertyEditorClass editorClass = GetEditorClass(propInfo, first.ClassType());
        std::unique_ptr<TPropertyEditor> editor = editorClass.Create(designer, count);
        // All entries are filled before Initialize runs, and ownership then passes to `proc`.
        for (int32_t i = 0; i < count; ++i)
            editor->SetPropEntry(i, selection[static_cast<size_t>(i)], infos[static_cast<size_t>(i)]);
        editor->Initialize();
        proc(std::move(editor));
    }
}

}

}
