// The token stream, parser and evaluator of unit ExprProperty.

#include "units/ExprProperty.h"

#include "common/Messages.h"
#include "platform/CharClasses.h"
#include "platform/Checked.h"
#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace ExprProperty {

static_assert(std::numeric_limits<long double>::digits == 64, "expressions are evaluated in 80-bit extended precision");

using enum TParseTokenKind;

namespace {

std::string Message(Vantor52::TMessageId id)
{
    return Vantor52::LoadMessage(id);
}

// Out of line, so that the checks around them stay small.
[[noreturn, gnu::noinline, gnu::cold]] void RaiseNotFinite(long double value)
{
    if (std::isnan(value))
        throw vcl::EInvalidOp();
    throw vcl::EOverflow();
}

[[noreturn, gnu::noinline, gnu::cold]] void RaiseInvalidOp()
{
    throw vcl::EInvalidOp();
}

// Every value that enters or leaves an operation is finite, so no NaN or
// infinity ever reaches a property.
long double Finite(long double value)
{
    if (!std::isfinite(value)) [[unlikely]]
        RaiseNotFinite(value);
    return value;
}

// To the nearest integer, an exact half to the even neighbour: what the
// processor's rounding gives in its default mode, which nothing here
// changes. Floor and remainder of extended values cost many times that.
// Below 2^63 the largest extended value is 2^63 - 0.5, which rounds up
// to 2^63, out of range.
int64_t RoundToInt64(long double value)
{
    constexpr long double Limit = 9223372036854775808.0L; // 2^63
    // Also false for NaN.
    if (!(value >= -Limit && value < Limit - 0.5L)) [[unlikely]]
        RaiseInvalidOp();
    return std::llrint(value);
}

long double Extended(int64_t value)
{
    return static_cast<long double>(value);
}

// Counts of 64 and more shift every bit out.
uint64_t ShiftCount(long double count)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt64(count)));
}

long double Divide(long double a, long double b)
{
    if (b == 0) {
        if (a == 0)
            throw vcl::EInvalidOp();
        throw vcl::EZeroDivide();
    }
    return Finite(a / b);
}

long double Apply(TParseTokenKind op, long double a, long double b)
{
    switch (op) {
    case ptAdd:
        return Finite(a + b);
    case ptSub:
        return Finite(a - b);
    case ptMul:
        return Finite(a * b);
    case ptFDiv:
        return Divide(a, b);
    case ptOr:
        return Extended(RoundToInt64(a) | RoundToInt64(b));
    case ptXor:
        return Extended(RoundToInt64(a) ^ RoundToInt64(b));
    case ptAnd:
        return Extended(RoundToInt64(a) & RoundToInt64(b));
    case ptDiv:
        return Extended(vcl::CheckedDiv(RoundToInt64(a), RoundToInt64(b)));
    case ptMod:
        return Extended(vcl::CheckedMod(RoundToInt64(a), RoundToInt64(b)));
    case ptShr: {
        const uint64_t bits = static_cast<uint64_t>(RoundToInt64(a));
        const uint64_t count = ShiftCount(b);
        return Extended(count >= 64 ? 0 : static_cast<int64_t>(bits >> count));
    }
    case ptShl: {
        const uint64_t bits = static_cast<uint64_t>(RoundToInt64(a));
        const uint64_t count = ShiftCount(b);
        return Extended(count >= 64 ? 0 : static_cast<int64_t>(bits << count));
    }
    default:
        throw vcl::Exception(vcl::Format(Message(Vantor52::TMessageId::SUnknownTokenType), { static_cast<int>(op) }));
    }
}

// Up to 18 decimal or "$" and up to 15 hexadecimal digits: a whole number
// below 2^60 that extended precision holds exactly, so the full conversion
// would give the same value.
bool ShortWholeNumber(std::string_view text, long double& value)
{
    uint64_t number = 0;
    if (text.size() >= 2 && text.size() <= 16 && text.front() == '$') {
        for (const char c : text.substr(1)) {
            const int digit = vcl::HexDigitValue(c);
            if (digit < 0)
                return false;
            number = number << 4 | static_cast<uint64_t>(digit);
        }
    } else if (!text.empty() && text.size() <= 18) {
        for (const char c : text) {
            if (!vcl::IsDigit(c))
                return false;
            number = number * 10 + static_cast<uint64_t>(c - '0');
        }
    } else {
        return false;
    }
    value = static_cast<long double>(number);
    return true;
}

bool IsExprOperator(TParseTokenKind kind)
{
    return kind == ptAdd || kind == ptSub || kind == ptOr || kind == ptXor;
}

bool IsTermOperator(TParseTokenKind kind)
{
    return kind == ptMul || kind == ptFDiv || kind == ptDiv || kind == ptMod || kind == ptAnd || kind == ptShr
        || kind == ptShl;
}

}

// A text nested too deeply would otherwise exhaust the machine stack.
class TParseStream::TDepthGuard {
public:
    explicit TDepthGuard(int32_t& depth)
        : FDepth(depth)
    {
        if (FDepth >= MaxDepth)
            throw vcl::EStackOverflow();
        ++FDepth;
    }
    ~TDepthGuard() { --FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int32_t& FDepth;
};

VCL_CLASS_INFO(TParseStream, vcl::TStream)

TParseStream::TParseStream(vcl::TPersistent* instance, vcl::TStream& source)
    : FStream(source)
    , FInstance(instance)
{
}

int32_t TParseStream::Read(void* buffer, int32_t count)
{
    return FStream.Read(buffer, count);
}

int32_t TParseStream::Write(const void* buffer, int32_t count)
{
    return FStream.Write(buffer, count);
}

int32_t TParseStream::Seek(int32_t offset, uint16_t origin)
{
    return FStream.Seek(offset, origin);
}

// ---- Tokens ----------------------------------------------------------------

// The source read a byte at a time, stepped back by a relative seek.
class TParseStream::TStreamBytes {
public:
    TStreamBytes(vcl::TStream& stream, std::string& text)
        : FStream(stream)
        , FText(text)
    {
    }
    bool Read(char& byte) { return FStream.Read(&byte, 1) == 1; }
    void Back() { FStream.Seek(-1, vcl::soFromCurrent); }

    // A token's text is built as its bytes are read: the first byte, then
    // each byte kept, then the bytes of runs.
    void StartText(char first) { FText.assign(1, first); }
    void Keep(char byte) { FText.push_back(byte); }
    // Keeps the bytes of the class; gives the byte that stopped the run,
    // stepped back over, or 0 when the input ended.
    template<typename InClass>
    char Run(InClass inClass)
    {
        char byte = 0;
        while (Read(byte)) {
            if (!inClass(byte)) {
                Back();
                return byte;
            }
            FText.push_back(byte);
        }
        return 0;
    }
    void EndText() { }

private:
    vcl::TStream& FStream;
    std::string& FText;
};

// The bytes of a source held in memory, read in place. The source is left
// where the scan stopped, as reading it byte by byte would leave it, also
// when the scan raises.
class TParseStream::TMemoryBytes {
public:
    TMemoryBytes(vcl::TStream& stream, const vcl::TStream::TMemoryView& view, std::string& text)
        : FStream(stream)
        , FText(text)
        , FData(view.Data)
        , FSize(view.Size)
        , FPosition(view.Position)
        , FStart(view.Position)
    {
    }
    TMemoryBytes(const TMemoryBytes&) = delete;
    TMemoryBytes& operator=(const TMemoryBytes&) = delete;
    // A seek to a position inside the stream does not fail.
    ~TMemoryBytes()
    {
        if (FPosition != FStart)
            FStream.Seek(FPosition, vcl::soFromBeginning);
    }

    bool Read(char& byte)
    {
        if (FPosition >= FSize)
            return false;
        byte = FData[FPosition++];
        return true;
    }
    void Back() { --FPosition; }

    // A token's bytes lie together, and every byte read and not stepped
    // back over belongs to it: its text is copied once, when it ends.
    void StartText(char) { FTextStart = FPosition - 1; }
    void Keep(char) { }
    template<typename InClass>
    char Run(InClass inClass)
    {
        while (FPosition < FSize && inClass(FData[FPosition]))
            ++FPosition;
        return FPosition < FSize ? FData[FPosition] : 0;
    }
    // Appended to the emptied text: a general assignment, which allows for
    // overlapping texts, costs more than the rest of the token's reading.
    void EndText()
    {
        FText.clear();
        FText.append(FData + FTextStart, static_cast<size_t>(FPosition - FTextStart));
    }

private:
    vcl::TStream& FStream;
    std::string& FText;
    int32_t FTextStart = 0;
    const char* FData;
    int32_t FSize;
    int32_t FPosition;
    int32_t FStart;
};

namespace {

// Skips blank and control bytes; false at the end of the input, else the
// source is left on the first other byte.
template<typename Bytes>
bool SkipBlanks(Bytes& bytes)
{
    char byte = 0;
    while (bytes.Read(byte)) {
        if (static_cast<unsigned char>(byte) > 0x20) {
            bytes.Back();
            return true;
        }
    }
    return false;
}

// The byte classes of names and numbers, looked up in one table.
enum TByteClass : uint8_t { bcIdent = 1, bcDigit = 2, bcHexDigit = 4 };

constexpr std::array<uint8_t, 256> ByteClasses = [] {
    std::array<uint8_t, 256> classes {};
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        classes[static_cast<size_t>(c)] = static_cast<uint8_t>((vcl::IsIdentChar(byte) ? bcIdent : 0)
            | (vcl::IsDigit(byte) ? bcDigit : 0) | (vcl::IsHexDigit(byte) ? bcHexDigit : 0));
    }
    return classes;
}();

template<TByteClass Class>
constexpr auto InClass = [](char c) { return (ByteClasses[static_cast<unsigned char>(c)] & Class) != 0; };
constexpr auto IdentChar = InClass<bcIdent>;
constexpr auto Digit = InClass<bcDigit>;
constexpr auto HexDigit = InClass<bcHexDigit>;

// A keyword's letters in lower case, folded into one number: the keywords
// are two or three letters long.
constexpr uint32_t Folded(std::string_view name)
{
    uint32_t folded = 0;
    for (const char c : name)
        folded = folded << 8 | static_cast<unsigned char>(vcl::LowerAscii(c));
    return folded;
}

// The keyword a name spells in any case of its letters, or ptIdentifier.
TParseTokenKind NameKind(std::string_view name)
{
    if (name.size() < 2 || name.size() > 3)
        return ptIdentifier;
    switch (Folded(name)) {
    case Folded("div"):
        return ptDiv;
    case Folded("mod"):
        return ptMod;
    case Folded("and"):
        return ptAnd;
    case Folded("or"):
        return ptOr;
    case Folded("not"):
        return ptNot;
    case Folded("xor"):
        return ptXor;
    case Folded("shr"):
        return ptShr;
    case Folded("shl"):
        return ptShl;
    default:
        return ptIdentifier;
    }
}

// Runs `scan` over the source's bytes, in place when it holds them in
// memory; the token text is built in `text`.
template<typename Memory, typename Stream, typename Scan>
bool ScanSource(vcl::TStream& stream, std::string& text, Scan scan)
{
    const vcl::TStream::TMemoryView view = stream.GetMemoryView();
    if (view.Data) {
        Memory bytes(stream, view, text);
        return scan(bytes);
    }
    Stream bytes(stream, text);
    return scan(bytes);
}

}

void TParseStream::BackupStream()
{
    FStream.Seek(-1, vcl::soFromCurrent);
}

bool TParseStream::IsEof()
{
    return FStream.GetPosition() == FStream.GetSize();
}

bool TParseStream::SkipWhiteSpace()
{
    return ScanSource<TMemoryBytes, TStreamBytes>(FStream, FToken.Text, [](auto& bytes) { return SkipBlanks(bytes); });
}

template<typename Bytes>
void TParseStream::ReadIdentifier(Bytes& bytes)
{
    bytes.Run(IdentChar);
    bytes.EndText();
    FToken.Kind = NameKind(FToken.Text);
}

// Digits, then "." and digits, then an exponent mark with an optional sign
// and digits. Whether digits follow the mark is the conversion's matter.
template<typename Bytes>
void TParseStream::ReadDecimalNumber(Bytes& bytes)
{
    char stop = bytes.Run(Digit);
    char byte = 0;
    if (stop == '.' && bytes.Read(byte)) {
        bytes.Keep(byte);
        stop = bytes.Run(Digit);
    }
    if ((stop == 'E' || stop == 'e') && bytes.Read(byte)) {
        bytes.Keep(byte);
        if (bytes.Read(byte)) {
            if (byte == '+' || byte == '-')
                bytes.Keep(byte);
            else
                bytes.Back();
            bytes.Run(Digit);
        }
    }
    bytes.EndText();
}

template<typename Bytes>
bool TParseStream::ScanToken(Bytes& bytes)
{
    SkipBlanks(bytes);
    char byte = 0;
    if (!bytes.Read(byte)) {
        FToken.Kind = ptEOF;
        return false;
    }
    bytes.StartText(byte);
    if (vcl::IsIdentStart(byte)) {
        ReadIdentifier(bytes);
        return true;
    }
    if (vcl::IsDigit(byte)) {
        FToken.Kind = ptNumber;
        ReadDecimalNumber(bytes);
        return true;
    }
    // A lone "$" is a number too; its conversion rejects it.
    if (byte == '$')
        bytes.Run(HexDigit);
    bytes.EndText();
    switch (byte) {
    case '$':
        FToken.Kind = ptNumber;
        return true;
    case '(':
        FToken.Kind = ptLParen;
        return true;
    case ')':
        FToken.Kind = ptRParen;
        return true;
    case '*':
        FToken.Kind = ptMul;
        return true;
    case '+':
        FToken.Kind = ptAdd;
        return true;
    case '-':
        FToken.Kind = ptSub;
        return true;
    case '/':
        FToken.Kind = ptFDiv;
        return true;
    default:
        throw vcl::Exception(vcl::Format(Message(Vantor52::TMessageId::SUnknownCharacter), { std::string(1, byte) }));
    }
}

bool TParseStream::GetToken()
{
    if (FBackupToken.Kind != ptNone) {
        FToken.Kind = FBackupToken.Kind;
        FBackupToken.Kind = ptNone;
        return FToken.Kind != ptEOF;
    }
    if (FBytes)
        return ScanToken(*FBytes);
    return ScanSource<TMemoryBytes, TStreamBytes>(FStream, FToken.Text, [this](auto& bytes) { return ScanToken(bytes); });
}

void TParseStream::BackupToken()
{
    if (FBackupToken.Kind != ptNone)
        vcl::Assert(Message(Vantor52::TMessageId::SMultiplePushBack), "ExprProperty", 109);
    // Only GetToken changes the current token, and it delivers the pushed
    // back one before reading on, so the current token still holds its text
    // then: the slot keeps the kind alone, and no text is copied.
    FBackupToken.Kind = FToken.Kind;
}

// ---- Grammar and evaluation ------------------------------------------------

bool TParseStream::Parse()
{
    FValue = 0;
    const vcl::TStream::TMemoryView view = FStream.GetMemoryView();
    if (!view.Data || FBytes)
        return ParseExpr();
    // The whole text is read in place; nothing but the tokenizer reads the
    // source meanwhile, and the source is left behind the last token read,
    // also when the text raises.
    TMemoryBytes bytes(FStream, view, FToken.Text);
    FBytes = &bytes;
    struct TRelease {
        TMemoryBytes*& Bytes;
        ~TRelease() { Bytes = nullptr; }
    } release { FBytes };
    return ParseExpr();
}

bool TParseStream::ParseExpr()
{
    bool result = GetExpr(FValue);
    if (GetToken())
        result = false;
    return result;
}

// Expr = Term { ( "+" | "-" | "or" | "xor" ) Term }
bool TParseStream::GetExpr(long double& value)
{
    const TDepthGuard guard(FDepth);
    if (!GetTerm(value))
        return false;
    while (GetToken()) {
        const TParseTokenKind op = FToken.Kind;
        if (!IsExprOperator(op)) {
            BackupToken();
            return true;
        }
        // An empty operand leaves its slot as it starts: 0.
        long double operand = 0;
        if (!GetTerm(operand))
            throw vcl::Exception(Message(Vantor52::TMessageId::SMissingOperand));
        value = Apply(op, value, operand);
    }
    return true;
}

// Term = Factor { ( "*" | "/" | "div" | "mod" | "and" | "shr" | "shl" ) Factor }
bool TParseStream::GetTerm(long double& value)
{
    if (!GetFactor(value))
        return false;
    while (GetToken()) {
        const TParseTokenKind op = FToken.Kind;
        if (!IsTermOperator(op)) {
            BackupToken();
            return true;
        }
        long double operand = 0;
        if (!GetFactor(operand))
            throw vcl::Exception(Message(Vantor52::TMessageId::SMissingTerm));
        value = Apply(op, value, operand);
    }
    return true;
}

// Factor = Number | Identifier | "(" Expr ")" | ( "+" | "-" | "not" ) Expr | empty
// A unary operator takes the whole rest of its group: '-2+3' is -5.
bool TParseStream::GetFactor(long double& value)
{
    GetToken();
    switch (FToken.Kind) {
    case ptEOF:
        return false;
    case ptNumber:
    case ptIdentifier:
        value = GetTokenValue();
        return true;
    case ptLParen:
        if (!GetExpr(value) || !GetToken() || FToken.Kind != ptRParen)
            throw vcl::Exception(Message(Vantor52::TMessageId::SUnbalancedParentheses));
        return true;
    case ptAdd:
        return GetExpr(value);
    case ptSub:
        if (!GetExpr(value))
            return false;
        value = -value;
        return true;
    case ptNot:
        if (!GetExpr(value))
            return false;
        value = Extended(~RoundToInt64(value));
        return true;
    default:
        // An empty factor: the token is left for the caller, the slot unwritten.
        BackupToken();
        return true;
    }
}

long double TParseStream::GetTokenValue()
{
    switch (FToken.Kind) {
    case ptNumber: {
        if (long double whole = 0; ShortWholeNumber(FToken.Text, whole))
            return whole;
        // Read where the text lies; a text that is no number gets the
        // message of the full conversion.
        if (FToken.Text.starts_with('$')) {
            int64_t number = 0;
            return Extended(vcl::TryTextToInt64(FToken.Text, number) ? number : vcl::StrToInt64(FToken.Text));
        }
        long double number = 0;
        return Finite(vcl::TryTextToFloat(FToken.Text, number) ? number : vcl::StrToFloat(FToken.Text));
    }
    case ptIdentifier:
        return Finite(GetProperty(FToken.Text));
    default:
        throw vcl::Exception(
            vcl::Format(Message(Vantor52::TMessageId::SUnknownTokenType), { static_cast<int>(FToken.Kind) }));
    }
}

int64_t TParseStream::Int64Value() const
{
    return RoundToInt64(FValue);
}

int32_t TParseStream::IntegerValue() const
{
    return vcl::RangeChecked<int32_t>(Int64Value());
}

// ---- Property references ---------------------------------------------------

long double TParseStream::GetProperty(const std::string& name)
{
    const vcl::PPropInfo info = vcl::GetPropInfo(FInstance, name);
    if (!info)
        throw vcl::Exception(
            vcl::Format(Message(Vantor52::TMessageId::SNoPropertyNamed), { vcl::MessageExcerpt(name) }));
    switch (info->PropType->Kind) {
    case vcl::TTypeKind::tkInteger:
    case vcl::TTypeKind::tkChar:
    case vcl::TTypeKind::tkWChar:
        return vcl::GetOrdProp(FInstance, info);
    case vcl::TTypeKind::tkFloat:
        return vcl::GetFloatProp(FInstance, info);
    case vcl::TTypeKind::tkString:
    case vcl::TTypeKind::tkLString:
    case vcl::TTypeKind::tkWString:
        try {
            return vcl::StrToFloat(vcl::GetStrProp(FInstance, info));
        } catch (const vcl::EConvertError& error) {
            throw vcl::EConvertError(error.Message()
                + vcl::Format(Message(Vantor52::TMessageId::SInProperty), { vcl::MessageExcerpt(name) }));
        }
    case vcl::TTypeKind::tkVariant:
        return vcl::VarToExtended(vcl::GetVariantProp(FInstance, info));
    default:
        throw vcl::Exception(vcl::Format(Message(Vantor52::TMessageId::SPropertyNotNumeric), { name }));
    }
}

}
