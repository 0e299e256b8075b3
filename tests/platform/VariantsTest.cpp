/*
 * Checks which type a Variant takes from its constructor argument and how it converts to numbers,
 * text and Boolean. Most tests run a table of values through the As functions. Conversions that
 * succeed are checked by their result, and those that fail by the EVariantError message, which
 * names the stored type and the type asked for.
 */
#include "platform/Variants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

using namespace vcl;

namespace {

TEST(VariantsTest, KnowsItsType)
{
    struct Case {
        Variant Value;
        TVarType Type;
    };
    // A long double is stored as varDouble, so there is no separate type for it. A string literal
    // must become varString: by the language's own rules a const char* converts to bool more
    // readily than to std::string.
    const Case cases[] = {
        { Variant(), TVarType::varEmpty },
        { Variant::Null(), TVarType::varNull },
        { Variant(int32_t { 7 }), TVarType::varInteger },
        { Variant(int64_t { 7 }), TVarType::varInt64 },
        { Variant(2.5), TVarType::varDouble },
        { Variant(2.5L), TVarType::varDouble },
        { Variant("text"), TVarType::varString },
        { Variant(std::string("text")), TVarType::varString },
        { Variant(true), TVarType::varBoolean },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Value.VarType(), c.Type) << static_cast<int>(c.Type);
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_FALSE(Variant::Null().IsEmpty());
    EXPECT_EQ(Variant::Null(), Variant::Null());
    // Equality compares the type as well as the value, so the two differ although both convert to
    // 1.
    EXPECT_FALSE(Variant(int32_t { 1 }) == Variant(int64_t { 1 }));
}

// A missing expectation is a conversion that fails; those are checked with
// their messages below.
TEST(VariantsTest, ConvertsToNumbers)
{
    struct Case {
        Variant Value;
        std::optional<long double> Extended;
        std::optional<int64_t> Int64;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while -2.6
    // goes to the nearest, -3. Text must suit the target: "$1F" is read as hexadecimal 31 only for
    // Int64, and "1e3" is expected only as a floating-point number. True counts as -1, not 1.
    const Case cases[] = {
        { Variant(), 0, 0 },
        { Variant(int32_t { -42 }), -42, -42 },
        { Variant(std::numeric_limits<int64_t>::max()), 9223372036854775807.0L, std::numeric_limits<int64_t>::max() },
        { Variant(std::numeric_limits<int64_t>::min()), -9223372036854775808.0L, std::numeric_limits<int64_t>::min() },
        { Variant(2.5), 2.5, 2 },
        { Variant(3.5), 3.5, 4 },
        { Variant(-2.5), -2.5, -2 },
        { Variant(-2.6), -2.6, -3 },
        { Variant(1.25L), 1.25L, 1 },
        { Variant("1.5"), 1.5, std::nullopt },
        { Variant("-12"), -12, -12 },
        { Variant("$1F"), std::nullopt, 31 },
        { Variant("1e3"), 1000, std::nullopt },
        { Variant(true), -1, -1 },
        { Variant(false), 0, 0 },
    };
    for (const Case& c : cases) {
        // Names the case in failure messages. This works because the table holds no Null, for
        // which AsString raises an error.
        const std::string name = c.Value.AsString();
        if (c.Extended) {
            EXPECT_EQ(c.Value.AsExtended(), *c.Extended) << name;
            EXPECT_EQ(VarToExtended(c.Value), *c.Extended) << name;
        }
        if (c.Int64) {
            EXPECT_EQ(c.Value.AsInt64(), *c.Int64) << name;
        }
    }
}

TEST(VariantsTest, ConvertsToIntegerWithinItsRange)
{
    EXPECT_EQ(Variant(int64_t { -2147483648LL }).AsInteger(), std::numeric_limits<int32_t>::min());
    // Rounding comes before the range check: 2147483646.6 becomes 2147483647, which just fits. In
    // the failure table below, 2147483647.5 does not.
    EXPECT_EQ(Variant(2147483646.6).AsInteger(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Variant("77").AsInteger(), 77);
    EXPECT_EQ(Variant(true).AsInteger(), -1);
}

TEST(VariantsTest, ConvertsToTextAndBoolean)
{
    struct Case {
        Variant Value;
        std::string Text;
        bool Boolean;
    };
    // Text is true or false by word, in any case, or by its numeric value. "0.5" is true, so it is
    // not rounded to a whole number first. A Boolean becomes the word True or False, although as a
    // number it is -1 or 0.
    const Case cases[] = {
        { Variant(), "", false },
        { Variant(int32_t { 0 }), "0", false },
        { Variant(int32_t { -5 }), "-5", true },
        { Variant(int64_t { 5000000000LL }), "5000000000", true },
        { Variant(2.5), "2.5", true },
        { Variant(0.0), "0", false },
        { Variant("true"), "true", true },
        { Variant("FALSE"), "FALSE", false },
        { Variant("0.5"), "0.5", true },
        { Variant("0"), "0", false },
        { Variant(true), "True", true },
        { Variant(false), "False", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Value.AsString(), c.Text);
        EXPECT_EQ(c.Value.AsBoolean(), c.Boolean) << c.Text;
    }
}

TEST(VariantsTest, FailuresNameBothTypes)
{
    using Conversion = std::function<void(const Variant&)>;
    // The wrappers drop the result, so conversions with different return types share one signature
    // and fit in one table.
    const Conversion toExtended = [](const Variant& v) { (void)v.AsExtended(); };
    const Conversion toInt64 = [](const Variant& v) { (void)v.AsInt64(); };
    const Conversion toInteger = [](const Variant& v) { (void)v.AsInteger(); };
    const Conversion toString = [](const Variant& v) { (void)v.AsString(); };
    const Conversion toBoolean = [](const Variant& v) { (void)v.AsBoolean(); };
    struct Case {
        Variant Value;
        Conversion Convert;
        std::string Message;
    };
    // Empty text is no number, unlike the empty variant, which converts to 0. The value 1e19 lies
    // beyond the Int64 limit of about 9.22e18. NaN is neither below nor above any bound, so
    // comparing it with the limits alone would not catch it. The message names the type that was
    // asked for: "abc" read by AsInteger reports Integer, not Int64.
    const Case cases[] = {
        { Variant("1e"), toExtended, "Could not convert variant of type (String) into type (Double)" },
        { Variant("Width"), toExtended, "Could not convert variant of type (String) into type (Double)" },
        { Variant(""), toExtended, "Could not convert variant of type (String) into type (Double)" },
        { Variant("$1F"), toExtended, "Could not convert variant of type (String) into type (Double)" },
        { Variant::Null(), toExtended, "Could not convert variant of type (Null) into type (Double)" },
        { Variant("1.5"), toInt64, "Could not convert variant of type (String) into type (Int64)" },
        { Variant("12x"), toInt64, "Could not convert variant of type (String) into type (Int64)" },
        { Variant(1e19), toInt64, "Could not convert variant of type (Double) into type (Int64)" },
        { Variant(-1e19), toInt64, "Could not convert variant of type (Double) into type (Int64)" },
        { Variant(std::numeric_limits<double>::quiet_NaN()), toInt64,
            "Could not convert variant of type (Double) into type (Int64)" },
        { Variant(std::numeric_limits<double>::infinity()), toInt64,
            "Could not convert variant of type (Double) into type (Int64)" },
        { Variant::Null(), toInt64, "Could not convert variant of type (Null) into type (Int64)" },
        { Variant(int64_t { 2147483648LL }), toInteger,
            "Could not convert variant of type (Int64) into type (Integer)" },
        { Variant(2147483647.5), toInteger, "Could not convert variant of type (Double) into type (Integer)" },
        { Variant("abc"), toInteger, "Could not convert variant of type (String) into type (Integer)" },
        { Variant::Null(), toInteger, "Could not convert variant of type (Null) into type (Integer)" },
        { Variant::Null(), toString, "Could not convert variant of type (Null) into type (String)" },
        { Variant("yes"), toBoolean, "Could not convert variant of type (String) into type (Boolean)" },
        { Variant::Null(), toBoolean, "Could not convert variant of type (Null) into type (Boolean)" },
    };
    for (const Case& c : cases) {
        try {
            c.Convert(c.Value);
            // Reports a conversion that should have failed but returned normally.
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const EVariantError& e) {
            EXPECT_EQ(e.Message(), c.Message);
            // The handler would also accept a derived class, so the run-time class name is
            // compared as well.
            EXPECT_STREQ(e.ClassName(), "EVariantError");
        }
    }
}

}
