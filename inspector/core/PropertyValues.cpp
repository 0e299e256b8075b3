#include "inspector/core/PropertyValues.h"

#include "platform/formfile/FormFile.h"

#include <cmath>
#include <type_traits>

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
        value.Value = int64_t { prop->GetOrd(instance) };
    else if (prop->GetInt64)
        value.Value = int64_t { prop->GetInt64(instance) };
    else if (prop->GetFloat)
        value.Value = static_cast<long double>(prop->GetFloat(instance));
    else if (prop->GetStr)
        value.Value = prop->GetStr(instance);
    else if (prop->GetVariant)
        value.Value = prop->GetVariant(instance);
    else if (prop->GetObject)
        value.Value = prop->GetObject(instance);
    else if (prop->GetMethod)
        value.Value = prop->GetMethod(instance);
    return value;
}

// What a value holds of the kind asked for; a value read without a getter
// holds nothing and writes the kind's zero.
template<typename T>
T HeldOr(const TStoredValue& value, T none)
{
    const T* held = std::get_if<T>(&value.Value);
    return held ? *held : none;
}

// A float compares by its bits, so that undo also tells -0 from 0.
bool SameFloat(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

TStoredValue ReadBinary(const IBinaryProperties& binary)
{
    TBinaryData data;
    binary.WriteBinaryProperties(
        [&](const std::string& name, const std::vector<uint8_t>& bytes) { data.emplace_back(name, bytes); });
    return TStoredValue { std::move(data) };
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
    if (Value.index() != other.Value.index())
        return false;
    return std::visit(
        [&](const auto& mine) {
            using T = std::decay_t<decltype(mine)>;
            const T& theirs = std::get<T>(other.Value);
            if constexpr (std::is_same_v<T, long double>)
                return SameFloat(mine, theirs);
            else if constexpr (std::is_same_v<T, TMethod>)
                return mine.Code == theirs.Code && mine.Data == theirs.Data && mine.Name == theirs.Name;
            else
                return mine == theirs;
        },
        Value);
}

void ReadStoredProperty(TObject& instance, PPropInfo prop, std::vector<TStoredProperty>& into)
{
    ReadInto(instance, prop, 0, into);
}

TStoredValue ReadStoredValueAgain(const TStoredProperty& property)
{
    if (!std::holds_alternative<TBinaryData>(property.Value.Value))
        return ReadValue(*property.Instance, property.Prop);
    const TObject* object = property.Prop->GetObject(*property.Instance);
    const auto* binary = dynamic_cast<const IBinaryProperties*>(object);
    // The object went, or is of another kind now: no data.
    if (!binary)
        return TStoredValue { TBinaryData() };
    return ReadBinary(*binary);
}

void WriteStoredProperty(const TStoredProperty& property, const TStoredValue& value)
{
    TObject& instance = *property.Instance;
    const PPropInfo prop = property.Prop;
    if (const auto* binaryData = std::get_if<TBinaryData>(&value.Value)) {
        // Emptied first, then given its data: an object without data
        // (an empty picture) stores none.
        prop->SetObject(instance, nullptr);
        if (auto* binary = dynamic_cast<IBinaryProperties*>(prop->GetObject(instance))) {
            for (const auto& [name, data] : *binaryData)
                binary->ReadBinaryProperty(name, data);
        }
        return;
    }
    if (prop->SetOrd)
        prop->SetOrd(instance, static_cast<int32_t>(HeldOr<int64_t>(value, 0)));
    else if (prop->SetInt64)
        prop->SetInt64(instance, HeldOr<int64_t>(value, 0));
    else if (prop->SetFloat)
        prop->SetFloat(instance, HeldOr<long double>(value, 0));
    else if (prop->SetStr)
        prop->SetStr(instance, HeldOr<std::string>(value, std::string()));
    else if (prop->SetVariant)
        prop->SetVariant(instance, HeldOr<Variant>(value, Variant()));
    else if (prop->SetObject)
        prop->SetObject(instance, HeldOr<TObject*>(value, nullptr));
    else if (prop->SetMethod)
        prop->SetMethod(instance, HeldOr<TMethod>(value, TMethod()));
}

}
