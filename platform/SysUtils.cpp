// Integer conversions and the single-byte text routines.

#include "SysUtils.h"

#include "CharClasses.h"

#include <algorithm>
#include <limits>

namespace vcl {

namespace {

// Trim takes away every control character as well as spaces.
bool IsSpaceOrControl(char c)
{
    // The cast keeps bytes from 0x80 up above the blank. With a signed char they would be
    // negative, and Trim would eat the UTF-8 sequences at either end of a text.
    return static_cast<unsigned char>(c) <= ' ';
}

// Reads [sign] digits or [sign] "$" hex digits into a signed integer of
// `bits` bits (32 or 64). A "$" text is a bit pattern of that width.
bool ParseInteger(std::string_view s, int bits, int64_t& value)
{
    // `value` is written only on the paths that return true, so a caller's variable keeps its
    // content when the text is refused.
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const int64_t max = bits == 32 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int64_t>::max();
    uint64_t magnitude = 0;
    if (i < s.size() && s[i] == '$') {
        ++i;
        if (i == s.size())
            return false;
        int significant = 0;
        for (; i < s.size(); ++i) {
            const int digit = HexDigitValue(s[i]);
            if (digit < 0)
                return false;
            // Leading zeros do not count: "$00000000FF" has two significant digits and passes at
            // 32 bits, while nine significant digits fail. The limit also keeps `magnitude` from
            // overflowing.
            if (magnitude != 0 || digit != 0)
                ++significant;
            if (significant > bits / 4)
                return false;
            magnitude = magnitude * 16 + static_cast<uint64_t>(digit);
        }
        // The pattern's two's-complement reading, e.g. "$FFFFFFFF" is -1.
        const int64_t pattern = bits == 32 ? int64_t { static_cast<int32_t>(static_cast<uint32_t>(magnitude)) }
                                           : static_cast<int64_t>(magnitude);
        if (!negative) {
            value = pattern;
            return true;
        }
        // The lowest value has no positive counterpart, so "-$80000000" fails at 32 bits, while
        // "-$FFFFFFFF" negates -1 and gives 1.
        if (pattern == -max - 1)
            return false;
        value = -pattern;
        return true;
    }
    if (i == s.size())
        return false;
    // The negative side reaches one further, so that "-2147483648" is accepted at 32 bits and
    // "2147483648" is not.
    const uint64_t limit = static_cast<uint64_t>(max) + (negative ? 1 : 0);
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        const auto digit = static_cast<uint64_t>(s[i] - '0');
        // Tested before the multiplication, so that nothing can wrap. With limit 2147483647 and
        // digit 8 the bound is 214748363, so a magnitude of 214748364 is refused; with digit 7 the
        // bound is 214748364 and it passes.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negated as an unsigned number, because the magnitude of the lowest int64_t does not fit the
    // signed type.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// Does not return, which lets StrToInt and StrToInt64 use their result right after the check.
[[noreturn]] void InvalidInteger(const AnsiString& text)
{
    throw EConvertError("'" + MessageExcerpt(text) + "' is not a valid integer value");
}

}

AnsiString IntToStr(int64_t value)
{
    return std::to_string(value);
}

AnsiString IntToHex(int64_t value, int32_t digits)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    // Shifting an unsigned value brings in zeros from the top, so the loop ends for negative
    // numbers too.
    auto bits = static_cast<uint64_t>(value);
    std::string text;
    // The body runs once even for 0, which gives "0" rather than an empty text.
    do {
        text += Digits[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    // The digits stand lowest first here, so padding goes at the end and the reversal brings it to
    // the front: 255 with 4 digits goes from "FF" over "FF00" to "00FF". The width is capped at
    // 64, and as a text has at most 16 digits the subtraction cannot wrap.
    if (digits > static_cast<int32_t>(text.size()))
        text.append(static_cast<size_t>(std::min(digits, 64)) - text.size(), '0');
    std::reverse(text.begin(), text.end());
    return text;
}

bool TryStrToInt(const AnsiString& text, int32_t& value)
{
    int64_t result = 0;
    if (!ParseInteger(Trim(text), 32, result))
        return false;
    // Loses nothing, as ParseInteger has already held the result to 32 bits.
    value = static_cast<int32_t>(result);
    return true;
}

bool TryStrToInt64(const AnsiString& text, int64_t& value)
{
    return ParseInteger(Trim(text), 64, value);
}

bool TryTextToInt64(std::string_view text, int64_t& value)
{
    return ParseInteger(text, 64, value);
}

int32_t StrToInt(const AnsiString& text)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        InvalidInteger(text);
    return value;
}

int64_t StrToInt64(const AnsiString& text)
{
    int64_t value = 0;
    if (!TryStrToInt64(text, value))
        InvalidInteger(text);
    return value;
}

int32_t StrToIntDef(const AnsiString& text, int32_t defaultValue)
{
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

int32_t CompareText(const AnsiString& a, const AnsiString& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Names are mostly compared with themselves in the same case.
        if (a[i] == b[i])
            continue;
        // Compared as unsigned bytes, so that bytes beyond ASCII sort after it. The result is the
        // difference itself, so callers may rely on its sign but not on its being -1 or 1.
        const int diff = static_cast<unsigned char>(UpperAscii(a[i])) - static_cast<unsigned char>(UpperAscii(b[i]));
        if (diff != 0)
            return diff;
    }
    // One text is the beginning of the other here; the shorter one sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int32_t CompareStr(const AnsiString& a, const AnsiString& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Case counts here: "B" sorts before "a", as 66 - 97 is -31.
        const int diff = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (diff != 0)
            return diff;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(const AnsiString& a, const AnsiString& b)
{
    // CompareText gives 0 only for equal lengths, so the length test changes no answer and merely
    // saves the walk.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

AnsiString UpperCase(const AnsiString& text)
{
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
    return result;
}

AnsiString LowerCase(const AnsiString& text)
{
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
    return result;
}

AnsiString TrimLeft(const AnsiString& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsSpaceOrControl);
    return AnsiString(first, text.end());
}

AnsiString TrimRight(const AnsiString& text)
{
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpaceOrControl);
    // base() is the position just after the last character kept; for a text of blanks alone it is
    // the beginning, and the result is empty.
    return AnsiString(text.begin(), last.base());
}

AnsiString Trim(const AnsiString& text)
{
    return TrimRight(TrimLeft(text));
}

// Needs `at` below the text's size. Each path moves `at` by at least one byte, so a loop over the
// text comes to an end.
char32_t NextCodePoint(const AnsiString& text, size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF match no branch and leave `length` at 0, as none of them
    // can begin a well-formed sequence.
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    }
    if (length == 0 || text.size() - at < length) {
        ++at;
        return lead;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is read again and may
            // start one of its own.
            ++at;
            return lead;
        }
        // Each byte adds six bits: E2 82 AC goes from 0x2 over 0x82 to 0x20AC.
        code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and codes beyond U+10FFFF are no UTF-8.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++at;
        return lead;
    }
    at += length;
    return code;
}

size_t FindInvalidUtf8(const AnsiString& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        // A byte read as itself though it is no ASCII starts no sequence.
        if (NextCodePoint(text, at) >= 0x80 && at - start == 1)
            return start;
    }
    return AnsiString::npos;
}

void AppendCodePoint(AnsiString& text, char32_t code)
{
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // The shift binds tighter than the "|": U+00E9 gives C3, then A9.
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(std::u16string& text, char32_t code)
{
    if (code < 0x10000) {
        text += static_cast<char16_t>(code);
    } else {
        // The offset from 0x10000 is split into two halves of ten bits: U+1F600 has offset 0xF600
        // and gives D83D DE00.
        text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

AnsiString MessageExcerpt(const AnsiString& text)
{
    constexpr size_t limit = 40;
    // Up to 43 bytes stay whole, since cutting at 40 and adding the dots would not make them
    // shorter.
    if (text.size() <= limit + 3)
        return text;
    size_t end = limit;
    // Back to the lead byte of the sequence the limit falls in.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

AnsiString QuotedStr(const AnsiString& text)
{
    std::string result = "'";
    for (const char c : text) {
        result += c;
        // An inner quote is doubled, so it's becomes 'it''s'.
        if (c == '\'')
            result += '\'';
    }
    return result + "'";
}

}
