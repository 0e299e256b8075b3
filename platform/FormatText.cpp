// Format: the pattern language of the class library's messages.

#include "CharClasses.h"
#include "SysUtils.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

// Expands a pattern by copying its plain characters and putting the text of an argument in place
// of each specifier. Run walks the pattern once; Specifier reads index, minus sign, width,
// precision and type letter in that order, then Convert turns the argument into text by that
// letter. The parsing steps share a pattern position and an argument cursor, so their order
// decides which argument goes where. A bad specifier throws EConvertError, and the text built so
// far is lost. The limit below holds for widths, precisions and argument indexes alike.
constexpr int32_t MaxWidth = 65535;

class TFormatter {
public:
    TFormatter(const AnsiString& pattern, std::initializer_list<TVarRec> args)
        : FPattern(pattern)
        , FArgs(args.begin(), args.end())
    {
    }

    AnsiString Run()
    {
        std::string result;
        while (FPos < FPattern.size()) {
            const char c = FPattern[FPos++];
            if (c != '%') {
                result += c;
                continue;
            }
            // A single "%" at the very end falls through to Specifier, which finds no type letter
            // and throws.
            if (FPos < FPattern.size() && FPattern[FPos] == '%') {
                result += '%';
                ++FPos;
                continue;
            }
            result += Specifier();
        }
        return result;
    }

private:
    // A reference, so the pattern must outlive the formatter; Format meets this by building and
    // running it in one expression.
    const AnsiString& FPattern;
    std::vector<TVarRec> FArgs;
    size_t FPos = 0;
    // An explicit index moves this cursor for good, so "%1:s %s" takes arguments 1 and 2.
    size_t FNextArg = 0;

    [[noreturn]] void Invalid() const
    {
        throw EConvertError("Format '" + FPattern + "' invalid or incompatible with argument");
    }

    const TVarRec& NextArg()
    {
        if (FNextArg >= FArgs.size())
            throw EConvertError("No argument for format '" + FPattern + "'");
        return FArgs[FNextArg++];
    }

    bool AtDigit() const { return FPos < FPattern.size() && IsDigit(FPattern[FPos]); }

    // A decimal number or "*" (the next argument); -1 when neither is there.
    int32_t Number()
    {
        // The star takes its argument before the value is fetched: "%*d" with 5 and 42 gives 42
        // padded to five characters.
        if (FPos < FPattern.size() && FPattern[FPos] == '*') {
            ++FPos;
            const auto* value = std::get_if<int64_t>(&NextArg().Value());
            if (value == nullptr || *value < 0 || *value > MaxWidth)
                Invalid();
            return static_cast<int32_t>(*value);
        }
        if (!AtDigit())
            return -1;
        int32_t value = 0;
        while (AtDigit()) {
            value = value * 10 + (FPattern[FPos++] - '0');
            // Checked after each digit, so the value cannot pass 655359 before the throw and a
            // long run of digits cannot overflow.
            if (value > MaxWidth)
                Invalid();
        }
        return value;
    }

    std::string Specifier()
    {
        // Whether this number is an index or a width shows only at the next character: in "%1:8d"
        // the 1 is an index, in "%8d" the 8 is the width.
        int32_t first = Number();
        if (FPos < FPattern.size() && FPattern[FPos] == ':') {
            ++FPos;
            // An index left out before the colon counts as 0, so "%:d" goes back to the first
            // argument.
            if (first < 0)
                first = 0;
            FNextArg = static_cast<size_t>(first);
            first = -1;
        }
        bool left = false;
        // The minus sign counts only before the width. In "%8-d" the width is already read, so the
        // sign is taken as the type letter and refused.
        if (first < 0 && FPos < FPattern.size() && FPattern[FPos] == '-') {
            left = true;
            ++FPos;
        }
        const int32_t width = first >= 0 ? first : Number();
        int32_t precision = -1;
        if (FPos < FPattern.size() && FPattern[FPos] == '.') {
            ++FPos;
            // A point without digits means precision 0, which differs from -1, no precision given.
            precision = std::max(Number(), 0);
        }
        if (FPos >= FPattern.size())
            Invalid();
        const char type = LowerAscii(FPattern[FPos++]);
        std::string text = Convert(type, NextArg(), precision);
        // The width only pads and does not cut; a missing width is -1 and adds nothing.
        if (width > static_cast<int32_t>(text.size())) {
            const std::string pad(static_cast<size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    std::string Convert(char type, const TVarRec& arg, int32_t precision)
    {
        const auto& value = arg.Value();
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            // The argument must already hold the kind the letter asks for: an integer under "%f"
            // is refused, not converted.
            const auto* number = std::get_if<int64_t>(&value);
            if (number == nullptr)
                Invalid();
            return IntegerText(type, *number, precision);
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            const auto* number = std::get_if<long double>(&value);
            if (number == nullptr)
                Invalid();
            return FloatText(type, *number, precision);
        }
        case 's': {
            const auto* text = std::get_if<std::string>(&value);
            if (text == nullptr)
                Invalid();
            // For strings the precision is a maximum length in bytes: "%.3s" of "abcdef" gives
            // "abc".
            return precision >= 0 ? text->substr(0, static_cast<size_t>(precision)) : *text;
        }
        default:
            Invalid();
        }
    }

    static std::string IntegerText(char type, int64_t value, int32_t precision)
    {
        // Only "d" shows a sign; "u" prints the same 64 bits as unsigned, so -1 becomes
        // 18446744073709551615.
        const bool negative = type == 'd' && value < 0;
        // The magnitude in unsigned arithmetic, so the most negative value is safe.
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        std::string digits;
        if (type == 'x') {
            digits = IntToHex(static_cast<int64_t>(magnitude), 1);
        } else {
            digits = std::to_string(magnitude);
        }
        // Zeros go in before the sign is added, so "%.4d" of -42 gives "-0042".
        if (precision > static_cast<int32_t>(digits.size()))
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    static std::string FloatText(char type, long double value, int32_t precision)
    {
        // For "e" and "g" the pattern's precision is passed as the third argument, 15 by default.
        // The other letters pass it as the fourth, 2 by default, with the third fixed at 18.
        switch (type) {
        case 'e':
            return FloatToStrF(value, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3);
        case 'g':
            return FloatToStrF(value, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 0);
        case 'f':
            return FloatToStrF(value, TFloatFormat::ffFixed, 18, precision < 0 ? 2 : precision);
        case 'n':
            return FloatToStrF(value, TFloatFormat::ffNumber, 18, precision < 0 ? 2 : precision);
        default:
            return FloatToStrF(value, TFloatFormat::ffCurrency, 18, precision < 0 ? 2 : precision);
        }
    }
};

}

AnsiString Format(const AnsiString& pattern, std::initializer_list<TVarRec> args)
{
    return TFormatter(pattern, args).Run();
}

}
