/*
 * Converts a variant's value to the type a caller asks for. Most As methods take the held type
 * from VarType, switch on it and read the matching alternative with std::get, so case labels and
 * alternatives must agree. A value with no answer, null in each method, breaks out of the switch
 * to CannotConvert, which throws EVariantError naming both types. AsInteger has no switch of its
 * own: it narrows what AsInt64 gives.
 */
#include "Variants.h"

#include <cmath>
#include <limits>

namespace vcl {

namespace {

const char* VarTypeName(TVarType type)
{
    switch (type) {
    case TVarType::varEmpty:
        return "Empty";
    case TVarType::varNull:
        return "Null";
    case TVarType::varInteger:
        return "Integer";
    case TVarType::varInt64:
        return "Int64";
    case TVarType::varDouble:
        return "Double";
    case TVarType::varString:
        return "String";
    case TVarType::varBoolean:
        return "Boolean";
    }
    return "Unknown";
}

// Marked noreturn because the switching As methods end with this call and have no return after it;
// were it to come back, they would run off their end without a value.
[[noreturn]] void CannotConvert(TVarType from, TVarType to)
{
    throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(from) + ") into type ("
        + VarTypeName(to) + ")");
}

// Rounds half to even, as the platform's integer conversion of a float does.
// False when the value is no number or lies outside 64 bits.
bool RoundToInt64(long double value, int64_t& result)
{
    // Infinities and NaN are turned away first, since casting either to an integer is undefined.
    if (!std::isfinite(value))
        return false;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const long double rounded = std::nearbyint(value);
    constexpr long double Limit = 9223372036854775808.0L; // 2^63
    // The upper test is >= because 2^63 is one more than the largest int64_t, while -2^63 is
    // itself a valid value.
    if (rounded < -Limit || rounded >= Limit)
        return false;
    result = static_cast<int64_t>(rounded);
    return true;
}

}

Variant Variant::Null()
{
    Variant result;
    result.FValue = NullTag {};
    return result;
}

TVarType Variant::VarType() const
{
    // The alternatives of FValue are declared in the order of TVarType.
    return static_cast<TVarType>(FValue.index());
}

long double Variant::AsExtended() const
{
    const TVarType type = VarType();
    switch (type) {
    case TVarType::varEmpty:
        return 0;
    case TVarType::varNull:
        break;
    case TVarType::varInteger:
        return std::get<int32_t>(FValue);
    case TVarType::varInt64:
        return static_cast<long double>(std::get<int64_t>(FValue));
    case TVarType::varDouble:
        return std::get<long double>(FValue);
    case TVarType::varString: {
        long double value = 0;
        if (TryStrToFloat(std::get<std::string>(FValue), value))
            return value;
        break;
    }
    case TVarType::varBoolean:
        // True is -1 as a number, not 1; AsBoolean takes any nonzero number as true, so the way
        // back gives True again.
        return std::get<bool>(FValue) ? -1 : 0;
    }
    CannotConvert(type, TVarType::varDouble);
}

int64_t Variant::AsInt64() const
{
    const TVarType type = VarType();
    switch (type) {
    case TVarType::varEmpty:
        return 0;
    case TVarType::varNull:
        break;
    case TVarType::varInteger:
        return std::get<int32_t>(FValue);
    case TVarType::varInt64:
        return std::get<int64_t>(FValue);
    case TVarType::varDouble: {
        int64_t value = 0;
        if (RoundToInt64(std::get<long double>(FValue), value))
            return value;
        break;
    }
    case TVarType::varString: {
        int64_t value = 0;
        if (TryStrToInt64(std::get<std::string>(FValue), value))
            return value;
        break;
    }
    case TVarType::varBoolean:
        return std::get<bool>(FValue) ? -1 : 0;
    }
    CannotConvert(type, TVarType::varInt64);
}

int32_t Variant::AsInteger() const
{
    int64_t value = 0;
    try {
        // AsInt64 does the rounding and parsing. Its error would name Int64 as the target, so it
        // is caught and raised again naming Integer.
        value = AsInt64();
    } catch (const EVariantError&) {
        CannotConvert(VarType(), TVarType::varInteger);
    }
    // Tested after rounding: a float of 2147483647.5 becomes 2147483648, which fits Int64 but
    // fails here.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        CannotConvert(VarType(), TVarType::varInteger);
    return static_cast<int32_t>(value);
}

std::string Variant::AsString() const
{
    const TVarType type = VarType();
    switch (type) {
    case TVarType::varEmpty:
        return {};
    case TVarType::varNull:
        break;
    case TVarType::varInteger:
        return IntToStr(std::get<int32_t>(FValue));
    case TVarType::varInt64:
        return IntToStr(std::get<int64_t>(FValue));
    case TVarType::varDouble:
        return FloatToStr(std::get<long double>(FValue));
    case TVarType::varString:
        return std::get<std::string>(FValue);
    case TVarType::varBoolean:
        return std::get<bool>(FValue) ? "True" : "False";
    }
    CannotConvert(type, TVarType::varString);
}

bool Variant::AsBoolean() const
{
    const TVarType type = VarType();
    switch (type) {
    case TVarType::varEmpty:
        return false;
    case TVarType::varNull:
        break;
    case TVarType::varInteger:
        return std::get<int32_t>(FValue) != 0;
    case TVarType::varInt64:
        return std::get<int64_t>(FValue) != 0;
    case TVarType::varDouble:
        return std::get<long double>(FValue) != 0;
    case TVarType::varString: {
        const std::string& text = std::get<std::string>(FValue);
        // The words are tried before numbers, in any letter case and with blanks around them.
        // Other text counts as a number, "0" giving false and "2" true; text that is neither
        // raises the error.
        if (SameText(Trim(text), "True"))
            return true;
        if (SameText(Trim(text), "False"))
            return false;
        long double value = 0;
        if (TryStrToFloat(text, value))
            return value != 0;
        break;
    }
    case TVarType::varBoolean:
        return std::get<bool>(FValue);
    }
    CannotConvert(type, TVarType::varBoolean);
}

long double VarToExtended(const Variant& value)
{
    return value.AsExtended();
}

}
