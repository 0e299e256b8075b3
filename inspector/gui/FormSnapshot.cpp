/*
 * Reads the writable published properties of a form and its components into a flat list, pairs two
 * such lists to find what changed, and writes the changes back in either direction. Take reads the
 * form first and then its components, and AddObject descends into the objects they own. The lists
 * hold plain pointers to the instances, so those objects must still exist when WriteChanges runs.
 */
#include "inspector/gui/FormSnapshot.h"

#include <cmath>
#include <map>
#include <utility>

namespace inspector::gui {

using namespace vcl;

namespace {

// Owned objects nest only a little (a control's font); the limit keeps a
// cycle of object properties from running away.
constexpr int ObjectDepth = 4;

// The first getter present decides which field is filled; the others keep their defaults and so
// compare equal between two readings.
TStoredValue ReadValue(const TObject& instance, PPropInfo prop)
{
    TStoredValue value;
    if (prop->GetOrd)
        value.Integer = prop->GetOrd(instance);
    else if (prop->GetInt64)
        value.Integer = prop->GetInt64(instance);
    else if (prop->GetFloat)
        value.Float = prop->GetFloat(instance);
    else if (prop->GetStr)
        value.String = prop->GetStr(instance);
    else if (prop->GetVariant)
        value.Var = prop->GetVariant(instance);
    else if (prop->GetObject)
        value.Object = prop->GetObject(instance);
    return value;
}

// Tests the setters in the order ReadValue tests the getters, so that a value is written from the
// field it was read into.
void WriteValue(TObject& instance, PPropInfo prop, const TStoredValue& value)
{
    if (prop->SetOrd)
        prop->SetOrd(instance, static_cast<int32_t>(value.Integer));
    else if (prop->SetInt64)
        prop->SetInt64(instance, value.Integer);
    else if (prop->SetFloat)
        prop->SetFloat(instance, value.Float);
    else if (prop->SetStr)
        prop->SetStr(instance, value.String);
    else if (prop->SetVariant)
        prop->SetVariant(instance, value.Var);
    else if (prop->SetObject)
        prop->SetObject(instance, value.Object);
}

// A float compares by its bits, so that undo also tells -0 from 0.
bool SameFloat(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

}

bool TStoredValue::operator==(const TStoredValue& other) const
{
    return Integer == other.Integer && SameFloat(Float, other.Float) && String == other.String && Var == other.Var
        && Object == other.Object;
}

TFormSnapshot TFormSnapshot::Take(TComponent& form)
{
    TFormSnapshot snapshot;
    snapshot.AddObject(form, 0);
    for (int32_t i = 0; i < form.ComponentCount(); ++i)
        snapshot.AddObject(*form.Components(i), 0);
    return snapshot;
}

void TFormSnapshot::AddObject(TObject& instance, int depth)
{
    for (PPropInfo prop : GetPropList(&instance)) {
        if (prop->GetObject) {
            TObject* object = prop->GetObject(instance);
            // A component is referred to; anything else belongs to the
            // instance and is read through its own properties.
            if (object && !object->Is<TComponent>()) {
                // Objects at depth 4 still have their plain values read, but the objects they own
                // in turn are left out.
                if (depth < ObjectDepth)
                    AddObject(*object, depth + 1);
                continue;
            }
        }
        // Undo could not write a read-only property back. The test comes after the object branch,
        // so an owned object behind a read-only property is still read.
        if (!prop->IsWritable())
            continue;
        FProperties.push_back({ &instance, prop, ReadValue(instance, prop) });
    }
}

std::vector<TPropertyChange> GetChanges(const TFormSnapshot& before, const TFormSnapshot& after)
{
    // The instance is part of the key because objects of one class can share a PPropInfo.
    std::map<std::pair<TObject*, PPropInfo>, const TStoredValue*> earlier;
    for (const TStoredProperty& property : before.Properties())
        earlier[{ property.Instance, property.Prop }] = &property.Value;
    std::vector<TPropertyChange> changes;
    for (const TStoredProperty& property : after.Properties()) {
        const auto found = earlier.find({ property.Instance, property.Prop });
        // A property found in only one of the readings has no pair of values and is left out.
        if (found != earlier.end() && !(*found->second == property.Value))
            changes.push_back({ property.Instance, property.Prop, *found->second, property.Value });
    }
    return changes;
}

void WriteChanges(const std::vector<TPropertyChange>& changes, bool before)
{
    if (before) {
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            WriteValue(*change->Instance, change->Prop, change->Before);
    } else {
        for (const TPropertyChange& change : changes)
            WriteValue(*change.Instance, change.Prop, change.After);
    }
}

}
