#pragma once

// Unit ExprProperty of the package: numeric properties that accept an
// arithmetic expression, which may name other numeric properties of the
// component being edited.

#include "host/DsgnIntf.h"
#include "platform/Streams.h"

#include <cstdint>
#include <string>

namespace ExprProperty {

// Registers the unit's editors with the host.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced.
void Initialization();
void Finalization();

enum class TParseTokenKind : uint8_t {
    ptNone,
    ptEOF,
    ptAdd,
    ptSub,
    ptMul,
    ptFDiv,
    ptDiv,
    ptMod,
    ptAnd,
    ptOr,
    ptXor,
    ptNot,
    ptShr,
    ptShl,
    ptLParen,
    ptRParen,
    ptNumber,
    ptIdentifier,
};

struct TParseToken {
    TParseTokenKind Kind = TParseTokenKind::ptNone;
    // The token as typed; numbers keep their "$", names their capitalisation.
    std::string Text;
};

// Reads, parses and evaluates an expression text held by a source stream,
// one byte per character. Names in the text are published properties of
// the instance. As a stream it passes every call on to its source.
class TParseStream : public vcl::TStream {
public:
    VCL_CLASS(TParseStream)
    // Neither the instance nor the source is owned; the source must be
    // positioned where the text begins and must allow stepping back a byte.
    TParseStream(vcl::TPersistent* instance, vcl::TStream& source);

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, uint16_t origin) override;

    // Evaluates the whole text; false when it holds no complete expression
    // or tokens are left over. Errors in the text raise exceptions.
    bool Parse();
    // The result of Parse, unrounded.
    long double Value() const { return FValue; }
    // The result rounded to the nearest integer, halves to even. EInvalidOp
    // for a value that is not finite or beyond 64 bits; IntegerValue raises
    // ERangeError beyond 32 bits.
    int32_t IntegerValue() const;
    int64_t Int64Value() const;

    // The tokenizer. GetToken makes the next token current and gives false
    // at the end of the input; BackupToken makes the next GetToken deliver
    // the current token again (once).
    bool GetToken();
    void BackupToken();
    const TParseToken& Token() const { return FToken; }
    bool IsEof();
    // Skips blank and control bytes; false at the end of the input.
    bool SkipWhiteSpace();
    void BackupStream();

    // The grammar levels: each writes what it parsed into `value` and gives
    // false when the input ended where an operand was expected.
    bool GetExpr(long double& value);
    bool GetTerm(long double& value);
    bool GetFactor(long double& value);
    // The value of the current number or identifier token.
    long double GetTokenValue();
    // The current value of the instance's property of that name.
    long double GetProperty(const std::string& name);

    // Deepest nesting of groups and unary operators that a text may have.
    static constexpr int32_t MaxDepth = 2000;

private:
    class TDepthGuard;
    class TMemoryBytes;
    class TStreamBytes;

    // The tokenizer over a byte source: the source stream itself, or its
    // bytes in memory read in place.
    template<typename Bytes>
    bool ScanToken(Bytes& bytes);
    // The whole text as one expression, read from wherever GetToken reads.
    bool ParseExpr();
    template<typename Bytes>
    void ReadIdentifier(Bytes& bytes);
    template<typename Bytes>
    void ReadDecimalNumber(Bytes& bytes);

    vcl::TStream& FStream;
    vcl::TPersistent* FInstance = nullptr;
    long double FValue = 0;
    TParseToken FToken;
    TParseToken FBackupToken;
    int32_t FDepth = 0;
    // While Parse reads a source held in memory: its bytes, read in place
    // from the first token to the last.
    TMemoryBytes* FBytes = nullptr;
};

// Integer types up to 32 bits: unsigned 32-bit types range over 0 ..
// 4294967295, the others over their signed bounds.
class TIntegerExpressionProperty : public dsgn::TIntegerProperty {
public:
    VCL_CLASS(TIntegerExpressionProperty)
    using TIntegerProperty::TIntegerProperty;
    void SetValue(const std::string& value) override;
};

class TInt64ExpressionProperty : public dsgn::TIntegerProperty {
public:
    VCL_CLASS(TInt64ExpressionProperty)
    using TIntegerProperty::TIntegerProperty;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

class TFloatExpressionProperty : public dsgn::TFloatProperty {
public:
    VCL_CLASS(TFloatExpressionProperty)
    using TFloatProperty::TFloatProperty;
    void SetValue(const std::string& value) override;
};

// Raises the message that an expression's result lies outside [min, max].
[[noreturn]] void RaiseRangeError(int64_t value, int64_t min, int64_t max);

}
