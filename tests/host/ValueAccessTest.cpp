// Reading the first (or i-th) selected component, writing all of them, and
// what the designer hears of it.

#include "HostTestSupport.h"

#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <limits>

namespace hosttest {
namespace {

using namespace dsgn;
using namespace vcl;

// Checks the typed getters and setters beneath the editors' texts, then what is shown for a mixed
// selection. A getter reads the first component or the one at a given index. A setter compares
// each component with the new value, writes those that differ and reports to the designer once,
// even if a later component throws. AllEqual decides whether GetVisualValue gives a text or
// nothing, and the drawn value cell follows it. The modified count carries on within a test, so
// later expectations build on earlier calls.
class ValueAccessTest : public TTwoComponentTest { };

// Each value is set on the component that is then read, with index 1 standing for FSecond and no
// index for FFirst.
TEST_F(ValueAccessTest, ReadsTheFirstOrTheGivenComponent)
{
    FFirst.FIntProp = 3;
    FSecond.FIntProp = 4;
    FFirst.FInt64Prop = std::numeric_limits<int64_t>::min();
    FSecond.FDoubleProp = 2.5;
    FFirst.FStringProp = "one";
    FSecond.FVariantProp = Variant(int32_t { 9 });
    EXPECT_EQ(Editor("IntProp")->GetOrdValue(), 3);
    EXPECT_EQ(Editor("IntProp")->GetOrdValueAt(1), 4);
    EXPECT_EQ(Editor("Int64Prop")->GetInt64Value(), std::numeric_limits<int64_t>::min());
    // 2.5 is exact in binary, so the Double can be compared with a long double without a
    // tolerance.
    EXPECT_EQ(Editor("DoubleProp")->GetFloatValueAt(1), 2.5L);
    EXPECT_EQ(Editor("StringProp")->GetStrValue(), "one");
    EXPECT_EQ(Editor("VariantProp")->GetVarValueAt(1), Variant(int32_t { 9 }));
    EXPECT_EQ(Editor("Font")->GetObjectValueAt(1), FSecond.FFont.get());

    auto editor = Editor("IntProp");
    EXPECT_EQ(editor->GetComponent(1), &FSecond);
    EXPECT_EQ(editor->GetName(), "IntProp");
    EXPECT_EQ(editor->GetPropType(), TypeInfo_Integer());
    // The selection holds two components, so the valid indexes are 0 and 1 and both neighbours
    // must be refused.
    for (int32_t index : { -1, 2 })
        EXPECT_EQ(ThrownClass([&] { editor->GetOrdValueAt(index); }), "EListError") << index;
    EXPECT_EQ(ThrownClass([&] { editor->GetComponent(2); }), "EListError");
}

// Each kind of Set reaches both components and tells the designer once.
TEST_F(ValueAccessTest, WritesReachEverySelectedComponent)
{
    // Each Write runs twice, so it has to set a fixed value that the components do not hold at the
    // start. The Int64 row uses 2 to the power of 40, which a setter cutting values down to 32
    // bits would lose.
    const struct {
        const char* Property;
        void (*Write)(TPropertyEditor&);
        bool (*Written)(const TTestComponent&);
    } cases[] = {
        { "IntProp", [](TPropertyEditor& e) { e.SetOrdValue(-5); },
            [](const TTestComponent& c) { return c.FIntProp == -5; } },
        { "Int64Prop", [](TPropertyEditor& e) { e.SetInt64Value(int64_t { 1 } << 40); },
            [](const TTestComponent& c) { return c.FInt64Prop == int64_t { 1 } << 40; } },
        { "DoubleProp", [](TPropertyEditor& e) { e.SetFloatValue(0.25L); },
            [](const TTestComponent& c) { return c.FDoubleProp == 0.25; } },
        { "StringProp", [](TPropertyEditor& e) { e.SetStrValue("text"); },
            [](const TTestComponent& c) { return c.FStringProp == "text"; } },
        { "VariantProp", [](TPropertyEditor& e) { e.SetVarValue(Variant("v")); },
            [](const TTestComponent& c) { return c.FVariantProp == Variant("v"); } },
        { "SubFont", [](TPropertyEditor& e) { e.SetObjectValue(nullptr); },
            [](const TTestComponent& c) { return c.FSubFont == nullptr; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Property);
        // The rows share one designer, so each measures its own increase and not a total.
        const int32_t before = FDesigner.ModifiedCount();
        auto editor = Editor(c.Property);
        c.Write(*editor);
        EXPECT_TRUE(c.Written(FFirst));
        EXPECT_TRUE(c.Written(FSecond));
        EXPECT_EQ(FDesigner.ModifiedCount(), before + 1);
        // The same value again writes nothing.
        c.Write(*editor);
        EXPECT_EQ(FDesigner.ModifiedCount(), before + 1);
    }
}

TEST_F(ValueAccessTest, UnchangedComponentsAreNotWritten)
{
    int32_t notified = 0;
    FDesigner.SetOnModified([&] { ++notified; });
    // Sets the field directly, which leaves FLimitedWrites at 0; the counters then show which
    // components the editor wrote to.
    FFirst.FLimited = 5;
    auto editor = Editor("Limited");
    editor->SetOrdValue(5);
    EXPECT_EQ(FFirst.FLimitedWrites, 0);
    EXPECT_EQ(FSecond.FLimitedWrites, 1);
    EXPECT_EQ(FSecond.FLimited, 5);
    // Only one of the two components needed the write, and that one write is enough for a single
    // notification.
    EXPECT_EQ(notified, 1);

    editor->SetOrdValue(5);
    EXPECT_EQ(FFirst.FLimitedWrites + FSecond.FLimitedWrites, 1);
    EXPECT_EQ(notified, 1);
}

// 0.1 read back from a Single is the Single nearest 0.1, and writing 0.1
// again would store that very value.
TEST_F(ValueAccessTest, FloatsCompareInThePropertysType)
{
    FFirst.FSingleProp = 0.1f;
    FSecond.FSingleProp = 0.1f;
    auto editor = Editor("SingleProp");
    // As a long double, 0.1 differs from the stored Single, which is about 0.10000000149. The
    // setter must round the new value to Single before comparing, or it would see a change and
    // report one.
    editor->SetFloatValue(0.1L);
    EXPECT_EQ(FDesigner.ModifiedCount(), 0);
    editor->SetFloatValue(0.2L);
    EXPECT_EQ(FSecond.FSingleProp, 0.2f);
    EXPECT_EQ(FDesigner.ModifiedCount(), 1);
    // 1e39 is beyond the largest Single, about 3.4e38. The error comes before the first component
    // is written, so both the value and the count stay as they were.
    EXPECT_EQ(ThrownClass([&] { editor->SetFloatValue(1e39L); }), "EOverflow");
    EXPECT_EQ(FFirst.FSingleProp, 0.2f);
    EXPECT_EQ(FDesigner.ModifiedCount(), 1);
}

// A write refused by the second component keeps the first one's new value,
// and the designer still hears of that.
TEST_F(ValueAccessTest, AFailedWriteStillReportsTheWritesBeforeIt)
{
    // Only the second component gets the limit of 10, so 50 passes on the first and is refused on
    // the second.
    FSecond.FLimit = 10;
    auto editor = Editor("Limited");
    EXPECT_EQ(ThrownClass([&] { editor->SetOrdValue(50); }), "ERangeError");
    EXPECT_EQ(FFirst.FLimited, 50);
    EXPECT_EQ(FSecond.FLimited, 0);
    EXPECT_EQ(FDesigner.ModifiedCount(), 1);

    // Now the first component refuses 60, so the call ends before anything is written and the
    // designer hears nothing.
    FFirst.FLimit = 10;
    EXPECT_EQ(ThrownClass([&] { editor->SetOrdValue(60); }), "ERangeError");
    EXPECT_EQ(FDesigner.ModifiedCount(), 1);
}

TEST_F(ValueAccessTest, VisualValueNeedsAgreement)
{
    FFirst.FIntProp = 1;
    FSecond.FIntProp = 2;
    auto editor = Editor("IntProp");
    EXPECT_FALSE(editor->AllEqual());
    EXPECT_EQ(editor->GetVisualValue(), "");
    FSecond.FIntProp = 1;
    EXPECT_TRUE(editor->AllEqual());
    EXPECT_EQ(editor->GetVisualValue(), "1");

    // The base editor cannot compare, so several components never agree.
    TPropertyEditor base(&FDesigner, 2);
    base.SetPropEntry(0, &FFirst, GetPropInfo(&FFirst, "IntProp"));
    base.SetPropEntry(1, &FSecond, GetPropInfo(&FSecond, "IntProp"));
    EXPECT_FALSE(base.AllEqual());
    EXPECT_EQ(base.GetVisualValue(), "");
    EXPECT_EQ(base.GetValue(), "(unknown)");
    EXPECT_EQ(base.GetAttributes(), paMultiSelect | paRevertable);
    EXPECT_EQ(base.GetEditLimit(), 255);
    EXPECT_TRUE(base.AutoFill());
    // In the base class SetValue and Edit do nothing: no exception, no write and no report.
    base.SetValue("3");
    base.Edit();
    EXPECT_EQ(FFirst.FIntProp, 1);
    EXPECT_EQ(FDesigner.ModifiedCount(), 0);
}

// Every stock editor that shows a value compares it across the selection,
// so agreeing components show their common value.
TEST_F(ValueAccessTest, EveryValueEditorShowsAnAgreedValue)
{
    // Gives the component the shown value, or another one.
    using TSetUp = void (*)(TTestComponent&, bool shown);
    // The two values of a row must differ in their shown text as well as in storage, and the shown
    // one must match Shown exactly.
    const struct {
        const char* Property;
        TSetUp SetUp;
        const char* Shown;
    } cases[] = {
        { "IntProp", [](TTestComponent& c, bool shown) { c.FIntProp = shown ? 5 : 6; }, "5" },
        { "Int64Prop", [](TTestComponent& c, bool shown) { c.FInt64Prop = shown ? 5 : -5; }, "5" },
        { "DoubleProp", [](TTestComponent& c, bool shown) { c.FDoubleProp = shown ? 0.5 : 0.25; }, "0.5" },
        { "CharProp", [](TTestComponent& c, bool shown) { c.FCharProp = shown ? 'q' : 'r'; }, "q" },
        { "StringProp", [](TTestComponent& c, bool shown) { c.FStringProp = shown ? "same" : "other"; }, "same" },
        { "VariantProp",
            [](TTestComponent& c, bool shown) { c.FVariantProp = Variant(std::string(shown ? "same" : "other")); },
            "same" },
        { "BoolProp", [](TTestComponent& c, bool shown) { c.FBoolProp = shown; }, "True" },
        { "Color", [](TTestComponent& c, bool shown) { c.FColor = shown ? clRed : clBlue; }, "clRed" },
        { "Created", [](TTestComponent& c, bool shown) { c.FCreated = EncodeDate(2000, 2, 29) + (shown ? 0.5 : 0.25); },
            "2000-02-29 12:00:00" },
        { "Align", [](TTestComponent& c, bool shown) { c.FAlign = shown ? TAlign::alClient : TAlign::alTop; },
            "alClient" },
        { "Styles", [](TTestComponent& c, bool shown) { c.FStyles = shown ? FontStyleBit(TFontStyle::fsBold) : 0; },
            "[fsBold]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Property);
        c.SetUp(FFirst, true);
        c.SetUp(FSecond, true);
        auto editor = Editor(c.Property);
        EXPECT_TRUE(editor->AllEqual());
        EXPECT_EQ(editor->GetVisualValue(), c.Shown);
        // Changes only the second component, so GetValue would still return the old text; the
        // empty visual value has to come from the comparison.
        c.SetUp(FSecond, false);
        EXPECT_FALSE(editor->AllEqual());
        EXPECT_EQ(editor->GetVisualValue(), "");
    }

    // No stock row names the date and time editors; they edit TDateTime too.
    FFirst.FCreated = FSecond.FCreated = EncodeDate(2000, 2, 29) + 0.5;
    std::unique_ptr<TPropertyEditor> dateTimeEditors[]
        = { std::make_unique<TDateProperty>(&FDesigner, 2), std::make_unique<TTimeProperty>(&FDesigner, 2) };
    for (const auto& editor : dateTimeEditors) {
        SCOPED_TRACE(editor->ClassName());
        editor->SetPropEntry(0, &FFirst, GetPropInfo(&FFirst, "Created"));
        editor->SetPropEntry(1, &FSecond, GetPropInfo(&FSecond, "Created"));
        EXPECT_TRUE(editor->AllEqual());
        // Compared with GetValue because the two editors show different texts for the same stored
        // date.
        EXPECT_EQ(editor->GetVisualValue(), editor->GetValue());
        // Moves the value by a day and by a quarter of one, from noon to 18:00 on the next day, so
        // the date and the time of day both differ whichever part an editor compares.
        FSecond.FCreated += 1.25;
        EXPECT_FALSE(editor->AllEqual());
        // Restores agreement for the next editor in the loop.
        FSecond.FCreated = FFirst.FCreated;
    }
}

// Counts any pixel that is not pure white as ink and stops at the first one. Callers must draw on
// a white ground; a bitmap without pixels gives false.
bool AnyInk(const TBitmap& bitmap)
{
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y) {
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
            if (bitmap.GetPixel(x, y) != clWhite)
                return true;
        }
    }
    return false;
}

// The cell shows the visual value: text when the components agree, nothing
// when they differ.
TEST_F(ValueAccessTest, DefaultCellDrawsTheVisualValue)
{
    FFirst.FIntProp = 88888;
    FSecond.FIntProp = 88888;
    auto editor = Editor("IntProp");
    // One editor serves both rounds, so it has to read the components again each time it draws.
    for (bool agree : { true, false }) {
        SCOPED_TRACE(agree);
        FSecond.FIntProp = agree ? 88888 : 1;
        TBitmap bitmap;
        bitmap.SetWidth(80);
        bitmap.SetHeight(20);
        // With a white brush and black text, filling the cell leaves no ink and only drawn text
        // does.
        bitmap.Canvas().Brush().SetColor(clWhite);
        bitmap.Canvas().Font().SetColor(clBlack);
        editor->PropDrawValue(bitmap.Canvas(), Rect(0, 0, 80, 20), false);
        EXPECT_EQ(AnyInk(bitmap), agree);
    }
    TBitmap bitmap;
    // The left edge is already the largest int32_t, so any inset added to it leaves the range.
    // That must raise EIntOverflow and not wrap, even though the components differ by now and
    // there is no text to show.
    const int32_t max = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(
        ThrownClass([&] { editor->PropDrawValue(bitmap.Canvas(), Rect(max, 0, max, 20), false); }), "EIntOverflow");
}

// The name cell shows the name whether or not the components agree, and
// only inside its rectangle.
TEST_F(ValueAccessTest, DefaultNameCellDrawsTheName)
{
    // The values differ on purpose: that blanks a value cell but must not blank the name.
    FFirst.FIntProp = 1;
    FSecond.FIntProp = 2;
    auto editor = Editor("IntProp");
    TBitmap bitmap;
    bitmap.SetWidth(80);
    // Twice the height of the cell, which leaves rows 20 to 39 to catch drawing below it.
    bitmap.SetHeight(40);
    bitmap.Canvas().Brush().SetColor(clWhite);
    bitmap.Canvas().Font().SetColor(clBlack);
    editor->PropDrawName(bitmap.Canvas(), Rect(0, 0, 80, 20), false);
    EXPECT_TRUE(AnyInk(bitmap));
    // An ASSERT ends the test at the first stray pixel, where an EXPECT could report up to 1600 of
    // them.
    for (int32_t y = 20; y < 40; ++y) {
        for (int32_t x = 0; x < 80; ++x)
            ASSERT_EQ(bitmap.GetPixel(x, y), clWhite) << x << "," << y;
    }
}

// The constructor refuses a null parent, so code holding a nested editor can count on one having
// been given.
TEST(NestedProperty, NeedsAParent)
{
    EXPECT_EQ(ThrownClass([] { TNestedProperty nested(nullptr); }), "EPropertyError");
}

}
}
