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
#include <vector>

namespace inspector {

struct TStoredValue {
    int64_t Integer = 0;
    long double Float = 0;
    std::string String;
    vcl::Variant Var;
    vcl::TObject* Object = nullptr;
    // An event's handler: the method, or the name a designer holds.
    vcl::TMethod Method;
    // The binary data of an owned object, by name; kept only for objects
    // that store some.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> Binary;
    bool HasBinary = false;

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
