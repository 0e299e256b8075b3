/*
 * Lists the handlers an event property could share and makes up a name for a new one. GetValues
 * searches the designer's form and its components for assigned events with matching parameters and
 * passes on their handler names. Edit builds a name from component and event and stores it through
 * SetValue.
 */
#include "host/DsgnIntf.h"

#include <set>

namespace dsgn {

using namespace vcl;

namespace {

// A handler of one method type can handle an event of another when their
// parameters have the same types, passed the same way.
bool SameParameters(PTypeInfo a, PTypeInfo b)
{
    if (a == b)
        return true;
    if (!a || !b || a->Kind != TTypeKind::tkMethod || b->Kind != TTypeKind::tkMethod)
        return false;
    const auto& left = a->Data.ParamList;
    const auto& right = b->Data.ParamList;
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        // Only the type name and the by-reference flag of each parameter count, position by
        // position, so event types with different names can still share a handler.
        if (!SameText(left[i].TypeName, right[i].TypeName) || left[i].ByRef != right[i].ByRef)
            return false;
    }
    return true;
}

void CollectHandlers(const TComponent& component, PTypeInfo type, std::set<std::string>& names)
{
    for (const PPropInfo prop : component.ClassType().Properties()) {
        if (!prop->PropType || prop->PropType->Kind != TTypeKind::tkMethod || !SameParameters(prop->PropType, type))
            continue;
        const std::string name = GetMethodProp(&component, prop).HandlerName();
        if (!name.empty())
            names.insert(name);
    }
}

}

TPropertyAttributes TMethodProperty::GetAttributes()
{
    return TPropertyEditor::GetAttributes() | paValueList | paSortList | paDialog;
}

void TMethodProperty::GetValues(const TGetStrProc& proc)
{
    const TComponent* form = Designer() ? Designer()->Form() : nullptr;
    if (!form)
        return;
    // The set sorts the names and lists a handler used by several components once.
    std::set<std::string> names;
    CollectHandlers(*form, GetPropType(), names);
    for (int32_t i = 0; i < form->ComponentCount(); ++i)
        CollectHandlers(*form->Components(i), GetPropType(), names);
    for (const std::string& name : names)
        proc(name);
}

std::string TMethodProperty::DefaultHandlerName()
{
    const auto* component = dynamic_cast<const TComponent*>(GetComponent(0));
    const TComponent* form = Designer() ? Designer()->Form() : nullptr;
    std::string event = GetName();
    // "OnClick" becomes "Click"; a bare "On" is kept, as removing it would leave nothing.
    if (event.size() > 2 && SameText(event.substr(0, 2), "On"))
        event.erase(0, 2);
    std::string owner = component && component != form ? component->Name() : std::string("Form");
    // OnClick of Button1 gives "Button1Click", and of the form "FormClick". An unnamed TButton
    // drops the class name's first letter and gives "ButtonClick".
    if (owner.empty())
        owner = component ? component->ClassName().substr(1) : std::string("Component");
    return owner + event;
}

void TMethodProperty::Edit()
{
    // A handler stays only when the whole selection shares it; otherwise every component gets the
    // default name built from the first.
    if (!GetValue().empty() && AllEqual())
        return;
    SetValue(DefaultHandlerName());
}

}
