#pragma once

// A small variant: empty, null, integer, Int64, float, string or Boolean.

#include "SysUtils.h"

#include <cstdint>
#include <string>
#include <variant>

namespace vcl {

enum class TVarType : uint8_t { varEmpty, varNull, varInteger, varInt64, varDouble, varString, varBoolean };

class Variant {
public:
    Variant() = default;
    Variant(int32_t value)
        : FValue(value)
    {
    }
    Variant(int64_t value)
        : FValue(value)
    {
    }
    Variant(double value)
        : FValue(static_cast<long double>(value))
    {
    }
    Variant(long double value)
        : FValue(value)
    {
    }
    Variant(std::string value)
        : FValue(std::move(value))
    {
    }
    Variant(const char* value)
        : FValue(std::string(value))
    {
    }
    Variant(bool value)
        : FValue(value)
    {
    }

    static Variant Null();

    TVarType VarType() const;
    bool IsEmpty() const { return VarType() == TVarType::varEmpty; }
    bool IsNull() const { return VarType() == TVarType::varNull; }

    // Conversions. Texts convert as StrToFloat / StrToInt64 read them,
    // Booleans as 0 and -1, empty as 0; a null or a text that is no number
    // raises EVariantError.
    long double AsExtended() const;
    int64_t AsInt64() const;
    int32_t AsInteger() const;
    // Empty gives "", null raises EVariantError, Booleans "False"/"True".
    std::string AsString() const;
    bool AsBoolean() const;

    bool operator==(const Variant& other) const { return FValue == other.FValue; }

private:
    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    std::variant<std::monostate, NullTag, int32_t, int64_t, long double, std::string, bool> FValue;
};

// The variant conversion routine by its platform name.
long double VarToExtended(const Variant& value);

}
