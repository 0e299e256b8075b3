#pragma once

// Arithmetic as a range- and overflow-checked build does it: an overflowing
// integer operation raises EIntOverflow, a value outside a declared range
// raises ERangeError. Nothing here is undefined behaviour.

#include "Exceptions.h"

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace vcl {

template<typename T>
T CheckedAdd(T a, T b)
{
    T result {};
    if (__builtin_add_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

template<typename T>
T CheckedSub(T a, T b)
{
    T result {};
    if (__builtin_sub_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

template<typename T>
T CheckedMul(T a, T b)
{
    T result {};
    if (__builtin_mul_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

namespace detail {

// The two faults of an integer division: a zero divisor, and the most
// negative value divided by -1, whose quotient does not fit.
template<typename T>
void CheckDivision(T a, T b)
{
    static_assert(std::is_integral_v<T>);
    if (b == 0)
        throw EDivByZero();
    if constexpr (std::is_signed_v<T>) {
        if (a == std::numeric_limits<T>::min() && b == -1)
            throw EIntOverflow();
    }
}

}

// Truncating division: EDivByZero for a zero divisor, EIntOverflow for the
// most negative value by -1.
template<typename T>
T CheckedDiv(T a, T b)
{
    detail::CheckDivision(a, b);
    return a / b;
}

// Remainder with the sign of the dividend; the same checks as CheckedDiv.
template<typename T>
T CheckedMod(T a, T b)
{
    detail::CheckDivision(a, b);
    return a % b;
}

// The value converted to `To`; ERangeError when it does not fit.
template<typename To, typename From>
To RangeChecked(From value)
{
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    if (!std::in_range<To>(value))
        throw ERangeError();
    return static_cast<To>(value);
}

// ERangeError unless low <= value <= high.
template<typename T>
T RangeChecked(T value, T low, T high)
{
    if (value < low || value > high)
        throw ERangeError();
    return value;
}

}
