#pragma once

// The tokens of the text form format, for its reader. Positions count
// lines and columns from 1; errors are raised where they are found, with
// the position of the offending text.

#include "platform/Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl::formtext {

struct TTextPos {
    int32_t Line = 1;
    int32_t Column = 1;
};

// A fault in a form text at a position. The readers turn it into an
// EParserError: a form's with "Line L, column C: ", a single value's with
// the message alone, since the value may not be on any line of a file.
class ETextError : public EParserError {
public:
    ETextError(TTextPos pos, std::string message)
        : EParserError(std::move(message))
        , FPos(pos)
    {
    }
    TTextPos Pos() const { return FPos; }

private:
    TTextPos FPos;
};

[[noreturn]] void Fail(TTextPos pos, const std::string& what);

// "'x'" for a printable character, "#n" for any other.
std::string DescribeChar(char c);

enum class TTokenKind : uint8_t { tEnd, tIdent, tInteger, tFloat, tString, tBinary, tSymbol };

struct TToken {
    TTokenKind Kind = TTokenKind::tEnd;
    TTextPos Pos;
    // The token's bytes in the text: [Begin, End).
    size_t Begin = 0;
    size_t End = 0;
    // Identifiers, numbers and symbols as written; for tEnd, what the end
    // of the text is called in messages.
    std::string Text;
    // Integers: the value without sign; TooLarge when beyond 64 bits.
    uint64_t Magnitude = 0;
    bool Hex = false;
    bool TooLarge = false;
    // Numbers: the type letter after the digits ("44845d"), or 0.
    char Suffix = 0;
    // Strings: character codes, which may exceed a byte (#nnn).
    std::u16string Chars;
    std::vector<uint8_t> Bytes;

    bool IsSymbol(char c) const { return Kind == TTokenKind::tSymbol && Text.size() == 1 && Text[0] == c; }
    bool IsKeyword(const char* word) const;
    std::string Describe() const;
};

class TLexer {
public:
    // The text is not copied; it must outlive the lexer. A leading UTF-8
    // byte order mark is skipped. Messages call the end of the text `endName`.
    explicit TLexer(const std::string& text, std::string endName = "end of file");

    const TToken& Current() const { return FToken; }
    // Reads the next token into Current(); at the end of the text it is tEnd.
    void Next();
    // Where the token before Current() ended.
    size_t PreviousEnd() const { return FPreviousEnd; }
    const std::string& Text() const { return FText; }

private:
    char Peek(size_t ahead = 0) const { return FIndex + ahead < FText.size() ? FText[FIndex + ahead] : '\0'; }
    bool AtEnd() const { return FIndex >= FText.size(); }
    void Advance();
    void Take();
    std::string DescribeHere() const;

    void ReadNumber();
    void ReadString();
    void ReadBinary();
    void RefuseZeroByte() const;

    const std::string& FText;
    const std::string FEndName;
    size_t FIndex = 0;
    size_t FPreviousEnd = 0;
    TTextPos FPos;
    TToken FToken;
};

}
