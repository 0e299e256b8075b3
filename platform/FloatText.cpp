// Floating-point numbers to and from text, always with "." as the decimal
// mark: the digits come from std::to_chars and reading goes through the "C"
// locale, so the process locale never takes part.

#include "CharClasses.h"
#include "SysUtils.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>

namespace vcl {

namespace {

constexpr int32_t MaxPrecision = 18;
constexpr int32_t MaxDecimals = 18;

// A finite, non-zero value as significant digits "d1d2d3..." standing for
// d1.d2d3... times ten to the Exponent.
struct TDecimal {
    bool Negative = false;
    std::string Digits;
    int32_t Exponent = 0;
};

TDecimal DecimalFromScientific(const char* first, const char* last)
{
    TDecimal result;
    const char* p = first;
    if (p != last && *p == '-') {
        result.Negative = true;
        ++p;
    }
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.')
            result.Digits += *p;
    if (p != last)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, result.Exponent);
    return result;
}

// The value rounded to `precision` significant digits.
template<typename T>
TDecimal RoundedDecimal(T value, int32_t precision)
{
    char buffer[64];
    const auto [end, ec]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    return DecimalFromScientific(buffer, end);
}

// The fewest digits that read back to the same value of type T.
template<typename T>
TDecimal ShortestDecimal(T value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return DecimalFromScientific(buffer, end);
}

void StripTrailingZeros(std::string& digits)
{
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

std::string ExponentText(int32_t exponent, int32_t minDigits, bool plusSign)
{
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int32_t>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    if (exponent < 0)
        return "-" + digits;
    return plusSign ? "+" + digits : digits;
}

// d.dddE[-]x, or d.dddE+xxx when `plusSign` asks for the full form.
std::string ScientificText(const TDecimal& d, int32_t minExponentDigits, bool plusSign)
{
    std::string text = d.Negative ? "-" : "";
    text += d.Digits[0];
    if (d.Digits.size() > 1)
        text += "." + d.Digits.substr(1);
    return text + "E" + ExponentText(d.Exponent, minExponentDigits, plusSign);
}

// The digits with the decimal point placed for the exponent, no exponent part.
std::string PlainText(const TDecimal& d)
{
    std::string text = d.Negative ? "-" : "";
    const int32_t count = static_cast<int32_t>(d.Digits.size());
    if (d.Exponent < 0) {
        text += "0." + std::string(static_cast<size_t>(-d.Exponent - 1), '0') + d.Digits;
    } else if (d.Exponent + 1 >= count) {
        text += d.Digits + std::string(static_cast<size_t>(d.Exponent + 1 - count), '0');
    } else {
        text += d.Digits.substr(0, static_cast<size_t>(d.Exponent + 1)) + "."
            + d.Digits.substr(static_cast<size_t>(d.Exponent + 1));
    }
    return text;
}

// Plain text from 1E-5 up to (not including) 1E15, exponent form outside.
std::string ShortestText(TDecimal d)
{
    StripTrailingZeros(d.Digits);
    if (d.Exponent >= 15 || d.Exponent < -5)
        return ScientificText(d, 0, false);
    return PlainText(d);
}

const char* SpecialText(long double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    return nullptr;
}

std::string GroupThousands(const std::string& fixed)
{
    const size_t start = fixed[0] == '-' ? 1 : 0;
    const size_t point = std::min(fixed.find('.'), fixed.size());
    std::string text = fixed.substr(0, start);
    for (size_t i = start; i < point; ++i) {
        text += fixed[i];
        const size_t left = point - i - 1;
        if (left > 0 && left % 3 == 0)
            text += ',';
    }
    return text + fixed.substr(point);
}

// Fixed-point text with `decimals` digits after the mark, or empty when the
// value has more than `precision` digits before it.
std::string FixedText(long double value, int32_t precision, int32_t decimals)
{
    if (std::fabs(value) >= 1e18L)
        return {};
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    std::string text(buffer, end);
    const size_t start = text[0] == '-' ? 1 : 0;
    const size_t point = std::min(text.find('.'), text.size());
    if (static_cast<int32_t>(point - start) > precision)
        return {};
    // A value that rounds to zero shows no sign.
    if (start == 1 && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string GeneralText(long double value, int32_t precision, int32_t digits)
{
    TDecimal d = RoundedDecimal(value, precision);
    StripTrailingZeros(d.Digits);
    if (d.Exponent >= precision || d.Exponent < -5)
        return ScientificText(d, digits, false);
    return PlainText(d);
}

std::string ExponentFormText(long double value, int32_t precision, int32_t digits)
{
    return ScientificText(RoundedDecimal(value, precision), digits, true);
}

// The "C" locale, for reading numbers whatever the process locale is.
locale_t ClassicLocale()
{
    struct TLocaleFree {
        void operator()(locale_t loc) const { freelocale(loc); }
    };
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, TLocaleFree> locale { newlocale(
        LC_ALL_MASK, "C", locale_t {}) };
    return locale.get();
}

// [sign] digits [. [digits]] [(E|e) [sign] digits], at least one mantissa
// digit. Gives the digits as an integer when there are at most 19 of them
// after leading zeros, with the power of ten that scales it.
struct TDecimalText {
    bool Valid = false;
    bool Negative = false;
    bool Exact = true;
    uint64_t Mantissa = 0;
    int64_t Scale = 0;
};

TDecimalText ReadDecimalText(std::string_view text)
{
    TDecimalText result;
    size_t i = 0;
    const size_t n = text.size();
    auto isDigit = [&](size_t k) { return k < n && IsDigit(text[k]); };
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        result.Negative = text[i] == '-';
        ++i;
    }
    size_t mantissaDigits = 0;
    int significant = 0;
    auto addDigit = [&](char c, bool fraction) {
        ++mantissaDigits;
        if (result.Mantissa == 0 && c == '0') {
            result.Scale -= fraction ? 1 : 0;
            return;
        }
        if (significant == 19) {
            result.Exact = false;
            return;
        }
        ++significant;
        result.Mantissa = result.Mantissa * 10 + static_cast<uint64_t>(c - '0');
        result.Scale -= fraction ? 1 : 0;
    };
    for (; isDigit(i); ++i)
        addDigit(text[i], false);
    if (i < n && text[i] == '.') {
        ++i;
        for (; isDigit(i); ++i)
            addDigit(text[i], true);
    }
    if (mantissaDigits == 0)
        return result;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (!isDigit(i))
            return result;
        int64_t exponent = 0;
        for (; isDigit(i); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 100000);
        result.Scale += negative ? -exponent : exponent;
    }
    result.Valid = i == n;
    return result;
}

// 10^0 .. 10^27, each exact in the 64-bit mantissa of an extended value.
constexpr std::array<long double, 28> PowersOfTen = [] {
    std::array<long double, 28> powers {};
    long double power = 1;
    for (long double& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

}

bool TryTextToFloat(std::string_view text, long double& value)
{
    const TDecimalText decimal = ReadDecimalText(text);
    if (!decimal.Valid)
        return false;
    // An exact mantissa scaled by an exact power of ten is one correctly
    // rounded operation, as the full conversion would round it.
    if (decimal.Exact && decimal.Scale >= -27 && decimal.Scale <= 27) {
        const auto mantissa = static_cast<long double>(decimal.Mantissa);
        const long double power = PowersOfTen[static_cast<size_t>(decimal.Scale < 0 ? -decimal.Scale : decimal.Scale)];
        const long double magnitude = decimal.Scale < 0 ? mantissa / power : mantissa * power;
        value = decimal.Negative ? -magnitude : magnitude;
        return true;
    }
    const std::string number(text);
    errno = 0;
    char* end = nullptr;
    const long double result = strtold_l(number.c_str(), &end, ClassicLocale());
    // ERANGE also flags tiny results, which are kept; only overflow fails.
    if (end != number.c_str() + number.size() || std::isinf(result))
        return false;
    errno = 0;
    value = result;
    return true;
}

bool TryStrToFloat(const AnsiString& text, long double& value)
{
    return TryTextToFloat(Trim(text), value);
}

long double StrToFloat(const AnsiString& text)
{
    long double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError("'" + MessageExcerpt(text) + "' is not a valid floating point value");
    return value;
}

AnsiString FloatToStr(long double value)
{
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0);
}

AnsiString FloatToStrF(long double value, TFloatFormat format, int32_t precision, int32_t digits)
{
    if (const char* special = SpecialText(value))
        return special;
    precision = std::clamp(precision, 1, MaxPrecision);
    if (value == 0 && (format == TFloatFormat::ffGeneral || format == TFloatFormat::ffExponent))
        value = 0; // drops the sign of a negative zero
    switch (format) {
    case TFloatFormat::ffGeneral:
        if (value == 0)
            return "0";
        return GeneralText(value, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffExponent:
        return ExponentFormText(value, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
        const std::string fixed = FixedText(value, precision, std::clamp(digits, 0, MaxDecimals));
        if (fixed.empty())
            return GeneralText(value, precision, 0);
        if (format == TFloatFormat::ffFixed)
            return fixed;
        const std::string grouped = GroupThousands(fixed);
        if (format == TFloatFormat::ffNumber)
            return grouped;
        if (grouped[0] == '-')
            return "-" + FormatSettings().CurrencyString + grouped.substr(1);
        return FormatSettings().CurrencyString + grouped;
    }
    }
    return GeneralText(value, precision, 0);
}

AnsiString FloatToShortestStr(double value)
{
    if (const char* special = SpecialText(value))
        return special;
    return value == 0 ? "0" : ShortestText(ShortestDecimal(value));
}

AnsiString FloatToShortestStr(float value)
{
    if (const char* special = SpecialText(value))
        return special;
    return value == 0 ? "0" : ShortestText(ShortestDecimal(value));
}

AnsiString FloatToShortestStr(long double value)
{
    if (const char* special = SpecialText(value))
        return special;
    return value == 0 ? "0" : ShortestText(ShortestDecimal(value));
}

}
