/*
 * Checks the conversions between numbers and text, string helpers, UTF-8 coding and the exception
 * classes against tables of inputs and exact results. Failures are compared as text too: a helper
 * runs an action and turns what it raises into class name and message. Two tests touch state
 * beyond their own variables and depend on order: the locale fixture switches the numeric locale
 * of the process and restores it afterwards, and the last-error tests set or provoke an error code
 * just before reading it.
 */
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <unistd.h>

using namespace vcl;

namespace {

constexpr int64_t Min64 = std::numeric_limits<int64_t>::min();
constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

// Catching by reference keeps the thrown object's own class, so ClassName gives the derived name.
// Exceptions outside the Exception hierarchy pass through and fail the test. The closing text
// makes a missing exception show up as a readable mismatch.
template<typename F>
std::string MessageOf(F&& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "(nothing raised)";
}

}

// ---- Format ---------------------------------------------------------------

struct TFormatCase {
    const char* Pattern;
    // The list does not own its elements. They live as long as the table that is initialised in
    // place with them, so a case must not be copied out to outlive that table.
    std::initializer_list<TVarRec> Args;
    const char* Expected;
};

// Precision pads the digits before width pads the whole: -5 with "%6.3d" becomes "-005", then gets
// two blanks in front. Hexadecimal and unsigned output use the full 64 bits, so -1 prints sixteen
// F digits. An explicit index also moves the running one: after "%1:s", a plain "%s" takes
// argument 2. A "*" consumes an argument before the value does, so { 5, 42 } means width 5, value
// 42.
TEST(Format, Conversions)
{
    // "%f" defaults to two decimals, and a value that rounds to zero loses its sign, as -0.001
    // does. The tie 0.125, exact in binary, rounds to the even digit and gives "0.12". For "%e"
    // the precision counts significant digits, not decimals, so 12345 with 3 gives 1.23. At 1e20,
    // "%f" changes to scientific form.
    const TFormatCase cases[] = {
        { "%d", { 42 }, "42" },
        { "[%5d]", { 42 }, "[   42]" },
        { "[%-5d]", { 42 }, "[42   ]" },
        { "%.3d", { 5 }, "005" },
        { "%.3d", { -5 }, "-005" },
        { "[%6.3d]", { -5 }, "[  -005]" },
        { "%d", { Min64 }, "-9223372036854775808" },
        { "%d", { Max64 }, "9223372036854775807" },
        { "%u", { 4000000000U }, "4000000000" },
        { "%u", { -1 }, "18446744073709551615" },
        { "%x", { 255 }, "FF" },
        { "$%2.2x", { 10 }, "$0A" },
        { "%x", { -1 }, "FFFFFFFFFFFFFFFF" },
        { "[%8x]", { 0xABCDEF }, "[  ABCDEF]" },
        { "%X", { 0xBEEF }, "BEEF" },
        { "%s and %s", { "a", "b" }, "a and b" },
        { "%1:s %0:s", { "a", "b" }, "b a" },
        { "%1:s %s", { "a", "b", "c" }, "b c" },
        { "[%1:-4s]", { "a", "b" }, "[b   ]" },
        { "%.2s", { "abcdef" }, "ab" },
        { "[%-4s]", { "ab" }, "[ab  ]" },
        { "%s", { 'c' }, "c" },
        { "[%*d]", { 5, 42 }, "[   42]" },
        { "%.*f", { 1, 2.26 }, "2.3" },
        { "%.2f", { 0.125 }, "0.12" },
        { "100%%", {}, "100%" },
        { "%d%%", { 50 }, "50%" },
        { "%f", { 1.5 }, "1.50" },
        { "%.3f", { 2.0 / 3 }, "0.667" },
        { "%.0f", { 1234.7 }, "1235" },
        { "%f", { -0.001 }, "0.00" },
        { "%f", { 1e20 }, "1E20" },
        { "%e", { 1.5 }, "1.50000000000000E+000" },
        { "%.3e", { 12345.0 }, "1.23E+004" },
        { "%.3e", { -0.00012345 }, "-1.23E-004" },
        { "%g", { 0.1 }, "0.1" },
        { "%g", { 1e20 }, "1E20" },
        { "%.3g", { 1234.0 }, "1.23E3" },
        { "%n", { 1234567.891 }, "1,234,567.89" },
        { "%.0n", { -999.0 }, "-999" },
        { "%m", { -1234.5 }, "-$1,234.50" },
        { "%m", { 12.0 }, "$12.00" },
        { "%g", { std::numeric_limits<double>::quiet_NaN() }, "NAN" },
        { "%f", { -std::numeric_limits<double>::infinity() }, "-INF" },
        { "no arguments", {}, "no arguments" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.Pattern, c.Args), c.Expected) << c.Pattern;
}

TEST(Format, MismatchesAndMissingArguments)
{
    struct TCase {
        const char* Pattern;
        std::initializer_list<TVarRec> Args;
        // Selects which of the two messages is expected: no argument left, or a conversion that is
        // malformed or does not fit its argument.
        bool Missing;
    };
    // Argument kinds are not converted: an integer is refused for "%f" and for "%s", and the width
    // for "*" has to be an integer. "%d %d" with one argument fails at its second conversion, and
    // "%3:d" points past a list of two.
    const TCase cases[] = {
        { "%d", { "x" }, false },
        { "%x", { 1.5 }, false },
        { "%s", { 1 }, false },
        { "%f", { 1 }, false },
        { "%q", { 1 }, false },
        { "abc %", { 1 }, false },
        { "%5", { 1 }, false },
        { "%99999999d", { 1 }, false },
        { "%*d", { "x", 1 }, false },
        { "%d", {}, true },
        { "%d %d", { 1 }, true },
        { "%3:d", { 1, 2 }, true },
    };
    for (const auto& c : cases) {
        const std::string expected = c.Missing
            ? std::string("EConvertError: No argument for format '") + c.Pattern + "'"
            : std::string("EConvertError: Format '") + c.Pattern + "' invalid or incompatible with argument";
        EXPECT_EQ(MessageOf([&] { Format(c.Pattern, c.Args); }), expected);
    }
}

// ---- Integers -------------------------------------------------------------

TEST(IntegerText, IntToStrAndIntToHex)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-17), "-17");
    EXPECT_EQ(IntToStr(Min64), "-9223372036854775808");
    struct TCase {
        int64_t Value;
        int32_t Digits;
        const char* Expected;
    };
    // The digit count is a minimum, so 0x1234 keeps four digits when two are asked for. Zero and
    // negative counts add no padding, yet the value 0 still prints one digit.
    const TCase cases[] = {
        { 255, 4, "00FF" },
        { 0x1234, 2, "1234" },
        { 0, 0, "0" },
        { -1, 2, "FFFFFFFFFFFFFFFF" },
        { Min64, 1, "8000000000000000" },
        { 0xABC, -3, "ABC" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToHex(c.Value, c.Digits), c.Expected) << c.Value;
}

TEST(IntegerText, StrToIntAccepts)
{
    struct TCase {
        const char* Text;
        int32_t Expected;
    };
    // Hexadecimal text fills the 32 bits directly, so "$FFFFFFFF" is -1, while a minus sign before
    // the "$" negates: "-$10" is -16. Leading zeros do not count towards the eight digits.
    const TCase cases[] = {
        { "42", 42 },
        { "  -17  ", -17 },
        { "+5", 5 },
        { "\t12\n", 12 },
        { "007", 7 },
        { "$FF", 255 },
        { "$ff", 255 },
        { "$FFFFFFFF", -1 },
        { "$80000000", std::numeric_limits<int32_t>::min() },
        { "$7FFFFFFF", std::numeric_limits<int32_t>::max() },
        { "$000000001", 1 },
        { "-$10", -16 },
        { "2147483647", 2147483647 },
        { "-2147483648", std::numeric_limits<int32_t>::min() },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.Text), c.Expected) << c.Text;
        // In 64 bits, the same hexadecimal text has room to stay positive: "$FFFFFFFF" is
        // 4294967295. Going through uint32_t turns the 32-bit expectation into that value without
        // extending the sign. "-$10" begins with "-", so it keeps its expectation of -16.
        EXPECT_EQ(
            StrToInt64(c.Text), c.Text[0] == '$' ? static_cast<int64_t>(static_cast<uint32_t>(c.Expected)) : c.Expected)
            << c.Text;
    }
}

TEST(IntegerText, StrToIntRejectsWithTheText)
{
    // The limits are missed by one on both sides, and "$100000000" needs 33 bits. The sign has to
    // come before the "$" and touch the number. "-$80000000" is refused although "-2147483648" is
    // accepted as decimal.
    const char* texts[] = { "", " ", "abc", "1 2", "2147483648", "-2147483649", "$", "$100000000", "0x10", "1.5", "--1",
        "+-1", "$G", "- 1", "$-1", "12a", "-$80000000" };
    for (const char* text : texts) {
        // The message quotes the input as given, blanks included, not a trimmed copy.
        EXPECT_EQ(MessageOf([&] { StrToInt(text); }),
            std::string("EConvertError: '") + text + "' is not a valid integer value");
        // A value that no conversion here could produce by accident shows that a failed try leaves
        // the variable alone.
        int32_t value = 99;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
        EXPECT_EQ(value, 99) << text;
        EXPECT_EQ(StrToIntDef(text, -7), -7) << text;
    }
}

TEST(IntegerText, StrToInt64Range)
{
    struct TCase {
        const char* Text;
        int64_t Expected;
    };
    // Sixteen hexadecimal digits fill the 64 bits, so the top bit makes the result negative. A
    // seventeenth digit is accepted if it is a leading zero.
    const TCase cases[] = {
        { "9223372036854775807", Max64 },
        { "-9223372036854775808", Min64 },
        { "$FFFFFFFFFFFFFFFF", -1 },
        { "$8000000000000000", Min64 },
        { "$00000000000000001", 1 },
        { "2147483648", 2147483648LL },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt64(c.Text), c.Expected) << c.Text;
    // The decimal texts begin one step beyond each limit, and "$10000000000000000" needs 65 bits.
    // The last one exceeds even the unsigned 64-bit range, so it catches an accumulator that wraps
    // before it is checked.
    for (const char* text : { "9223372036854775808", "-9223372036854775809", "$10000000000000000", "-$8000000000000000",
             "99999999999999999999" }) {
        int64_t value = 5;
        EXPECT_FALSE(TryStrToInt64(text, value)) << text;
        EXPECT_EQ(value, 5);
        EXPECT_THROW(StrToInt64(text), EConvertError) << text;
    }
}

// ---- Floating point -------------------------------------------------------

TEST(FloatText, StrToFloatAccepts)
{
    struct TCase {
        const char* Text;
        // The L suffix on the literals matters: without it, 0.1 would be rounded to double first
        // and differ from the parsed value.
        long double Expected;
    };
    // Digits may be missing on one side of the point, and blanks around the number are ignored. A
    // value too small for the type, such as "1e-5000", becomes 0 without an error, and a zero
    // mantissa stays 0 whatever its exponent.
    const TCase cases[] = {
        { "1.5", 1.5L },
        { "  -2.25  ", -2.25L },
        { "+3", 3.0L },
        { "1.", 1.0L },
        { "1.e5", 1e5L },
        { ".5", 0.5L },
        { "1E3", 1000.0L },
        { "1e-3", 1e-3L },
        { "1e+3", 1000.0L },
        { "0.1", 0.1L },
        { "123456789012345678901234567890", 123456789012345678901234567890.0L },
        { "45327.5", 45327.5L },
        { "1e-5000", 0.0L },
        // Up to 19 digits with a power of ten up to 27 are read in one
        // rounding; beyond either the full conversion reads them. Both
        // round as the compiler rounds the literal.
        { "1234567890123456789", 1234567890123456789.0L },
        { "12345678901234567891", 12345678901234567891.0L },
        { "0.000000000000000000000000001", 1e-27L },
        { "1e-28", 1e-28L },
        { "123.456e-20", 123.456e-20L },
        { "9999999999999999999e27", 9999999999999999999e27L },
        { "9999999999999999999e28", 9999999999999999999e28L },
        { "0000000000000000000000000001.5", 1.5L },
        { "3.14159265358979323846", 3.14159265358979323846L },
        { "0e99999", 0.0L },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloat(c.Text), c.Expected) << c.Text;
    // Correct rounding to the 80-bit type, not to double.
    EXPECT_NE(StrToFloat("0.1"), static_cast<long double>(0.1));
    // This lies below the smallest normal 80-bit value but above the smallest subnormal one, so it
    // must not be flushed to zero.
    EXPECT_GT(StrToFloat("1e-4940"), 0.0L);
    // Comparing with 0 would not reveal the sign, since -0 equals 0.
    EXPECT_TRUE(std::signbit(StrToFloat("-0")));
}

TEST(FloatText, StrToFloatRejectsWithTheText)
{
    // An exponent needs digits, a mantissa needs at least one, and the "$" form is for integers.
    // Overflow is an error, unlike underflow: "1e5000" raises where "1e-5000" gives 0. The words
    // for infinity and not-a-number are refused, although formatting can print INF and NAN.
    const char* texts[] = { "1e", "2e", "1e+", "$", ".", "", "  ", "abc", "1,5", "inf", "nan", "0x10", "1.5.2", "- 1",
        "e5", "1e5.5", "1e5000", "$10", "1 e5", "+", "-.", ".e1" };
    for (const char* text : texts) {
        EXPECT_EQ(MessageOf([&] { StrToFloat(text); }),
            std::string("EConvertError: '") + text + "' is not a valid floating point value");
        long double value = 4;
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 4);
    }
}

TEST(FloatText, FloatToStrUsesFifteenDigits)
{
    struct TCase {
        long double Value;
        const char* Expected;
    };
    // Rounding to 15 significant digits hides the double error in 0.1 + 0.2, which gives "0.3". It
    // comes before the choice of form: 999999999999999.9 rounds up to 1E15 and then needs
    // scientific form, while 123456789012345 still fits. On the small side, the change falls
    // between 1e-5 and 1e-6.
    const TCase cases[] = {
        { 0.1L, "0.1" },
        { 0.1 + 0.2, "0.3" },
        { 1500, "1500" },
        { -2.5L, "-2.5" },
        { 0, "0" },
        { -0.0L, "0" },
        { 1e15L, "1E15" },
        { 123456789012345.0L, "123456789012345" },
        { 999999999999999.9L, "1E15" },
        { 1e-5L, "0.00001" },
        { 1e-6L, "1E-6" },
        { 1.0L / 3, "0.333333333333333" },
        { 2.0L / 3, "0.666666666666667" },
        { 1.5e300L, "1.5E300" },
        { -1.25e-20L, "-1.25E-20" },
        { std::numeric_limits<long double>::infinity(), "INF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.Value), c.Expected) << static_cast<double>(c.Value);
}

TEST(FloatText, FloatToStrFFormats)
{
    struct TCase {
        long double Value;
        TFloatFormat Format;
        // Their meaning depends on the format. For ffExponent, Precision counts significant digits
        // and Digits is the least number of exponent digits; for the fixed, number and currency
        // formats, Digits counts decimals.
        int32_t Precision, Digits;
        const char* Expected;
    };
    using enum TFloatFormat;
    // With ffFixed, 1e20 has more integer digits than the precision of 15 and falls back to
    // scientific form. The tie 2.5 rounds to the even "2". With ffGeneral, 123456 at precision 3
    // becomes 1.23E5, Digits 2 pads the exponent in "1E-07", and 99.99 rounds up to "100".
    const TCase cases[] = {
        { 1.5L, ffExponent, 4, 2, "1.500E+00" },
        { -1.5e-10L, ffExponent, 2, 0, "-1.5E-10" },
        { 1234.5678L, ffFixed, 15, 2, "1234.57" },
        { 0.6L, ffFixed, 15, 0, "1" },
        { 2.5L, ffFixed, 15, 0, "2" },
        { 1e20L, ffFixed, 15, 2, "1E20" },
        { 1234567.5L, ffNumber, 15, 1, "1,234,567.5" },
        { 123, ffNumber, 15, 2, "123.00" },
        { -1234, ffNumber, 15, 0, "-1,234" },
        { 1234.5L, ffCurrency, 15, 2, "$1,234.50" },
        { 123456, ffGeneral, 3, 0, "1.23E5" },
        { 1e-7L, ffGeneral, 15, 2, "1E-07" },
        { 99.99L, ffGeneral, 3, 0, "100" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), c.Expected)
            << static_cast<double>(c.Value) << " format " << static_cast<int>(c.Format);
}

TEST(FloatText, ShortestTextForDoubleAndFloat)
{
    struct TCase {
        double Value;
        const char* Expected;
    };
    // The text has as many digits as it takes to tell the double from its neighbours: 16 for 1/3
    // and 17 for 0.1 + 0.2, where FloatToStr would stop at 15.
    const TCase cases[] = {
        { 0.1, "0.1" },
        { 1500, "1500" },
        { 2.5, "2.5" },
        { 45327.5, "45327.5" },
        { 1.5e20, "1.5E20" },
        { 1e-7, "1E-7" },
        { 1e15, "1E15" },
        { 1e-5, "0.00001" },
        { 123456789012345.0, "123456789012345" },
        { 1.0 / 3, "0.3333333333333333" },
        { 0.1 + 0.2, "0.30000000000000004" },
        { -1e-300, "-1E-300" },
        { 5e-324, "5E-324" },
        { 0, "0" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToShortestStr(c.Value), c.Expected) << c.Value;
        // StrToFloat returns long double, so the result is narrowed before comparing. The round
        // trip has to restore the same double.
        EXPECT_EQ(static_cast<double>(StrToFloat(FloatToShortestStr(c.Value))), c.Value) << c.Value;
    }
    // The float overload has to judge by float precision. Widened to double first, 0.1F would
    // print its rounding error, as 0.10000000149011612.
    EXPECT_EQ(FloatToShortestStr(0.1F), "0.1");
    EXPECT_EQ(FloatToShortestStr(static_cast<float>(1.0 / 3)), "0.33333334");
    EXPECT_EQ(FloatToShortestStr(3.4e38F), "3.4E38");
    EXPECT_EQ(FloatToShortestStr(0.1L), "0.1");
    EXPECT_EQ(StrToFloat(FloatToShortestStr(1.0L / 3)), 1.0L / 3);
}

// The decimal mark stays "." under a locale whose mark is ",". The locale
// comes from the system, or is compiled into a scratch folder when the
// system has none.
class DecimalCommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because a later setlocale call may overwrite the text it returned.
        FSaved = std::setlocale(LC_NUMERIC, nullptr);
        // A null result means the system lacks the locale. Only then is one built, and the test is
        // skipped if that fails too.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && !BuildLocale())
            GTEST_SKIP() << "no locale with a decimal comma available";
        // Guards the premise: if the mark were still a dot, the test would pass without proving
        // anything.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }

    void TearDown() override
    {
        // Runs after a skipped SetUp as well, so a build that failed halfway is also cleaned up.
        // The old locale is restored before the folder goes.
        std::setlocale(LC_NUMERIC, FSaved.c_str());
        if (!FFolder.empty()) {
            unsetenv("LOCPATH");
            std::error_code ignored;
            std::filesystem::remove_all(FFolder, ignored);
        }
    }

private:
    std::string FSaved;
    // Stays empty while the system's own locale is in use, which tells TearDown that there is
    // nothing to remove.
    std::filesystem::path FFolder;

    bool BuildLocale()
    {
        FFolder = std::filesystem::temp_directory_path() / ("vcl-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(FFolder);
        const std::string command
            = "localedef -i de_DE -f UTF-8 '" + (FFolder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef can return a failure status for mere warnings and still write the locale, so
        // the build counts as failed only if the output is absent too.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(FFolder / "de_DE.UTF-8"))
            return false;
        // Has to be set before setlocale, since the C library looks in this folder while loading
        // the locale.
        setenv("LOCPATH", FFolder.c_str(), 1);
        return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
};

TEST_F(DecimalCommaLocale, NumbersKeepTheDot)
{
    EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    EXPECT_EQ(StrToFloat(" 2.5e3 "), 2500.0L);
    // The comma is refused even where the locale uses it as decimal mark, and below it still
    // serves as the thousands separator.
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
    EXPECT_EQ(FloatToStr(1.5L), "1.5");
    EXPECT_EQ(FloatToStrF(1234.5L, TFloatFormat::ffNumber, 15, 2), "1,234.50");
    EXPECT_EQ(FloatToShortestStr(2.5), "2.5");
    EXPECT_EQ(Format("%f %e %g", { 1.5, 2.5, 0.25 }), "1.50 2.50000000000000E+000 0.25");
}

// ---- Text -----------------------------------------------------------------

TEST(Text, Comparisons)
{
    struct TCase {
        const char* A;
        const char* B;
        int TextSign, StrSign;
    };
    // The "_" row shows which way case is folded. Its code 0x5F lies between "A" and "a", so it
    // sorts after the letter in upper case and before it in lower case; a result of 1 means that
    // CompareText folds to upper case. The 0xE9 rows require bytes to compare as unsigned and
    // letters outside ASCII to stay unfolded.
    const TCase cases[] = {
        { "abc", "ABC", 0, 1 },
        { "abc", "abd", -1, -1 },
        { "a", "ab", -1, -1 },
        { "b", "A", 1, 1 },
        { "_", "a", 1, -1 },
        { "\xE9", "a", 1, 1 },
        { "\xE9", "\xC9", 1, 1 },
        { "", "", 0, 0 },
    };
    // Reduces the result to -1, 0 or 1, so the tests do not depend on its size.
    auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(CompareText(c.A, c.B)), c.TextSign) << c.A << " " << c.B;
        // Swapping the operands has to flip the sign, as sorting with this comparison requires.
        EXPECT_EQ(sign(CompareText(c.B, c.A)), -c.TextSign) << c.A << " " << c.B;
        EXPECT_EQ(sign(CompareStr(c.A, c.B)), c.StrSign) << c.A << " " << c.B;
        EXPECT_EQ(SameText(c.A, c.B), c.TextSign == 0) << c.A << " " << c.B;
    }
}

TEST(Text, CaseTrimAndQuotes)
{
    // Case changes apply to ASCII letters alone. The byte 0xE9 stays as it is, since changing
    // single bytes could break a UTF-8 sequence.
    EXPECT_EQ(UpperCase("abc\xE9z09"), "ABC\xE9Z09");
    EXPECT_EQ(LowerCase("ABC\xC9Z09"), "abc\xC9z09");
    EXPECT_EQ(Trim(" \t a b \n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
}

// Single-byte texts are UTF-8: every code point decodes from its sequence
// and encodes back to it; a byte that starts no sequence is its own code.
TEST(Text, CodePointsOfUtf8)
{
    struct TCase {
        std::string Text;
        std::u32string Codes;
    };
    // When a sequence is invalid, decoding falls back byte by byte instead of dropping it:
    // "\xC0\x80" yields two codes, U+00C0 and U+0080.
    const TCase cases[] = {
        { "A\x7F", U"A\x7F" }, { "\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80", U"\u00FC\u20AC\u4E2D\U0001F600" },
        { "\xFC", U"\u00FC" }, // not UTF-8: as Latin-1 reads it
        { "\xC3", U"\u00C3" }, // a sequence cut short
        { "\xC0\x80", U"\u00C0\u0080" }, // an overlong form
        { "\xED\xA0\x80", U"\u00ED\u00A0\u0080" }, // a surrogate
        { "\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080" }, // beyond U+10FFFF
    };
    for (const TCase& c : cases) {
        std::u32string codes;
        // NextCodePoint moves the index forward itself, by the length of what it decoded, so the
        // loop has no step of its own.
        for (size_t at = 0; at < c.Text.size();)
            codes += NextCodePoint(c.Text, at);
        EXPECT_EQ(codes, c.Codes) << c.Text;
    }
    // These are the first and last codes of the one- to four-byte forms, where a wrong comparison
    // would pick the wrong length. The index must end at the text's size, which shows that the
    // whole sequence was consumed.
    for (const char32_t code : { U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFF', U'\x10000', U'\x10FFFF' }) {
        std::string text;
        AppendCodePoint(text, code);
        size_t at = 0;
        EXPECT_EQ(NextCodePoint(text, at), code);
        EXPECT_EQ(at, text.size());
    }
    // A surrogate has no valid UTF-8 form, so the replacement character U+FFFD is written in its
    // place.
    std::string surrogate;
    AppendCodePoint(surrogate, 0xD800);
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

TEST(Text, MessageExcerptKeepsAShortPrefixAndNeverCutsACharacter)
{
    const std::string forty(40, 'a');
    struct TCase {
        std::string Text;
        std::string Excerpt;
    };
    // The limit is 40 bytes plus three dots. A text of 43 bytes is therefore kept whole, and one
    // of 44 is the first to be cut.
    const TCase cases[] = {
        { "", "" },
        { "short", "short" },
        { forty + "bcd", forty + "bcd" }, // "..." would be no shorter
        { forty + "bcde", forty + "..." },
        { std::string(10'000'000, '1'), std::string(40, '1') + "..." },
        // The euro sign's three bytes straddle the limit: it goes whole.
        { std::string(39, 'a') + "\xE2\x82\xAC" + forty, std::string(39, 'a') + "..." },
    };
    // The failure note is shortened separately, so a mismatch on the ten-million-byte case does
    // not flood the log.
    for (const TCase& c : cases)
        EXPECT_EQ(MessageExcerpt(c.Text), c.Excerpt) << c.Text.substr(0, 50);
}

// ---- Exceptions -----------------------------------------------------------

TEST(Exceptions, AssertionCarriesFileAndLine)
{
    try {
        // The message is built from the text, the file name as passed and the line number; the
        // last two can also be read separately. An empty text is replaced by "Assertion failed".
        Assert("push back twice", "ExprProperty", 812);
        FAIL() << "Assert returned";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "push back twice (ExprProperty, line 812)");
        EXPECT_EQ(e.FileName(), "ExprProperty");
        EXPECT_EQ(e.LineNumber(), 812);
        EXPECT_STREQ(e.ClassName(), "EAssertionFailed");
    }
    EXPECT_EQ(MessageOf([] { Assert("", "a.cpp", 3); }), "EAssertionFailed: Assertion failed (a.cpp, line 3)");
}

TEST(Exceptions, SystemErrors)
{
    EXPECT_EQ(SysErrorMessage(ENOENT), "No such file or directory");
    EXPECT_EQ(SysErrorMessage(99999), "Unknown error 99999");
    // The code is unsigned, so the highest value must not be printed as -1.
    EXPECT_EQ(SysErrorMessage(0xFFFFFFFFU), "Unknown error 4294967295");
    const EOSError error(ENOENT);
    EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(error.Message(), "System error, code " + std::to_string(ENOENT) + ": No such file or directory");
    EXPECT_STREQ(error.ClassName(), "EOSError");
}

TEST(Exceptions, LastErrorComesFromTheFailedCall)
{
    // A real failing call leaves ENOENT behind. Nothing that could change the error code may come
    // between it and the raise.
    ASSERT_EQ(open("/nonexistent-folder/none", O_RDONLY), -1);
    try {
        RaiseLastOSError();
        FAIL() << "nothing raised";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<uint32_t>(ENOENT));
    }
    SetLastError(EACCES);
    EXPECT_EQ(GetLastError(), static_cast<uint32_t>(EACCES));
    EXPECT_THROW(RaiseLastWin32Error(), EOSError);
    // With no error recorded, the exception carries a general sentence instead of a code and its
    // system text.
    SetLastError(0);
    EXPECT_EQ(MessageOf([] { RaiseLastOSError(); }), "EOSError: A call to a system function failed");
}

TEST(Exceptions, LastErrorIsPerThread)
{
    SetLastError(EINVAL);
    // Starts at 1, so the 0 expected later can only have been written by the thread.
    uint32_t seenInThread = 1;
    std::thread worker([&] {
        seenInThread = GetLastError();
        SetLastError(EPERM);
    });
    // Joining first makes it valid to read seenInThread here. It also ensures that the worker has
    // already set EPERM, so finding EINVAL afterwards shows the two threads do not share the code.
    worker.join();
    EXPECT_EQ(seenInThread, 0U);
    EXPECT_EQ(GetLastError(), static_cast<uint32_t>(EINVAL));
}

TEST(Exceptions, ClassNamesAndDefaultMessages)
{
    struct TCase {
        std::function<void()> Raise;
        const char* Expected;
    };
    // Constructed without a text, each class supplies its own default message. EListError appears
    // with and without one, to show that a given text replaces the default.
    const TCase cases[] = {
        { [] { throw EConvertError(); }, "EConvertError: Invalid conversion" },
        { [] { throw EZeroDivide(); }, "EZeroDivide: Floating point division by zero" },
        { [] { throw EVariantError(); }, "EVariantError: Invalid variant type conversion" },
        { [] { throw EListError("List index out of bounds (5)"); }, "EListError: List index out of bounds (5)" },
        { [] { throw ERangeError(); }, "ERangeError: Range check error" },
        { [] { throw EIntOverflow(); }, "EIntOverflow: Integer overflow" },
        { [] { throw EDivByZero(); }, "EDivByZero: Division by zero" },
        { [] { throw EOverflow(); }, "EOverflow: Floating point overflow" },
        { [] { throw EInvalidOp(); }, "EInvalidOp: Invalid floating point operation" },
        { [] { throw EAbstractError(); }, "EAbstractError: Abstract Error" },
        { [] { throw EInvalidCast(); }, "EInvalidCast: Invalid class typecast" },
        { [] { throw EListError(); }, "EListError: List index out of bounds" },
        { [] { throw EStackOverflow(); }, "EStackOverflow: Stack overflow" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(c.Raise), c.Expected);
}
