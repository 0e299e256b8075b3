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

bool SameAsciiText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (vcl::LowerAscii(a[i]) != b[i])
            return false;
    }
    return true;
}

struct TKeyword {
    std::string_view Name;
    TParseTokenKind Kind;
};

// The first match wins, in this order.
constexpr std::array<TKeyword, 8> Keywords { {
    { "div", ptDiv },
    { "mod", ptMod },
    { "and", ptAnd },
    { "or", ptOr },
    { "not", ptNot },
    { "xor", ptXor },
    { "shr", ptShr },
    { "shl", ptShl },
} };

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

namespace {

// The source read a byte at a time, stepped back by a relative seek.
class TStreamBytes {
public:
    explicit TStreamBytes(vcl::TStream& stream)
        : FStream(stream)
    {
    }
    bool Read(char& byte) { return FStream.Read(&byte, 1) == 1; }
    void Back() { FStream.Seek(-1, vcl::soFromCurrent); }

private:
    vcl::TStream& FStream;
};

// The bytes of a source held in memory, read in place. The source is left
// where the scan stopped, as reading it byte by byte would leave it, also
// when the scan raises.
class TMemoryBytes {
public:
    TMemoryBytes(vcl::TStream& stream, const vcl::TStream::TMemoryView& view)
        : FStream(stream)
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

private:
    vcl::TStream& FStream;
    const char* FData;
    int32_t FSize;
    int32_t FPosition;
    int32_t FStart;
};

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

// Runs `scan` over the source's bytes, in place when it holds them in memory.
template<typename Scan>
bool ScanSource(vcl::TStream& stream, Scan scan)
{
    const vcl::TStream::TMemoryView view = stream.GetMemoryView();
    if (view.Data) {
        TMemoryBytes bytes(stream, view);
        return scan(bytes);
    }
    TStreamBytes bytes(stream);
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
    return ScanSource(FStream, [](auto& bytes) { return SkipBlanks(bytes); });
}

template<typename Bytes, typename InClass>
char TParseStream::ReadRun(Bytes& bytes, InClass inClass)
{
    char byte = 0;
    while (bytes.Read(byte)) {
        if (!inClass(byte)) {
            bytes.Back();
            return byte;
        }
        FToken.Text.push_back(byte);
    }
    return 0;
}

template<typename Bytes>
void TParseStream::ReadIdentifier(Bytes& bytes)
{
    FToken.Kind = ptIdentifier;
    ReadRun(bytes, vcl::IsIdentChar);
    for (const TKeyword& keyword : Keywords) {
        if (SameAsciiText(FToken.Text, keyword.Name)) {
            FToken.Kind = keyword.Kind;
            break;
        }
    }
}

// Digits, then "." and digits, then an exponent mark with an optional sign
// and digits. Whether digits follow the mark is the conversion's matter.
template<typename Bytes>
void TParseStream::ReadDecimalNumber(Bytes& bytes)
{
    FToken.Kind = ptNumber;
    char stop = ReadRun(bytes, vcl::IsDigit);
    char byte = 0;
    if (stop == '.' && bytes.Read(byte)) {
        FToken.Text.push_back(byte);
        stop = ReadRun(bytes, vcl::IsDigit);
    }
    if ((stop == 'E' || stop == 'e') && bytes.Read(byte)) {
        FToken.Text.push_back(byte);
        if (!bytes.Read(byte))
            return;
        if (byte == '+' || byte == '-')
            FToken.Text.push_back(byte);
        else
            bytes.Back();
        ReadRun(bytes, vcl::IsDigit);
    }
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
    FToken.Text.assign(1, byte);
    if (vcl::IsIdentStart(byte)) {
        ReadIdentifier(bytes);
        return true;
    }
    if (vcl::IsDigit(byte)) {
        ReadDecimalNumber(bytes);
        return true;
    }
    switch (byte) {
    case '$':
        // A lone "$" is a number too; its conversion rejects it.
        FToken.Kind = ptNumber;
        ReadRun(bytes, vcl::IsHexDigit);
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
        // Swapped, not copied: the pushed-back slot's text is never read.
        std::swap(FToken, FBackupToken);
        FBackupToken.Kind = ptNone;
        return FToken.Kind != ptEOF;
    }
    return ScanSource(FStream, [this](auto& bytes) { return ScanToken(bytes); });
}

void TParseStream::BackupToken()
{
    if (FBackupToken.Kind != ptNone)
        vcl::Assert(Message(Vantor52::TMessageId::SMultiplePushBack), "ExprProperty", 109);
    FBackupToken = FToken;
}

// ---- Grammar and evaluation ------------------------------------------------

bool TParseStream::Parse()
{
    FValue = 0;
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
