#pragma once

// Exact readings of one published property of a component, as undo keeps
// them: the value in the accessor its type uses and, for an object the
// component owns (its font, its picture), that object's own properties and
// binary data. Written back, a reading restores the value exactly.

#include "platform/Classes.h"
#include "platform/TypInfo.h"
#include "platform/Variants.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace inspector {

// The binary data of an owned object, by name.
using TBinaryData = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

struct TStoredValue {
    // Nothing read; an ordinal or Int64; a float; a text; a variant; an
    // object referred to (or none); an event's handler (the method, or the
    // name a designer holds); the binary data of an owned object that
    // stores some. One of them, so that undo keeps what a value needs and
    // no more.
    std::variant<std::monostate, int64_t, long double, std::string, vcl::Variant, vcl::TObject*, vcl::TMethod,
        TBinaryData>
        Value;

    bool operator==(const TStoredValue& other) const;
};

struct TStoredProperty {
    vcl::TObject* Instance = nullptr;
    vcl::PPropInfo Prop = nullptr;
    TStoredValue Value;
};

// Appends the reading of the instance's property: one entry for a value,
// the entries of an owned object's properties (and one for its binary
// data) for an object property. A component referred to is kept as the
// reference.
void ReadStoredProperty(vcl::TObject& instance, vcl::PPropInfo prop, std::vector<TStoredProperty>& into);

// Reads the value of an entry ReadStoredProperty made once more, as it was
// read then.
TStoredValue ReadStoredValueAgain(const TStoredProperty& property);

// Writes the value back through the property's setter.
void WriteStoredProperty(const TStoredProperty& property, const TStoredValue& value);

}
