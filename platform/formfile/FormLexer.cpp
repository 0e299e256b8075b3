/*
 * Cuts form text into tokens, one for each call of Next, and raises an ETextError with the
 * position where the text goes wrong. Next skips blanks, clears the current token and lets the
 * first character choose the reader for numbers, strings or binary data; identifiers and symbols
 * it takes itself. The readers share one index and one position, which have to move together, or
 * messages would point at the wrong place. Current holds nothing of the text until Next has been
 * called once.
 */
#include "FormLexer.h"

#include "platform/CharClasses.h"
#include "platform/SysUtils.h"

#include <limits>

namespace vcl::formtext {

namespace {

// Accumulates a digit of the given base into `value`; false on overflow.
bool AddDigit(uint64_t& value, uint64_t base, int digit)
{
    const auto d = static_cast<uint64_t>(digit);
    // Tested before multiplying, so nothing wraps round. With a limit of 255 and base 10, a value
    // of 25 takes a 5 (250 / 10 is 25) but not a 6 (249 / 10 is 24). On failure the value stays as
    // it was.
    if (value > (std::numeric_limits<uint64_t>::max() - d) / base)
        return false;
    value = value * base + d;
    return true;
}

}

void Fail(TTextPos pos, const std::string& what)
{
    throw ETextError(pos, what);
}

std::string DescribeChar(char c)
{
    // A plain char may be signed; the cast makes byte 0xC3 read as 195 instead of a negative
    // number.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127)
        return std::string("'") + c + "'";
    return "#" + std::to_string(code);
}

bool TToken::IsKeyword(const char* word) const
{
    return Kind == TTokenKind::tIdent && SameText(Text, word);
}

std::string TToken::Describe() const
{
    switch (Kind) {
    case TTokenKind::tString:
        return "a string";
    case TTokenKind::tBinary:
        return "binary data";
    case TTokenKind::tSymbol:
        return DescribeChar(Text[0]);
    case TTokenKind::tEnd:
        return Text;
    default:
        return "'" + MessageExcerpt(Text) + "'";
    }
}

TLexer::TLexer(const std::string& text, std::string endName)
    : FText(text)
    , FEndName(std::move(endName))
{
    // Only the index moves past the mark, so the first visible character is still at column 1.
    if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0)
        FIndex = 3;
}

// token = IDENT | number | string | binary | SYMBOL, blanks between
void TLexer::Next()
{
    // Saved before the token is replaced, so a caller can tell where the last construct ended,
    // without the blanks skipped next.
    FPreviousEnd = FToken.End;
    while (FIndex < FText.size() && IsBlank(FText[FIndex]))
        Advance();
    // A fresh token drops the digits, flags and characters of the last one. Its kind starts as
    // tEnd, so the end of the text needs only its name, and further calls there give tEnd again.
    FToken = TToken {};
    FToken.Pos = FPos;
    FToken.Begin = FToken.End = FIndex;
    if (FIndex >= FText.size()) {
        FToken.Text = FEndName;
        return;
    }
    const char c = FText[FIndex];
    // Peek also answers '\0' past the end, so a zero byte really in the text is refused here and
    // cannot be mistaken for the end.
    if (c == '\0')
        RefuseZeroByte();
    if (IsIdentStart(c)) {
        FToken.Kind = TTokenKind::tIdent;
        while (FIndex < FText.size() && IsIdentChar(FText[FIndex]))
            Take();
    } else if (IsDigit(c) || c == '$') {
        ReadNumber();
    } else if (c == '\'' || c == '#') {
        ReadString();
    } else if (c == '{') {
        ReadBinary();
    } else {
        FToken.Kind = TTokenKind::tSymbol;
        Take();
    }
    FToken.End = FIndex;
}

void TLexer::RefuseZeroByte() const
{
    Fail(FPos, "found a zero byte (#0), which is not form text");
}

void TLexer::Advance()
{
    // Only '\n' begins a line, so "\r\n" counts once. Columns count bytes: a character of two
    // bytes moves the column by two.
    if (FText[FIndex] == '\n') {
        ++FPos.Line;
        FPos.Column = 1;
    } else {
        ++FPos.Column;
    }
    ++FIndex;
}

void TLexer::Take()
{
    FToken.Text += FText[FIndex];
    Advance();
}

std::string TLexer::DescribeHere() const
{
    return AtEnd() ? FEndName : DescribeChar(Peek());
}

// number = "$" HEXDIGIT { HEXDIGIT }
//        | DIGIT { DIGIT } [ "." DIGIT { DIGIT } ] [ ( "e" | "E" ) [ "+" | "-" ] DIGIT { DIGIT } ]
//          [ "s" | "c" | "d" ]
// The type letter is not part of Text.
void TLexer::ReadNumber()
{
    FToken.Kind = TTokenKind::tInteger;
    if (Peek() == '$') {
        FToken.Hex = true;
        Take();
        if (!IsHexDigit(Peek()))
            Fail(FPos, "expected hexadecimal digit but found " + DescribeHere());
        while (!AtEnd() && IsHexDigit(Peek())) {
            // Scanning goes on after an overflow, so Text still gets all the digits. The flag
            // stays set even if a later, smaller digit would fit again.
            if (!AddDigit(FToken.Magnitude, 16, HexDigitValue(Peek())))
                FToken.TooLarge = true;
            Take();
        }
    } else {
        while (!AtEnd() && IsDigit(Peek())) {
            if (!AddDigit(FToken.Magnitude, 10, Peek() - '0'))
                FToken.TooLarge = true;
            Take();
        }
        // The point needs a digit after it; "1." stops before the point and fails at the check
        // below.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            FToken.Kind = TTokenKind::tFloat;
            Take();
            while (!AtEnd() && IsDigit(Peek()))
                Take();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            FToken.Kind = TTokenKind::tFloat;
            Take();
            if (Peek() == '+' || Peek() == '-')
                Take();
            if (!IsDigit(Peek()))
                Fail(FPos, "expected digit but found " + DescribeHere());
            while (!AtEnd() && IsDigit(Peek()))
                Take();
        }
        // A type letter: single, currency or date.
        const char suffix = Peek();
        // The letter counts only when no identifier goes on after it: "12d" is a number with a
        // suffix, while "12days" fails at its 'd'.
        if ((suffix == 's' || suffix == 'S' || suffix == 'c' || suffix == 'C' || suffix == 'd' || suffix == 'D')
            && !IsIdentChar(Peek(1))) {
            FToken.Kind = TTokenKind::tFloat;
            FToken.Suffix = suffix;
            Advance();
        }
    }
    if (IsIdentChar(Peek()) || Peek() == '.')
        Fail(FPos, "expected end of number but found " + DescribeHere());
}

// string = part { part }
// part   = "'" { CHAR | "''" } "'" | "#" ( DIGIT { DIGIT } | "$" HEXDIGIT { HEXDIGIT } )
// A quoted part ends within its line; a character code is at most 65535.
// Bytes that are no UTF-8 read as U+FFFD, one for each such byte.
void TLexer::ReadString()
{
    FToken.Kind = TTokenKind::tString;
    // Parts that touch form one string: 'a'#13#10'b' gives four characters. A blank between parts
    // ends the token.
    while (Peek() == '\'' || Peek() == '#') {
        if (Peek() == '\'') {
            const TTextPos start = FPos;
            Advance();
            for (;;) {
                if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                    Fail(start, "unterminated string, expected ''' but found " + DescribeHere());
                // The first quote is stepped over. If a second follows, it falls through and is
                // added as a character; if not, the part is finished.
                if (Peek() == '\'') {
                    Advance();
                    if (Peek() != '\'')
                        break;
                }
                if (Peek() == '\0')
                    RefuseZeroByte();
                // A character of the text is its UTF-8 sequence; a byte
                // that begins none is one replacement character.
                size_t next = FIndex;
                char32_t code = NextCodePoint(FText, next);
                // A valid sequence for a code from 0x80 up takes at least two bytes, so a single
                // byte consumed means that it began none.
                if (code >= 0x80 && next == FIndex + 1)
                    code = 0xFFFD;
                AppendUtf16(FToken.Chars, code);
                while (FIndex < next)
                    Advance();
            }
        } else {
            const TTextPos start = FPos;
            Advance();
            const bool hex = Peek() == '$';
            if (hex)
                Advance();
            const uint64_t base = hex ? 16 : 10;
            // Gives -1 for anything that is no digit of the base, the end of the text included.
            auto digit = [&] { return hex ? HexDigitValue(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1); };
            if (digit() < 0)
                Fail(FPos, "expected character code but found " + DescribeHere());
            uint64_t code = 0;
            bool tooLarge = false;
            while (!AtEnd() && digit() >= 0) {
                // AddDigit stands first so that it runs for every digit, and the flag never falls
                // back. #65535 is taken, #65536 refused.
                tooLarge = !AddDigit(code, base, digit()) || tooLarge || code > 0xFFFF;
                Advance();
            }
            if (tooLarge)
                Fail(start, "character code out of range (0 to 65535)");
            // Each code is one UTF-16 unit, so a character beyond U+FFFF takes two codes in a row.
            FToken.Chars += static_cast<char16_t>(code);
        }
    }
}

// binary = "{" { HEXDIGIT HEXDIGIT } "}", blanks anywhere inside
void TLexer::ReadBinary()
{
    FToken.Kind = TTokenKind::tBinary;
    const TTextPos start = FPos;
    Advance();
    // The first digit of a pair waits here, or -1 for none. It outlasts blanks and line ends, so a
    // '4' ending one line and a '1' beginning the next make the byte 0x41.
    int high = -1;
    for (;;) {
        while (!AtEnd() && IsBlank(Peek()))
            Advance();
        if (AtEnd())
            Fail(start, "unterminated binary data, expected '}' but found " + FEndName);
        if (Peek() == '}') {
            Advance();
            break;
        }
        // A run of digits, most of a picture's data, is taken at once; no
        // digit ends a line.
        size_t end = FIndex;
        while (end < FText.size() && HexDigitValue(FText[end]) >= 0)
            ++end;
        if (end == FIndex)
            Fail(FPos, "expected hexadecimal digit or '}' but found " + DescribeHere());
        for (; FIndex < end; ++FIndex, ++FPos.Column) {
            const int digit = HexDigitValue(FText[FIndex]);
            if (high < 0) {
                high = digit;
            } else {
                FToken.Bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
                high = -1;
            }
        }
    }
    // A digit still waiting at the closing brace has no partner, as in {ABC}; the message points
    // at the opening brace.
    if (high >= 0)
        Fail(start, "binary data has an odd number of hexadecimal digits");
}

}
