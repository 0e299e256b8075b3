#pragma once

// The ASCII character classes every reader of the class library's texts
// shares: names, digits and blanks. A byte above 127 is in none of them,
// whatever the locale says.

#include <string_view>

namespace vcl {

constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit of either case; -1 for any other byte.
constexpr int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr bool IsHexDigit(char c)
{
    return HexDigitValue(c) >= 0;
}

// A name starts with a letter or "_" and goes on with those and digits.
constexpr bool IsIdentStart(char c)
{
    return IsAsciiLetter(c) || c == '_';
}

constexpr bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

constexpr bool IsIdentifier(std::string_view text)
{
    if (text.empty() || !IsIdentStart(text.front()))
        return false;
    for (const char c : text) {
        if (!IsIdentChar(c))
            return false;
    }
    return true;
}

// Case folding of the ASCII letters only; other bytes stay as they are.
constexpr char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Space, tab, line feed, carriage return, form feed and vertical tab.
constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}
