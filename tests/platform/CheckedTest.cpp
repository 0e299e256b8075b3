/*
 * Checks that the arithmetic and conversions of platform/Checked.h give exact results up to the
 * last value a type can hold and raise an exception one step beyond it. The table tests name an
 * operation as data and send it through Apply, which picks the checked function; result rows
 * compare values, while fault rows choose which exception to expect. The remaining tests call the
 * functions directly, for unsigned types, range checks and message texts.
 */
#include "platform/Checked.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace vcl;

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();
constexpr int64_t Min64 = std::numeric_limits<int64_t>::min();
constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

enum class TOp { Add, Sub, Mul, Div, Mod };

template<typename T>
T Apply(TOp op, T a, T b)
{
    switch (op) {
    case TOp::Add:
        return CheckedAdd(a, b);
    case TOp::Sub:
        return CheckedSub(a, b);
    case TOp::Mul:
        return CheckedMul(a, b);
    case TOp::Div:
        return CheckedDiv(a, b);
    case TOp::Mod:
        return CheckedMod(a, b);
    }
    // Reached by no enumerator, since the switch returns for each of them; it only gives the
    // function a value on every path.
    return T {};
}

template<typename T>
struct TResultCase {
    TOp Op;
    T A, B, Expected;
};

template<typename T>
struct TFaultCase {
    TOp Op;
    T A, B;
    bool DivByZero; // EDivByZero, else EIntOverflow
};

}

TEST(CheckedArithmetic, Int32ResultsAtTheEdges)
{
    // 46340 squared is 2147395600, the largest square below Max32. Division truncates toward zero
    // and the remainder takes the sign of the dividend, so -7 by 2 gives -3 and -1, while 7 mod -2
    // gives 1.
    const TResultCase<int32_t> cases[] = {
        { TOp::Add, Max32 - 1, 1, Max32 },
        { TOp::Add, Min32, Max32, -1 },
        { TOp::Sub, Min32 + 1, 1, Min32 },
        { TOp::Sub, -1, Max32, Min32 },
        { TOp::Mul, 46340, 46340, 2147395600 },
        { TOp::Mul, Min32, 1, Min32 },
        { TOp::Div, -7, 2, -3 },
        { TOp::Div, Min32, 1, Min32 },
        { TOp::Mod, -7, 2, -1 },
        { TOp::Mod, 7, -2, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Apply(c.Op, c.A, c.B), c.Expected) << static_cast<int>(c.Op) << " " << c.A << " " << c.B;
}

TEST(CheckedArithmetic, Int32Faults)
{
    // 46341 squared is 2147488281, which passes Max32 by 4634. Negating Min32 would give
    // 2147483648, one too many. Min32 mod -1 counts as an overflow too, although its mathematical
    // remainder is 0, because C++ leaves that expression undefined.
    const TFaultCase<int32_t> cases[] = {
        { TOp::Add, Max32, 1, false },
        { TOp::Add, Min32, -1, false },
        { TOp::Sub, Min32, 1, false },
        { TOp::Sub, 0, Min32, false },
        { TOp::Mul, 46341, 46341, false },
        { TOp::Mul, Min32, -1, false },
        { TOp::Div, Min32, -1, false },
        { TOp::Mod, Min32, -1, false },
        { TOp::Div, 1, 0, true },
        { TOp::Mod, 1, 0, true },
    };
    for (const auto& c : cases) {
        if (c.DivByZero)
            EXPECT_THROW(Apply(c.Op, c.A, c.B), EDivByZero) << c.A << " " << c.B;
        else
            EXPECT_THROW(Apply(c.Op, c.A, c.B), EIntOverflow) << c.A << " " << c.B;
    }
}

TEST(CheckedArithmetic, Int64FaultsAndResults)
{
    EXPECT_EQ(CheckedAdd<int64_t>(Max64 - 1, 1), Max64);
    // 3037000499 is the largest integer whose square fits in int64_t; the fault table below uses
    // the next one.
    EXPECT_EQ(CheckedMul<int64_t>(3037000499LL, 3037000499LL), 9223372030926249001LL);
    const TFaultCase<int64_t> cases[] = {
        { TOp::Add, Max64, 1, false },
        { TOp::Sub, Min64, 1, false },
        { TOp::Mul, 3037000500LL, 3037000500LL, false },
        { TOp::Div, Min64, -1, false },
        { TOp::Div, Max64, 0, true },
    };
    for (const auto& c : cases) {
        if (c.DivByZero)
            EXPECT_THROW(Apply(c.Op, c.A, c.B), EDivByZero);
        else
            EXPECT_THROW(Apply(c.Op, c.A, c.B), EIntOverflow);
    }
}

TEST(CheckedArithmetic, UnsignedWrapIsAnOverflow)
{
    // Plain C++ would compute these in int and get -1 and 65536, so the faults show that results
    // are held to the range of uint16_t.
    EXPECT_THROW(CheckedSub<uint16_t>(0, 1), EIntOverflow);
    EXPECT_THROW(CheckedAdd<uint16_t>(65535, 1), EIntOverflow);
    EXPECT_EQ(CheckedAdd<uint16_t>(65534, 1), 65535);
}

TEST(CheckedArithmetic, RangeCheckedConversions)
{
    EXPECT_EQ(RangeChecked<uint16_t>(int64_t { 65535 }), 65535);
    EXPECT_THROW(RangeChecked<uint16_t>(int64_t { 65536 }), ERangeError);
    EXPECT_THROW(RangeChecked<uint16_t>(-1), ERangeError);
    EXPECT_EQ(RangeChecked<int32_t>(int64_t { Min32 }), Min32);
    EXPECT_THROW(RangeChecked<int32_t>(int64_t { Max32 } + 1), ERangeError);
    EXPECT_THROW(RangeChecked<uint32_t>(Min64), ERangeError);
    // A cast to int64_t would turn this value into -1, which looks in range; the check has to
    // compare across signedness.
    EXPECT_THROW(RangeChecked<int64_t>(std::numeric_limits<uint64_t>::max()), ERangeError);
}

TEST(CheckedArithmetic, RangeCheckedBounds)
{
    struct TCase {
        int64_t Value;
        bool Inside;
    };
    // Both bounds, 0 and 6, belong to the range.
    const TCase cases[] = { { -1, false }, { 0, true }, { 6, true }, { 7, false } };
    for (const auto& c : cases) {
        if (c.Inside)
            EXPECT_EQ(RangeChecked<int64_t>(c.Value, 0, 6), c.Value);
        else
            EXPECT_THROW(RangeChecked<int64_t>(c.Value, 0, 6), ERangeError) << c.Value;
    }
}

TEST(CheckedArithmetic, FaultsCarryTheirMessages)
{
    try {
        CheckedAdd(Max32, 1);
        FAIL() << "no overflow raised";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "EIntOverflow");
        EXPECT_EQ(e.Message(), "Integer overflow");
    }
    try {
        RangeChecked<uint8_t>(300);
        FAIL() << "no range error raised";
    } catch (const EIntError& e) {
        // Catching the base type also checks that ERangeError derives from EIntError.
        EXPECT_STREQ(e.ClassName(), "ERangeError");
        EXPECT_EQ(e.Message(), "Range check error");
    }
}
