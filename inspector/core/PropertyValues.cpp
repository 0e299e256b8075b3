#include "inspector/core/PropertyValues.h"

#include "platform/formfile/FormFile.h"

#include <cmath>

namespace inspector {

using namespace vcl;

namespace {

// Owned objects nest only a little (a control's font); the limit keeps a
// cycle of object properties from running away.
constexpr int ObjectDepth = 4;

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
    else if (prop->GetMethod)
        value.Method = prop->GetMethod(instance);
    return value;
}

// A float compares by its bits, so that undo also tells -0 from 0.
bool SameFloat(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

TStoredValue ReadBinary(const IBinaryProperties& binary)
{
    TStoredValue value;
    value.HasBinary = true;
    binary.WriteBinaryProperties(
        [&](const std::string& name, const std::vector<uint8_t>& data) { value.Binary.emplace_back(name, data); });
    return value;
}

void ReadInto(TObject& instance, PPropInfo prop, int depth, std::vector<TStoredProperty>& into)
{
    if (prop->GetObject) {
        TObject* object = prop->GetObject(instance);
        // A component is referred to; anything else belongs to the
        // instance and is read through its own properties.
        if (object && !object->Is<TComponent>()) {
            if (const auto* binary = dynamic_cast<const IBinaryProperties*>(object); binary && prop->SetObject)
                into.push_back({ &instance, prop, ReadBinary(*binary) });
            if (depth < ObjectDepth) {
                for (PPropInfo inner : GetPropList(object))
                    ReadInto(*object, inner, depth + 1, into);
            }
            return;
        }
    }
    if (prop->IsWritable())
        into.push_back({ &instance, prop, ReadValue(instance, prop) });
}

}

bool TStoredValue::operator==(const TStoredValue& other) const
{
    return Integer == other.Integer && SameFloat(Float, other.Float) && String == other.String && Var == other.Var
        && Object == other.Object && Method.Code == other.Method.Code && Method.Data == other.Method.Data
        && Method.Name == other.Method.Name && HasBinary == other.HasBinary && Binary == other.Binary;
}

void ReadStoredProperty(TObject& instance, PPropInfo prop, std::vector<TStoredProperty>& into)
{
    ReadInto(instance, prop, 0, into);
}

TStoredValue ReadStoredValueAgain(const TStoredProperty& property)
{
    if (!property.Value.HasBinary)
        return ReadValue(*property.Instance, property.Prop);
    const TObject* object = property.Prop->GetObject(*property.Instance);
    const auto* binary = dynamic_cast<const IBinaryProperties*>(object);
    // The object went, or is of another kind now: no data.
    if (!binary) {
        TStoredValue none;
        none.HasBinary = true;
        return none;
    }
    return ReadBinary(*binary);
}

void WriteStoredProperty(const TStoredProperty& property, const TStoredValue& value)
{
    TObject& instance = *property.Instance;
    const PPropInfo prop = property.Prop;
    if (value.HasBinary) {
        // Emptied first, then given its data: an object without data
        // (an empty picture) stores none.
        prop->SetObject(instance, nullptr);
        if (auto* binary = dynamic_cast<IBinaryProperties*>(prop->GetObject(instance))) {
            for (const auto& [name, data] : value.Binary)
                binary->ReadBinaryProperty(name, data);
        }
        return;
    }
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
    else if (prop->SetMethod)
        prop->SetMethod(instance, value.Method);
}

}
