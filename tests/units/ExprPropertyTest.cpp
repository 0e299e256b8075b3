/*
 * Checks an expression parser and the property editors built on it, from single tokens up to
 * values written into components. Token tests compare kinds, texts and source positions.
 * Evaluation tests parse whole texts against a test component and compare the result or the
 * exception raised. Editor tests hand a text to SetValue and then read the component back. Tables
 * pair a text with its expected outcome, and shared helpers run them, often over both an in-memory
 * and an opaque stream, which must agree. The registration test has to keep its registration group
 * alive while it looks up editors.
 */
#include "units/ExprProperty.h"

#include "tests/OpaqueStream.h"

#include "common/Messages.h"
#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace ExprProperty;
using enum TParseTokenKind;

namespace {

// A component with one published property of each kind an expression meets.
class TExprTestComponent : public vcl::TComponent {
public:
    VCL_CLASS(TExprTestComponent)
    int32_t FWidth = 100;
    int32_t FLeft = 10;
    int32_t FHeight = 0;
    // Holds numeric text, so that an expression can read a string property as 12.5; one test
    // replaces it with "abc" to make the conversion fail.
    std::string FCaption = "12.5";
    bool FVisible = true;
    // 2 to the power 40, a value that does not fit in 32 bits.
    int64_t FBig = int64_t { 1 } << 40;
    int64_t FSmallBig = 0;
    // All 32 bits set. Read as a signed 32-bit number this is -1, which is the value the
    // expression "Count" is expected to give.
    uint32_t FCount = 4294967295u;
    char FLetter = 'A';
    vcl::Variant FData = vcl::Variant(7.5L);
    uint8_t FByteValue = 0;
    int8_t FShortValue = 0;
    uint16_t FWordValue = 0;
    int16_t FSmallValue = 0;
    double FRatio = 0;
    float FScale = 0;
    long double FPrecise = 0;
};

// A 64-bit integer type limited to -1000..1000. It serves two purposes: its narrow bounds let the
// range check of the 64-bit editor fail on small numbers such as 1001, and its type info is
// distinct from the plain Int64 one, so the registration test can show that it keeps another
// editor. The static local keeps the returned pointer valid for the rest of the run.
vcl::PTypeInfo TypeInfo_SmallInt64()
{
    static const vcl::TTypeInfo info = vcl::MakeInt64Type("TSmallInt64", -1000, 1000);
    return &info;
}

// Builds the class description on the first call and returns the same object afterwards. The first
// argument of Field is the name that expressions and GetPropInfo look up, so renaming one here
// means changing the texts in the tables; the C++ field names play no part in the lookup.
const vcl::TClassInfo& TExprTestComponent::StaticClass()
{
    using B = vcl::TClassBuilder<TExprTestComponent>;
    using T = TExprTestComponent;
    static const std::unique_ptr<vcl::TClassInfo> info
        = B("TExprTestComponent", &vcl::TComponent::StaticClass())
              .Field("Width", vcl::TypeInfo_Integer(), &T::FWidth)
              .Field("Left", vcl::TypeInfo_Integer(), &T::FLeft)
              .Field("Height", vcl::TypeInfo_Integer(), &T::FHeight)
              .Field("Caption", vcl::TypeInfo_String(), &T::FCaption)
              .Field("Visible", vcl::TypeInfo_Boolean(), &T::FVisible)
              .Field("Big", vcl::TypeInfo_Int64(), &T::FBig)
              .Field("SmallBig", TypeInfo_SmallInt64(), &T::FSmallBig)
              .Field("Count", vcl::TypeInfo_Cardinal(), &T::FCount)
              .Field("Letter", vcl::TypeInfo_Char(), &T::FLetter)
              .Field("Data", vcl::TypeInfo_Variant(), &T::FData)
              .Field("ByteValue", vcl::TypeInfo_Byte(), &T::FByteValue)
              .Field("ShortValue", vcl::TypeInfo_Shortint(), &T::FShortValue)
              .Field("WordValue", vcl::TypeInfo_Word(), &T::FWordValue)
              .Field("SmallValue", vcl::TypeInfo_Smallint(), &T::FSmallValue)
              .Field("Ratio", vcl::TypeInfo_Double(), &T::FRatio)
              .Field("Scale", vcl::TypeInfo_Single(), &T::FScale)
              .Field("Precise", vcl::TypeInfo_Extended(), &T::FPrecise)
              .Build();
    return *info;
}

// Loads the expected text by its id, so a comparison made through this helper follows the message
// table instead of repeating its wording.
std::string Msg(Vantor52::TMessageId id)
{
    return Vantor52::LoadMessage(id);
}

// Fills the message's placeholder with one argument, such as the property name or the refused
// character that the parser should report.
std::string Msg(Vantor52::TMessageId id, const std::string& arg)
{
    return vcl::Format(Vantor52::LoadMessage(id), { arg });
}

// What a failed operation raised: its class name and message.
struct TFailure {
    std::string ClassName;
    std::string Message;
};

// Runs the action and returns what it raised, or nothing when it finished normally. Only
// exceptions derived from vcl::Exception are caught; any other kind passes through and makes the
// running test fail. Class name and message are taken out as strings, so they can still be
// compared once the exception object is gone.
std::optional<TFailure> FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vcl::Exception& error) {
        return TFailure { error.ClassName(), error.Message() };
    }
    return std::nullopt;
}

enum class TSource { Memory, Opaque };

// A parse stream together with the text it reads, from a string stream
// (scanned in place) or from an opaque stream (read byte by byte).
class TParser {
public:
    // The first branch is converted to a pointer to the base stream explicitly, because the two
    // make_unique calls yield unrelated pointer types that the conditional operator could not
    // unify by itself.
    explicit TParser(const std::string& text, vcl::TPersistent* instance = nullptr, TSource source = TSource::Memory)
        : FSource(source == TSource::Memory ? std::unique_ptr<vcl::TStream>(std::make_unique<vcl::TStringStream>(text))
                                            : std::make_unique<vcltest::TOpaqueStream>(text))
        , FParser(instance, *FSource)
    {
    }
    TParseStream& operator*() { return FParser; }
    TParseStream* operator->() { return &FParser; }

private:
    // Must stay declared before FParser: members are built in declaration order and destroyed in
    // reverse, and FParser is constructed with a reference to the stream owned here.
    std::unique_ptr<vcl::TStream> FSource;
    TParseStream FParser;
};

// ---- Tokens ----------------------------------------------------------------

struct TTokenCase {
    const char* Text;
    std::vector<TParseToken> Tokens;
    // The byte that stops the tokenizer after those tokens, if any.
    std::optional<char> Unknown;
};

// Shorthand for the expected result of a text that yields a single number token.
std::vector<TParseToken> Num(const char* text)
{
    return { { ptNumber, text } };
}

// Number tokens are taken greedily and not validated here: an "e" after the digits joins the
// number even when no exponent follows, so "2east" splits into "2e" and "ast", and a lone "$" is a
// number too. Converting such a text fails later, during evaluation. A point cannot start a
// number, which is why ".5" is refused and "1.2.3" stops at its second point.
TEST(ExprTokens, SplitsTextsIntoTokens)
{
    // In the row with the byte 1, the literal is split in two because a hex escape takes in every
    // hex digit that follows; written together, the 2 would become part of the escape. The row
    // expects that control byte to be skipped like a blank.
    const std::vector<TTokenCase> cases = {
        { "", {}, {} },
        { " \t\r\n ", {}, {} },
        { "DIV Div div", { { ptDiv, "DIV" }, { ptDiv, "Div" }, { ptDiv, "div" } }, {} },
        { "divx div2 div_", { { ptIdentifier, "divx" }, { ptIdentifier, "div2" }, { ptIdentifier, "div_" } }, {} },
        { "OR mod AND xor Not shr SHL",
            { { ptOr, "OR" }, { ptMod, "mod" }, { ptAnd, "AND" }, { ptXor, "xor" }, { ptNot, "Not" }, { ptShr, "shr" },
                { ptShl, "SHL" } },
            {} },
        { "_x1", { { ptIdentifier, "_x1" } }, {} },
        { "1x", { { ptNumber, "1" }, { ptIdentifier, "x" } }, {} },
        { "$1fz", { { ptNumber, "$1f" }, { ptIdentifier, "z" } }, {} },
        { "$ 1", { { ptNumber, "$" }, { ptNumber, "1" } }, {} },
        { "1.5e-3", Num("1.5e-3"), {} },
        { "1.5E+3", Num("1.5E+3"), {} },
        { "12e3", Num("12e3"), {} },
        { "1.e5", Num("1.e5"), {} },
        { "1.", Num("1."), {} },
        { "1e", Num("1e"), {} },
        { "1e+", Num("1e+"), {} },
        { "2east", { { ptNumber, "2e" }, { ptIdentifier, "ast" } }, {} },
        { "1e-x", { { ptNumber, "1e-" }, { ptIdentifier, "x" } }, {} },
        { "+-*/()",
            { { ptAdd, "+" }, { ptSub, "-" }, { ptMul, "*" }, { ptFDiv, "/" }, { ptLParen, "(" }, { ptRParen, ")" } },
            {} },
        { "1\t+\x01"
          "2",
            { { ptNumber, "1" }, { ptAdd, "+" }, { ptNumber, "2" } }, {} },
        { ".5", {}, '.' },
        { "1.2.3", Num("1.2"), '.' },
        { "3,5", Num("3"), ',' },
        { "1 .5", Num("1"), '.' },
        { "a\xe9", { { ptIdentifier, "a" } }, '\xe9' },
        { "\x80", {}, '\x80' },
        { "2 % 3", Num("2"), '%' },
    };
    for (const TSource source : { TSource::Memory, TSource::Opaque })
    for (const TTokenCase& c : cases) {
        SCOPED_TRACE(c.Text);
        SCOPED_TRACE(source == TSource::Memory ? "in memory" : "through Read");
        TParser parser(c.Text, nullptr, source);
        std::vector<TParseToken> tokens;
        // GetToken returns false at the end of the input, so the end token is not collected; a
        // refused byte ends the loop by raising instead, and the tokens gathered before it are
        // kept.
        const auto failure = FailureOf([&] {
            while (parser->GetToken())
                tokens.push_back(parser->Token());
        });
        // Has to be an ASSERT, since the loop below indexes both lists up to the size of the
        // first.
        ASSERT_EQ(tokens.size(), c.Tokens.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].Kind, c.Tokens[i].Kind) << i;
            EXPECT_EQ(tokens[i].Text, c.Tokens[i].Text) << i;
        }
        if (c.Unknown) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->ClassName, "Exception");
            EXPECT_EQ(failure->Message, Msg(Vantor52::TMessageId::SUnknownCharacter, std::string(1, *c.Unknown)));
        } else {
            EXPECT_FALSE(failure);
            EXPECT_EQ(parser->Token().Kind, ptEOF);
            // Asking again at the end must repeat the same answer, not raise or deliver an old
            // token.
            EXPECT_FALSE(parser->GetToken());
            EXPECT_EQ(parser->Token().Kind, ptEOF);
        }
    }
}

// Callers see the source where the tokenizer stopped: after the token, on
// the byte after a skipped blank run, and on the byte after one it refused.
TEST(ExprTokens, SourceIsLeftWhereTheTokenizerStopped)
{
    for (const TSource source : { TSource::Memory, TSource::Opaque }) {
        SCOPED_TRACE(source == TSource::Memory ? "in memory" : "through Read");
        // Offsets in this text: two blanks, then "12e+" at 2 to 5, "x" at 6, blanks at 7 and 8,
        // and "%" at 9. The expected positions are therefore 6, 7, 9 after the blanks, and 10 once
        // "%" has been read and refused, which is also the end of the text.
        TParser parser("  12e+x  %", nullptr, source);
        ASSERT_TRUE(parser->GetToken());
        EXPECT_EQ(parser->Token().Text, "12e+");
        EXPECT_EQ(parser->GetPosition(), 6);
        ASSERT_TRUE(parser->GetToken());
        EXPECT_EQ(parser->GetPosition(), 7);
        EXPECT_TRUE(parser->SkipWhiteSpace());
        EXPECT_EQ(parser->GetPosition(), 9);
        EXPECT_TRUE(FailureOf([&] { parser->GetToken(); }));
        EXPECT_EQ(parser->GetPosition(), 10);
        EXPECT_FALSE(parser->GetToken());
        EXPECT_TRUE(parser->IsEof());
    }
}

// After BackupToken the next GetToken hands out the current token again, and the one after it goes
// on with new input: "12", "12", then "+".
TEST(ExprTokens, PushBackDeliversTheTokenOnce)
{
    TParser parser("12+3");
    ASSERT_TRUE(parser->GetToken());
    EXPECT_EQ(parser->GetPosition(), 2);
    parser->BackupToken();
    ASSERT_TRUE(parser->GetToken());
    EXPECT_EQ(parser->Token().Text, "12");
    ASSERT_TRUE(parser->GetToken());
    EXPECT_EQ(parser->Token().Kind, ptAdd);
}

// There is room for one pushed-back token, so calling BackupToken twice without a GetToken in
// between raises an assertion failure.
TEST(ExprTokens, SecondPushBackIsAnAssertionFailure)
{
    TParser parser("1 2");
    ASSERT_TRUE(parser->GetToken());
    parser->BackupToken();
    try {
        parser->BackupToken();
        FAIL() << "no assertion failure";
    } catch (const vcl::EAssertionFailed& error) {
        // File name and line number are compared with fixed values, so they belong to the expected
        // behaviour and must stay as they are even if the parser's source moves. The message is
        // only compared at its start, as more text may follow it.
        EXPECT_EQ(error.FileName(), "ExprProperty");
        EXPECT_EQ(error.LineNumber(), 109);
        EXPECT_TRUE(error.Message().starts_with(Msg(Vantor52::TMessageId::SMultiplePushBack))) << error.Message();
    }
    // Nothing was pushed back by the failed call: "1" comes once, then "2".
    ASSERT_TRUE(parser->GetToken());
    EXPECT_EQ(parser->Token().Text, "1");
    ASSERT_TRUE(parser->GetToken());
    EXPECT_EQ(parser->Token().Text, "2");
}

// Pushing back the end token must not make GetToken return true: the repeated token is still the
// end, so the result stays false.
TEST(ExprTokens, PushedBackEndOfInputStaysTheEnd)
{
    TParser parser("7");
    ASSERT_TRUE(parser->GetToken());
    EXPECT_FALSE(parser->GetToken());
    parser->BackupToken();
    EXPECT_FALSE(parser->GetToken());
    EXPECT_EQ(parser->Token().Kind, ptEOF);
}

// The parse stream is itself usable as a stream. Write at the end turns "ab" into "abcd", and
// reading three bytes from position 1 gives "bcd". Seek, Write and Read on the parser act on the
// position and content of the underlying source.
TEST(ExprTokens, StreamOperationsActOnTheSource)
{
    vcl::TStringStream source("ab");
    TParseStream parser(nullptr, source);
    EXPECT_EQ(parser.Seek(0, vcl::soFromEnd), 2);
    EXPECT_EQ(parser.Write("cd", 2), 2);
    EXPECT_EQ(source.DataString(), "abcd");
    EXPECT_EQ(parser.Seek(1, vcl::soFromBeginning), 1);
    char buffer[3] = {};
    EXPECT_EQ(parser.Read(buffer, 3), 3);
    // The buffer has no room for a terminating zero, so the length is passed explicitly.
    EXPECT_EQ(std::string(buffer, 3), "bcd");
    EXPECT_TRUE(parser.IsEof());
    EXPECT_FALSE(parser.SkipWhiteSpace());
}

// A parse that stops early, or raises, leaves the source behind the last
// byte it read, whichever way the source is read.
TEST(ExprTokens, ParseLeavesTheSourceWhereItStopped)
{
    struct TStopCase {
        const char* Text;
        int32_t Position;
        bool Raises;
    };
    // Parse reads one token past a complete expression to find out whether the text is finished.
    // For "2 3 4" that is the "3", so the source stands at 3; for "(1)(2)" it is the second "(",
    // which leaves it at 4. In "1+2 % 3" the refused "%" at offset 4 has been read as well, giving
    // 5.
    const TStopCase cases[] = {
        { "2 3 4", 3, false },
        { "(1)(2)", 4, false },
        { "1+2 % 3", 5, true },
        { "1+(2", 4, true },
        { "  7  ", 5, false },
    };
    for (const TSource source : { TSource::Memory, TSource::Opaque })
    for (const TStopCase& c : cases) {
        SCOPED_TRACE(c.Text);
        SCOPED_TRACE(source == TSource::Memory ? "in memory" : "through Read");
        TParser parser(c.Text, nullptr, source);
        bool parsed = false;
        EXPECT_EQ(FailureOf([&] { parsed = parser->Parse(); }).has_value(), c.Raises);
        // The last row is the only one that is a whole expression; the others return false or
        // raise, and parsed then keeps its initial false.
        EXPECT_EQ(parsed, std::string(c.Text) == "  7  ");
        EXPECT_EQ(parser->GetPosition(), c.Position);
        // Reading can go on after a failed parse, and there is a further token exactly when the
        // source stopped short of the end of the text.
        EXPECT_EQ(parser->GetToken(), c.Position < static_cast<int32_t>(std::string(c.Text).size()));
    }
}

// ---- Evaluation ------------------------------------------------------------

struct TValueCase {
    const char* Text;
    long double Value;
};

class ExprEvaluation : public testing::Test {
protected:
    // The test framework creates a new fixture object for each test, so changes a test makes to
    // the component do not reach the next one.
    TExprTestComponent FComponent;

    // Read in place and byte by byte, to the same value and the same end.
    long double Evaluate(const std::string& text)
    {
        // The checks in here are EXPECTs, so a failed parse is reported and the function still
        // returns a value. The position checks make sure that the whole text was consumed.
        TParser parser(text, &FComponent);
        EXPECT_TRUE(parser->Parse()) << text;
        TParser opaque(text, &FComponent, TSource::Opaque);
        EXPECT_TRUE(opaque->Parse()) << text;
        EXPECT_EQ(opaque->Value(), parser->Value()) << text;
        EXPECT_EQ(parser->GetPosition(), static_cast<int32_t>(text.size())) << text;
        EXPECT_EQ(opaque->GetPosition(), static_cast<int32_t>(text.size())) << text;
        return parser->Value();
    }

    // Compares for exact equality, so an expected value that is not a small integer or a short
    // binary fraction has to be computed in long double, as in 1.0L / 3.
    void ExpectValues(std::span<const TValueCase> cases)
    {
        for (const TValueCase& c : cases)
            EXPECT_EQ(Evaluate(c.Text), c.Value) << c.Text;
    }
};

// The operators and, mod, div, shl, shr, * and / chain from left to right: "2*3 div 4" is 6 div 4,
// so 1. A leading sign or "not" applies to everything after it up to the closing bracket or the
// end: "-2+3" is -(2+3) = -5, "2*-3+1" is 2 * -(3+1) = -8, and "not 0 and 5" is not (0 and 5) =
// -1. Brackets limit its reach, as in "(-2)+3" = 1.
TEST_F(ExprEvaluation, ComputesValues)
{
    constexpr long double Int64Min = static_cast<long double>(std::numeric_limits<int64_t>::min());
    // Integer operators round their operands first, halves to even: "7.9 div 2" is 8 div 2 = 4,
    // and "2.5 or 0" is 2. Division truncates toward zero, and mod takes the sign of the left
    // operand. The right shift fills with zeros, so "(-1) shr 60" leaves the top four bits, 15. A
    // missing left operand counts as 0, as do empty brackets.
    const TValueCase cases[] = {
        { "1+2*3", 7 },
        { "(1+2)*3", 9 },
        { "10-4-3", 3 },
        { "2*3 div 4", 1 },
        { "7/2", 3.5L },
        { "1/3", 1.0L / 3 },
        { "7 div 2", 3 },
        { "(-7) div 2", -3 },
        { "(-7) mod 2", -1 },
        { "7 mod -2", 1 },
        { "-2+3", -5 },
        { "-(2)+3", -5 },
        { "(-2)+3", 1 },
        { "2*-3+1", -8 },
        { "2--3", 5 },
        { "- -2", 2 },
        { "+4-1", 3 },
        { "not not 5", 5 },
        { "not 0", -1 },
        { "not 0 and 5", -1 },
        { "$FF", 255 },
        { "$ff and 15", 15 },
        { "6 or 3", 7 },
        { "6 xor 3", 5 },
        { "1 shl 4", 16 },
        { "1 shl 63", Int64Min },
        { "(-1) shr 60", 15 },
        { "(-16) shr 2", 4611686018427387900.0L },
        { "2.5 or 0", 2 },
        { "3.5 or 0", 4 },
        { "(-2.5) or 0", -2 },
        { "7.9 div 2", 4 },
        { "2.5 + 0", 2.5L },
        { "1.5e3", 1500 },
        { "1.5E-1*10", 1.5L },
        { "* 3", 0 },
        { "or 5", 5 },
        { "()", 0 },
        { "((((7))))", 7 },
        { "Width div 2 + 4", 54 },
        { "(Left+Width)*2-1", 219 },
        { "width - WIDTH", 0 },
    };
    ExpectValues(cases);
}

// A missing right-hand operand counts as 0, whatever the slot held before.
TEST_F(ExprEvaluation, EmptyRightOperandIsZero)
{
    // In "1+5+*2" the last term is 0*2, so the sum stays 6. If the operand slot kept an earlier
    // value, the result would be larger.
    const TValueCase cases[] = {
        { "2+*3", 2 },
        { "1+5+*2", 6 },
        { "2*()", 0 },
        { "7-*2", 7 },
        { "3*4*()", 0 },
    };
    ExpectValues(cases);
}

// A count of 64 or more gives 0 and is not reduced modulo 64: "1 shl 65" is 0, not 2. Only the low
// 32 bits of the count matter, so 4294967296+3 shifts by 3, and a count of -1 becomes 4294967295
// and clears the value. A fractional count is rounded first: 2.5 shifts by 2.
TEST_F(ExprEvaluation, ShiftCountsAreTheLow32BitsUnsigned)
{
    const TValueCase cases[] = {
        { "1 shl 64", 0 },
        { "1 shl 65", 0 },
        { "(-1) shr 64", 0 },
        { "1 shl (0-1)", 0 },
        { "1 shl (4294967296+3)", 8 },
        { "256 shr (4294967296*2+4)", 16 },
        { "1 shl 2.5", 4 },
    };
    ExpectValues(cases);
}

// A hex literal is taken as a 64-bit pattern and read as signed, so sixteen F digits mean -1.
// Leading zeros do not count toward the sixteen digits, while a literal with seventeen significant
// digits raises a conversion error in the table of errors.
TEST_F(ExprEvaluation, HexLiteralsAreSixteenDigitPatterns)
{
    const TValueCase cases[] = {
        { "$7FFFFFFFFFFFFFFF", 9223372036854775807.0L },
        { "$8000000000000000", static_cast<long double>(std::numeric_limits<int64_t>::min()) },
        { "$FFFFFFFFFFFFFFFF", -1 },
        { "$00000000000000000001", 1 },
    };
    ExpectValues(cases);
}

// Parse has two ways to fail: it returns false here, and it raises in the error table below. A
// lone sign, an empty text or leftover tokens give false, whereas a binary operator at the end of
// the text, such as "2+", raises. Callers have to handle both.
TEST_F(ExprEvaluation, IncompleteTextsFailWithoutException)
{
    for (const char* text : { "", "   ", "-", "+", "not", "2 3", "2)", ")", "2+)", "(1)(2)" }) {
        TParser parser(text, &FComponent);
        EXPECT_FALSE(parser->Parse()) << text;
    }
}

struct TErrorCase {
    const char* Text;
    const char* ClassName;
    // The exact message, or empty where it is the class library's own.
    std::string Message;
};

TEST_F(ExprEvaluation, ReportsErrors)
{
    // Operands are rounded before the integer checks, so "5 mod 0.4" divides by 0. The smallest
    // 64-bit number divided by -1 has no 64-bit result and overflows. Integer operators refuse
    // operands from 2 to the power 63 upwards, such as 1e19. Property names are reported as typed,
    // hence "big" and not "Big". "Font.Size" fails on the unknown name, while "Width.Size" gets
    // past the name and stops at the point.
    const TErrorCase cases[] = {
        { "2+", "Exception", Msg(Vantor52::TMessageId::SMissingOperand) },
        { "2 or", "Exception", Msg(Vantor52::TMessageId::SMissingOperand) },
        { "2*", "Exception", Msg(Vantor52::TMessageId::SMissingTerm) },
        { "2*-", "Exception", Msg(Vantor52::TMessageId::SMissingTerm) },
        { "2 shl", "Exception", Msg(Vantor52::TMessageId::SMissingTerm) },
        { "(2", "Exception", Msg(Vantor52::TMessageId::SUnbalancedParentheses) },
        { "(", "Exception", Msg(Vantor52::TMessageId::SUnbalancedParentheses) },
        { "(2 3)", "Exception", Msg(Vantor52::TMessageId::SUnbalancedParentheses) },
        { "2*(-", "Exception", Msg(Vantor52::TMessageId::SUnbalancedParentheses) },
        { "1e", "EConvertError", "" },
        { "2e", "EConvertError", "" },
        { "1e+", "EConvertError", "" },
        { "$", "EConvertError", "" },
        { "$10000000000000000", "EConvertError", "" },
        { "5 div 0", "EDivByZero", "" },
        { "5 mod 0", "EDivByZero", "" },
        { "5 mod 0.4", "EDivByZero", "" },
        { "$8000000000000000 div -1", "EIntOverflow", "" },
        { "$8000000000000000 mod -1", "EIntOverflow", "" },
        { "1/0", "EZeroDivide", "" },
        { "0/0", "EInvalidOp", "" },
        { "1e4900*1e4900", "EOverflow", "" },
        { "(-1e4900)*1e4900", "EOverflow", "" },
        { "1e4932+1e4932", "EOverflow", "" },
        { "1/1e-4900/1e-4900", "EOverflow", "" },
        { "1e19 or 0", "EInvalidOp", "" },
        { "9223372036854775808 and 1", "EInvalidOp", "" },
        { "not 1e30", "EInvalidOp", "" },
        { "1 shl 1e20", "EInvalidOp", "" },
        { "Widht", "Exception", Msg(Vantor52::TMessageId::SNoPropertyNamed, "Widht") },
        { "Visible", "Exception", Msg(Vantor52::TMessageId::SPropertyNotNumeric, "Visible") },
        { "big + 1", "Exception", Msg(Vantor52::TMessageId::SPropertyNotNumeric, "big") },
        { "Font.Size", "Exception", Msg(Vantor52::TMessageId::SNoPropertyNamed, "Font") },
        { "Width.Size", "Exception", Msg(Vantor52::TMessageId::SUnknownCharacter, ".") },
        { "1 # 2", "Exception", Msg(Vantor52::TMessageId::SUnknownCharacter, "#") },
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TParser parser(c.Text, &FComponent);
        const auto failure = FailureOf([&] { parser->Parse(); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->ClassName, c.ClassName);
        // Rows without a message check only the exception class, because that wording comes from
        // the class library.
        if (!c.Message.empty()) {
            EXPECT_EQ(failure->Message, c.Message);
        }
    }
}

// The wording is left open, but the text that could not be converted has to appear in the message.
TEST_F(ExprEvaluation, ConversionErrorsNameTheText)
{
    for (const char* text : { "1e", "$", "1e+" }) {
        TParser parser(text, &FComponent);
        const auto failure = FailureOf([&] { parser->Parse(); });
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->Message.find(text), std::string::npos) << failure->Message;
    }
}

TEST_F(ExprEvaluation, RoundsToIntegersHalvesToEven)
{
    struct TRoundCase {
        const char* Text;
        int64_t Rounded;
    };
    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. At the ends of the range,
    // 9223372036854775806.5 goes down to the even 9223372036854775806, and -9223372036854775807.5
    // goes to -9223372036854775808, which still fits. These rows need a long double with a 64-bit
    // mantissa to hold the half.
    const TRoundCase cases[] = {
        { "2.5", 2 },
        { "3.5", 4 },
        { "-2.5", -2 },
        { "-3.5", -4 },
        { "2.4999", 2 },
        { "-0.5", 0 },
        { "2147483648", 2147483648 },
        { "$7FFFFFFFFFFFFFFF", std::numeric_limits<int64_t>::max() },
        { "$8000000000000000", std::numeric_limits<int64_t>::min() },
        // Halves next to the ends of the 64-bit range.
        { "9223372036854775806.5", std::numeric_limits<int64_t>::max() - 1 },
        { "-9223372036854775807.5", std::numeric_limits<int64_t>::min() },
    };
    for (const TRoundCase& c : cases) {
        TParser parser(c.Text, &FComponent);
        ASSERT_TRUE(parser->Parse()) << c.Text;
        EXPECT_EQ(parser->Int64Value(), c.Rounded) << c.Text;
    }
}

// The two accessors fail differently: IntegerValue raises ERangeError for a value outside 32 bits,
// and Int64Value raises EInvalidOp for one outside 64 bits. Parsing itself succeeds in both cases.
// 9223372036854775807.5 also fails, since it rounds up to one past the largest value.
TEST_F(ExprEvaluation, IntegerValueIsRangeChecked)
{
    for (const char* text : { "2147483648", "-2147483649" }) {
        TParser parser(text, &FComponent);
        ASSERT_TRUE(parser->Parse());
        EXPECT_THROW(parser->IntegerValue(), vcl::ERangeError) << text;
    }
    TParser parser("(-2147483648)", &FComponent);
    ASSERT_TRUE(parser->Parse());
    EXPECT_EQ(parser->IntegerValue(), std::numeric_limits<int32_t>::min());
    for (const char* text : { "9223372036854775808", "9223372036854775807.5", "-9223372036854775809" }) {
        TParser huge(text, &FComponent);
        ASSERT_TRUE(huge->Parse());
        EXPECT_THROW(huge->Int64Value(), vcl::EInvalidOp) << text;
    }
}

TEST_F(ExprEvaluation, NestingIsBounded)
{
    // The outermost expression takes one level itself, so MaxDepth - 1 brackets are the most that
    // pass, and one more raises.
    const int32_t inside = TParseStream::MaxDepth - 1;
    EXPECT_EQ(Evaluate(std::string(inside, '(') + "3" + std::string(inside, ')')), 3);
    // An even number of minus signs cancels out. If the limit is odd, one sign fewer is used, so
    // that the expected value is 3 and not -3.
    EXPECT_EQ(Evaluate(std::string(inside % 2 == 0 ? inside : inside - 1, '-') + "3"), 3);
    // Signs and "not" nest just as brackets do. The long texts must raise at the depth limit,
    // before the parser reaches their end, where the unclosed brackets or the missing operand
    // would otherwise be noticed.
    for (const std::string& text : { std::string(inside + 1, '(') + "3" + std::string(inside + 1, ')'),
             std::string(100000, '('), std::string(100000, '-') + "1", [] {
                 std::string nots;
                 for (int i = 0; i < 100000; ++i)
                     nots += "not ";
                 return nots;
             }() }) {
        TParser parser(text, &FComponent);
        EXPECT_THROW(parser->Parse(), vcl::EStackOverflow) << text.substr(0, 10);
    }
    // The bound counts nesting, not length.
    std::string flat = "1";
    // 50000 additions to 1 give 50001; a long chain at one level must not use up the depth limit.
    for (int i = 0; i < 50000; ++i)
        flat += "+1";
    EXPECT_EQ(Evaluate(flat), 50001);
}

// ---- Property references ---------------------------------------------------

TEST_F(ExprEvaluation, ReadsPropertiesOfTheInstance)
{
    FComponent.FLetter = 'A';
    // "Count" gives -1 because its 32 bits are read as signed, "Letter" gives the character's
    // code, and the string "12.5" is converted to a number.
    const TValueCase cases[] = {
        { "Width", 100 },
        { "Count", -1 },
        { "Letter", 65 },
        { "Caption", 12.5L },
        { "Data", 7.5L },
        { "Width + 10", 110 },
    };
    ExpectValues(cases);
    // A variant is converted according to what it currently holds, whether an integer or numeric
    // text.
    FComponent.FData = vcl::Variant(int32_t { 42 });
    EXPECT_EQ(Evaluate("Data"), 42);
    FComponent.FData = vcl::Variant("3.25");
    EXPECT_EQ(Evaluate("Data"), 3.25L);
}

TEST_F(ExprEvaluation, StringPropertyErrorsNameTheProperty)
{
    FComponent.FCaption = "abc";
    TParser parser("2*caption", &FComponent);
    const auto failure = FailureOf([&] { parser->Parse(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->ClassName, "EConvertError");
    // The property name in the suffix is spelled as in the expression, "caption", not as declared.
    // The suffix follows the converter's own message, which still has to be there and to name the
    // text "abc".
    const std::string suffix = Msg(Vantor52::TMessageId::SInProperty, "caption");
    EXPECT_EQ(suffix, " in property 'caption'");
    EXPECT_TRUE(failure->Message.ends_with(suffix)) << failure->Message;
    EXPECT_GT(failure->Message.size(), suffix.size());
    EXPECT_NE(failure->Message.find("abc"), std::string::npos) << failure->Message;
}

// A Null variant raises and does not count as 0.
TEST_F(ExprEvaluation, VariantErrorsPassUnchanged)
{
    FComponent.FData = vcl::Variant::Null();
    TParser parser("Data", &FComponent);
    EXPECT_THROW(parser->Parse(), vcl::EVariantError);
}

// The check applies as soon as the property is read, not just to the final result. With infinity,
// "0*Precise" and "Precise-Precise" would otherwise turn into NaN and report EInvalidOp, but
// EOverflow is expected in every form.
TEST_F(ExprEvaluation, NonFiniteValuesNeverPass)
{
    struct TNonFiniteCase {
        long double Value;
        const char* ClassName;
    };
    const TNonFiniteCase cases[] = {
        { std::numeric_limits<long double>::quiet_NaN(), "EInvalidOp" },
        { std::numeric_limits<long double>::infinity(), "EOverflow" },
        { -std::numeric_limits<long double>::infinity(), "EOverflow" },
    };
    for (const TNonFiniteCase& c : cases) {
        FComponent.FPrecise = c.Value;
        for (const char* text : { "Precise", "0*Precise", "Precise-Precise", "1+(Precise)" }) {
            TParser parser(text, &FComponent);
            const auto failure = FailureOf([&] { parser->Parse(); });
            ASSERT_TRUE(failure) << text;
            EXPECT_EQ(failure->ClassName, c.ClassName) << text;
        }
    }
}

// ---- Editors ---------------------------------------------------------------

class ExprEditors : public testing::Test {
protected:
    dsgn::TFormDesigner FDesigner;
    TExprTestComponent FFirst;
    TExprTestComponent FSecond;

    // Creates an editor for the named property on the first count components, at most two. Each
    // entry has to be set before Initialize is called. The editor works on the fixture's own
    // components, so it must not outlive the test.
    template<typename Editor>
    std::unique_ptr<Editor> MakeEditor(const std::string& propertyName, int32_t count = 1)
    {
        auto editor = std::make_unique<Editor>(&FDesigner, count);
        TExprTestComponent* components[] = { &FFirst, &FSecond };
        for (int32_t i = 0; i < count; ++i)
            editor->SetPropEntry(i, components[i], vcl::GetPropInfo(components[i], propertyName));
        editor->Initialize();
        return editor;
    }

    // The property's value in the first component, as an exact number.
    long double ValueOf(const std::string& propertyName, const TExprTestComponent& component)
    {
        const vcl::PPropInfo info = vcl::GetPropInfo(&component, propertyName);
        switch (info->PropType->Kind) {
        case vcl::TTypeKind::tkInt64:
            return static_cast<long double>(vcl::GetInt64Prop(&component, info));
        case vcl::TTypeKind::tkFloat:
            return vcl::GetFloatProp(&component, info);
        default:
            // Count comes back through here as a signed 32-bit number: 4294967295 reads as -1 and
            // 2147483648 as -2147483648, which is why the tables expect those values.
            return vcl::GetOrdProp(&component, info);
        }
    }
};

struct TEditorCase {
    const char* Property;
    const char* Text;
    // The value written, or the failure's message with the value unchanged.
    long double Written;
    std::string Message;
};

// Runs each row on a new editor but on the same components, so a value written by one row is still
// there for the next. The make and value callbacks are needed because MakeEditor and ValueOf are
// protected in the fixture: test bodies derive from it and can call them, this free function
// cannot.
template<typename Editor>
void RunEditorCases(ExprEditors& fixture, const std::vector<TEditorCase>& cases,
    const std::function<std::unique_ptr<Editor>(const char*)>& make,
    const std::function<long double(const char*)>& value)
{
    for (const TEditorCase& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " := " + c.Text);
        auto editor = make(c.Property);
        // Taken anew for each row, since earlier rows may have changed the property. A failing row
        // is compared with this value, and its Written number is not used.
        const long double before = value(c.Property);
        const auto failure = FailureOf([&] { editor->SetValue(c.Text); });
        if (c.Message.empty()) {
            // The message is streamed only when the check fails, so the empty optional is not read
            // in the normal case.
            EXPECT_FALSE(failure) << failure->Message;
            EXPECT_EQ(value(c.Property), c.Written);
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->Message, c.Message);
            EXPECT_EQ(value(c.Property), before);
        }
    }
}

// The result is rounded to a 64-bit integer first and then compared with the bounds of the
// property's type, so "10/4" writes 2 and the message shows the whole number. 1e30 already fails
// at the rounding step and therefore gives the library's EInvalidOp text instead of the range
// message. A false result from Parse becomes the general syntax error.
TEST_F(ExprEditors, IntegerEditorsCheckTheTypesRange)
{
    const std::vector<TEditorCase> cases = {
        { "ByteValue", "255", 255, "" },
        { "ByteValue", "256", 0, "Expression result 256 must be in the range [0, 255]" },
        { "ByteValue", "-1", 0, "Expression result -1 must be in the range [0, 255]" },
        { "ShortValue", "-128", -128, "" },
        { "ShortValue", "200", 0, "Expression result 200 must be in the range [-128, 127]" },
        { "WordValue", "65535", 65535, "" },
        { "WordValue", "65536", 0, "Expression result 65536 must be in the range [0, 65535]" },
        { "SmallValue", "-32769", 0, "Expression result -32769 must be in the range [-32768, 32767]" },
        { "Count", "-1", 0, "Expression result -1 must be in the range [0, 4294967295]" },
        { "Count", "4294967295", -1, "" },
        { "Count", "$FFFFFFFF", -1, "" },
        { "Count", "2147483648", std::numeric_limits<int32_t>::min(), "" },
        { "Count", "4294967296", 0, "Expression result 4294967296 must be in the range [0, 4294967295]" },
        { "Height", "2.5", 2, "" },
        { "Height", "3.5", 4, "" },
        { "Height", "10/4", 2, "" },
        { "Height", "Width div 2 + 4", 54, "" },
        { "Height", "2147483648", 0, "Expression result 2147483648 must be in the range [-2147483648, 2147483647]" },
        { "Height", "", 0, "Syntax error in expression" },
        { "Height", "2 3", 0, "Syntax error in expression" },
        { "Height", "-", 0, "Syntax error in expression" },
        { "Height", "2+", 0, "Syntax error: missing operand in expression" },
        { "Height", "Width + Widht", 0, "No property named 'Widht'" },
        { "Height", "1e30", 0, vcl::EInvalidOp().Message() },
    };
    RunEditorCases<TIntegerExpressionProperty>(
        *this, cases, [this](const char* p) { return MakeEditor<TIntegerExpressionProperty>(p); },
        [this](const char* p) { return ValueOf(p, FFirst); });
}

// The bounds come from the property's type, not from the 64-bit range alone: SmallBig accepts 1000
// and refuses 1001.
TEST_F(ExprEditors, Int64EditorChecksTheTypesRange)
{
    const std::vector<TEditorCase> cases = {
        { "Big", "1 shl 62", 4611686018427387904.0L, "" },
        { "Big", "$7FFFFFFFFFFFFFFF", 9223372036854775807.0L, "" },
        { "Big", "(-1) shl 63", static_cast<long double>(std::numeric_limits<int64_t>::min()), "" },
        { "Big", "Width*3", 300, "" },
        { "Big", "2*", 0, "Syntax error: missing term at end of expression" },
        { "SmallBig", "1000", 1000, "" },
        { "SmallBig", "1001", 0, "Expression result 1001 must be in the range [-1000, 1000]" },
        { "SmallBig", "-5000", 0, "Expression result -5000 must be in the range [-1000, 1000]" },
    };
    RunEditorCases<TInt64ExpressionProperty>(
        *this, cases, [this](const char* p) { return MakeEditor<TInt64ExpressionProperty>(p); },
        [this](const char* p) { return ValueOf(p, FFirst); });
}

// The result keeps full precision until it is stored, and the property's own type then decides
// what remains: a third is rounded to double for Ratio but kept as long double for Precise, and
// 0.1 becomes 0.1f in Scale.
TEST_F(ExprEditors, FloatEditorWritesTheUnroundedValue)
{
    const std::vector<TEditorCase> cases = {
        { "Ratio", "1/3", static_cast<double>(1.0L / 3), "" },
        { "Ratio", "1e3/8", 125, "" },
        { "Ratio", "Width/8", 12.5L, "" },
        { "Precise", "1/3", 1.0L / 3, "" },
        { "Scale", "0.1", 0.1f, "" },
        { "Ratio", "(", 0, "Syntax error: unbalanced parentheses" },
        { "Ratio", "1/0", 0, vcl::EZeroDivide().Message() },
        { "Precise", "1e4900*1e4900", 0, vcl::EOverflow().Message() },
    };
    RunEditorCases<TFloatExpressionProperty>(
        *this, cases, [this](const char* p) { return MakeEditor<TFloatExpressionProperty>(p); },
        [this](const char* p) { return ValueOf(p, FFirst); });
}

// Covers the float and the integer editor, since both could read a NaN from another property; the
// old value has to survive in each.
TEST_F(ExprEditors, NaNIsNeverWritten)
{
    FFirst.FRatio = std::numeric_limits<double>::quiet_NaN();
    FFirst.FPrecise = 2;
    auto floatEditor = MakeEditor<TFloatExpressionProperty>("Precise");
    EXPECT_THROW(floatEditor->SetValue("Ratio"), vcl::EInvalidOp);
    EXPECT_EQ(FFirst.FPrecise, 2);
    auto intEditor = MakeEditor<TIntegerExpressionProperty>("Height");
    FFirst.FHeight = 5;
    EXPECT_THROW(intEditor->SetValue("Ratio"), vcl::EInvalidOp);
    EXPECT_EQ(FFirst.FHeight, 5);
}

// The expression is evaluated once, against the first component: 30*2 gives 60 for both, although
// the second one held 70. The failing call then shows that an out-of-range result, 60*4294967295,
// changes neither of them.
TEST_F(ExprEditors, WritesTheFirstComponentsResultToAll)
{
    FFirst.FWidth = 30;
    FSecond.FWidth = 70;
    auto editor = MakeEditor<TIntegerExpressionProperty>("Width", 2);
    editor->SetValue("Width*2");
    EXPECT_EQ(FFirst.FWidth, 60);
    EXPECT_EQ(FSecond.FWidth, 60);
    EXPECT_THROW(editor->SetValue("Width*$FFFFFFFF"), vcl::Exception);
    EXPECT_EQ(FFirst.FWidth, 60);
    EXPECT_EQ(FSecond.FWidth, 60);
}

TEST_F(ExprEditors, Int64EditorShowsTheWholeValue)
{
    FFirst.FBig = -(int64_t { 1 } << 40) - 3;
    FSecond.FBig = FFirst.FBig;
    auto editor = MakeEditor<TInt64ExpressionProperty>("Big", 2);
    EXPECT_EQ(editor->GetValue(), "-1099511627779");
    EXPECT_TRUE(editor->AllEqual());
    // The two values now differ only above the low 32 bits, so a comparison cut down to 32 bits
    // would wrongly call them equal.
    FSecond.FBig = FFirst.FBig + (int64_t { 1 } << 32);
    EXPECT_FALSE(editor->AllEqual());
}

// The numbers sit at the ends of the 64-bit range, so formatting them through 32 bits would show.
TEST(ExprRangeError, PrintsSixtyFourBitNumbers)
{
    const auto failure = FailureOf(
        [] { RaiseRangeError(std::numeric_limits<int64_t>::min(), -5, std::numeric_limits<int64_t>::max()); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->ClassName, "Exception");
    EXPECT_EQ(
        failure->Message, "Expression result -9223372036854775808 must be in the range [-5, 9223372036854775807]");
}

TEST(ExprRegistration, RegistersTheTenTypes)
{
    // Has to exist before Register is called and stay alive during the lookups; it is kept in an
    // optional so that the test can end it early, at the reset below.
    auto registrations = std::make_optional<dsgn::TRegistrationGroup>();
    Register();
    struct TRow {
        const char* Property;
        const vcl::TClassInfo* Editor;
    };
    const TRow rows[] = {
        { "Width", &TIntegerExpressionProperty::StaticClass() },
        { "ByteValue", &TIntegerExpressionProperty::StaticClass() },
        { "WordValue", &TIntegerExpressionProperty::StaticClass() },
        { "Count", &TIntegerExpressionProperty::StaticClass() },
        { "SmallValue", &TIntegerExpressionProperty::StaticClass() },
        { "ShortValue", &TIntegerExpressionProperty::StaticClass() },
        { "Big", &TInt64ExpressionProperty::StaticClass() },
        { "Scale", &TFloatExpressionProperty::StaticClass() },
        { "Ratio", &TFloatExpressionProperty::StaticClass() },
        { "Precise", &TFloatExpressionProperty::StaticClass() },
    };
    const vcl::TClassInfo& componentClass = TExprTestComponent::StaticClass();
    for (const TRow& row : rows) {
        const dsgn::TPropertyEditorClass editor
            = dsgn::GetEditorClass(vcl::GetPropInfo(componentClass, row.Property), componentClass);
        EXPECT_EQ(editor.Info, row.Editor) << row.Property;
    }
    // Types outside the table keep the stock editors.
    for (const char* other : { "SmallBig", "Letter", "Caption", "Visible", "Data" }) {
        const dsgn::TPropertyEditorClass editor
            = dsgn::GetEditorClass(vcl::GetPropInfo(componentClass, other), componentClass);
        ASSERT_TRUE(editor) << other;
        EXPECT_NE(editor.Info->ClassName().find("Property"), std::string::npos) << other;
        EXPECT_EQ(editor.Info->ClassName().find("Expression"), std::string::npos) << other;
    }
    // Ending the group must undo the registrations, after which Width no longer gets the
    // expression editor.
    registrations.reset();
    const dsgn::TPropertyEditorClass freed
        = dsgn::GetEditorClass(vcl::GetPropInfo(componentClass, "Width"), componentClass);
    EXPECT_NE(freed.Info, &TIntegerExpressionProperty::StaticClass());
}

}
