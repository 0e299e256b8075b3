/*
 * Edits a property that refers to another component by showing and taking that component's name.
 * Names are resolved against the designer's form, and the list and typed text pass the same tests:
 * the component must be of the property's class and not one of those being edited. Without a
 * designer or form the list stays empty, and clearing the reference is the only edit that works.
 */
#include "host/DsgnIntf.h"

#include "platform/SysUtils.h"
#include "platform/Translation.h"

namespace dsgn {

using namespace vcl;

VCL_CLASS_INFO(TComponentProperty, TPropertyEditor)

namespace {

const TClassInfo* ReferredClass(PTypeInfo type)
{
    // ClassType is read without a check of the kind, so the type must be a class type.
    return type ? GetTypeData(type)->ClassType : nullptr;
}

}

bool TComponentProperty::Edits(const TComponent* component) const
{
    for (int32_t i = 0; i < PropCount(); ++i) {
        if (GetComponent(i) == component)
            return true;
    }
    return false;
}

bool TComponentProperty::AllEqual()
{
    // Compares references, not names, so two different components never count as equal.
    return AllValuesEqual([this](int32_t i) { return GetObjectValueAt(i); });
}

TPropertyAttributes TComponentProperty::GetAttributes()
{
    return TPropertyEditor::GetAttributes() | paValueList | paSortList | paRevertable;
}

std::string TComponentProperty::GetValue()
{
    // An object that is no component shows as empty text, just like no reference.
    const auto* component = dynamic_cast<const TComponent*>(GetObjectValue());
    return component ? component->Name() : std::string();
}

void TComponentProperty::GetValues(const TGetStrProc& proc)
{
    const TComponent* form = Designer() ? Designer()->Form() : nullptr;
    const TClassInfo* wanted = ReferredClass(GetPropType());
    if (!form || !wanted)
        return;
    for (int32_t i = 0; i < form->ComponentCount(); ++i) {
        const TComponent* component = form->Components(i);
        // An unnamed component could not be chosen, as empty text clears the reference.
        if (component->ClassType().InheritsFrom(*wanted) && !component->Name().empty() && !Edits(component))
            proc(component->Name());
    }
}

void TComponentProperty::SetValue(const std::string& value)
{
    const std::string name = Trim(value);
    if (name.empty())
        return SetObjectValue(nullptr);
    TComponent* form = Designer() ? Designer()->Form() : nullptr;
    TComponent* component = form ? form->FindComponent(name) : nullptr;
    // Every test comes before the write, so refused text leaves all selected components unchanged.
    const TClassInfo* wanted = ReferredClass(GetPropType());
    // A component does not refer to itself (a label is not its own focus).
    if (!component || !wanted || !component->ClassType().InheritsFrom(*wanted) || Edits(component))
        throw EPropertyError(TranslateText("dsnide50", VCL_TRANSLATE_NOOP("dsnide50", "Invalid property value")));
    SetObjectValue(component);
}

}
