// The date/time editors with "Now" and their element rows.

#include "units/DateTimeProp.h"

#include "SubpropertyTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DateTimeProp;
using enum TDateTimeElementKind;
using subproptest::MakeEditor;
using subproptest::TSubpropertySample;

// The order is date first, then time, so an initialiser reads like a timestamp. The fields are 16
// bits wide because Decode passes them to the library as output parameters.
struct TParts {
    uint16_t Year, Month, Day, Hours, Minutes, Seconds, MilliSeconds;
};

// The halves are composed, not added, because before 30 December 1899 the day number is negative
// while the fraction still counts from midnight. For 1899-12-29 18:30 the parts are -1 and about
// 0.77, and the composed value is about -1.77. A plain sum would give -0.23, which reads as 05:30
// on the next day.
vcl::TDateTime Encode(const TParts& p)
{
    return vcl::ComposeDateTime(
        vcl::EncodeDate(p.Year, p.Month, p.Day), vcl::EncodeTime(p.Hours, p.Minutes, p.Seconds, p.MilliSeconds));
}

TParts Decode(vcl::TDateTime value)
{
    TParts p {};
    vcl::DecodeDate(value, p.Year, p.Month, p.Day);
    vcl::DecodeTime(value, p.Hours, p.Minutes, p.Seconds, p.MilliSeconds);
    return p;
}

// Fixed widths make equal parts give equal texts; Known becomes "2021-03-14 15:09:26.535". A
// failed comparison then prints two readable timestamps.
std::string Show(const TParts& p)
{
    return vcl::Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d",
        { p.Year, p.Month, p.Day, p.Hours, p.Minutes, p.Seconds, p.MilliSeconds });
}

// Decoding first limits comparisons to whole milliseconds, so tiny rounding differences in the
// floating-point value do not count.
std::string Show(vcl::TDateTime value)
{
    return Show(Decode(value));
}

// All seven numbers differ, so a value read from or written to the wrong element shows up. Day 14
// exists in every month, which lets the tests change the month freely.
constexpr TParts Known { 2021, 3, 14, 15, 9, 26, 535 };

class DateTimePropTest : public testing::Test {
protected:
    DateTimePropTest()
    {
        FFirst.FCreated = Encode(Known);
        FSecond.FCreated = Encode(Known);
    }

    // The order matters: a write through an element row takes the other elements from the first
    // component.
    std::vector<TSubpropertySample*> Selection(bool both)
    {
        std::vector<TSubpropertySample*> selection { &FFirst };
        if (both)
            selection.push_back(&FSecond);
        return selection;
    }

    // The full editor on Created and the element row of `kind`.
    std::unique_ptr<TDateTimeSubproperty> Editor(bool both = false)
    {
        return MakeEditor<TDateTimeSubproperty>(FDesigner, Selection(both), "Created");
    }

    // The month has a class of its own, as it shows, lists and accepts names. The other six
    // elements share one class and are told apart by the kind alone. The caption given here has no
    // part in choosing the element.
    std::unique_ptr<TDateTimeElementProperty> Element(dsgn::TPropertyEditor& parent, TDateTimeElementKind kind)
    {
        if (kind == dtMonth)
            return std::make_unique<TMonthProperty>(&parent, kind, "Month");
        return std::make_unique<TDateTimeElementProperty>(&parent, kind, "Element");
    }

    dsgn::TFormDesigner FDesigner;
    TSubpropertySample FFirst;
    TSubpropertySample FSecond;
};

TEST_F(DateTimePropTest, ElementsOfAKnownValue)
{
    auto editor = Editor();
    const auto rows = subproptest::SubProperties(*editor);
    const std::array<std::string, 7> names { "Year", "Month", "Day", "Hours", "Minutes", "Seconds", "MilliSeconds" };
    const std::array<std::string, 7> values { "2021", "March", "14", "15", "9", "26", "535" };
    // The arrays below hold seven entries, so the test must stop here if the number of rows
    // differs.
    ASSERT_EQ(rows.size(), 7u);
    for (size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(names[index]);
        // A cast to a reference throws if the row is of another class, so a wrong row ends the
        // test instead of being used.
        auto& row = dynamic_cast<TDateTimeElementProperty&>(*rows[index]);
        // The enumeration follows the order of the rows, from dtYear at 0 to dtMilliseconds at 6,
        // so the index converts directly to the kind.
        EXPECT_EQ(row.ElementKind(), static_cast<TDateTimeElementKind>(index));
        EXPECT_EQ(row.GetName(), names[index]);
        EXPECT_EQ(row.GetValue(), values[index]);
        const bool month = row.ElementKind() == dtMonth;
        EXPECT_EQ(&row.ClassType(), month ? &TMonthProperty::StaticClass() : &TDateTimeElementProperty::StaticClass());
        const dsgn::TPropertyAttributes plain = dsgn::TPropertyEditor(&FDesigner, 1).GetAttributes();
        // The month row adds just the value list to the attributes of the base editor; the other
        // rows add nothing.
        EXPECT_EQ(row.GetAttributes(), month ? plain | dsgn::paValueList : plain);
    }
    // Decimal numbers without leading zeros.
    FFirst.FCreated = Encode({ 2000, 1, 2, 7, 0, 5, 9 });
    // The rows were made for the earlier value and are not rebuilt, so these texts also show that
    // a row reads the component at each call.
    const std::array<std::string, 7> small { "2000", "January", "2", "7", "0", "5", "9" };
    for (size_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(rows[index]->GetValue(), small[index]);
}

TEST_F(DateTimePropTest, CompositeEditorsMakeTheirRowsInOrder)
{
    // Make delays building an editor until its round of the loop. Base holds the attributes of the
    // corresponding plain editor, to which the composite adds its own.
    struct TCase {
        const char* Property;
        std::function<std::unique_ptr<dsgn::TPropertyEditor>()> Make;
        std::vector<std::string> Names;
        dsgn::TPropertyAttributes Base;
    };
    // The lambdas below capture this vector by reference, so it has to stay alive until the loop
    // is done.
    const std::vector<TSubpropertySample*> selection = Selection(false);
    const TCase cases[] = {
        { "Created", [&] { return MakeEditor<TDateTimeSubproperty>(FDesigner, selection, "Created"); },
            { "Year", "Month", "Day", "Hours", "Minutes", "Seconds", "MilliSeconds" },
            dsgn::TDateTimeProperty(&FDesigner, 1).GetAttributes() },
        { "Date", [&] { return MakeEditor<TDateSubproperty>(FDesigner, selection, "Date"); },
            { "Year", "Month", "Day" }, dsgn::TDateProperty(&FDesigner, 1).GetAttributes() },
        { "Time", [&] { return MakeEditor<TTimeSubproperty>(FDesigner, selection, "Time"); },
            { "Hours", "Minutes", "Seconds", "MilliSeconds" }, dsgn::TTimeProperty(&FDesigner, 1).GetAttributes() },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Property);
        auto editor = c.Make();
        EXPECT_EQ(subproptest::SubPropertyNames(*editor), c.Names);
        EXPECT_EQ(subproptest::ValueList(*editor), std::vector<std::string> { "Now" });
        EXPECT_EQ(editor->GetAttributes(), c.Base | dsgn::paValueList | dsgn::paSubProperties);
        // The comparison works both ways: the row named "Month" must have the month class, and no
        // other row may have it. For the time editor this means that none has.
        for (const auto& row : subproptest::SubProperties(*editor))
            EXPECT_EQ(row->Is<TMonthProperty>(), row->GetName() == "Month");
    }
}

// Text goes into the element Kind of the Known value; Expected lists all seven parts, so a side
// effect on another element is caught too.
struct TElementWrite {
    TDateTimeElementKind Kind;
    const char* Text;
    TParts Expected;
};

TEST_F(DateTimePropTest, WritingAnElementKeepsTheOthers)
{
    // The numbers sit mostly at the ends of what an element accepts, such as years 1 and 9999 or
    // hours 0 and 23. Day 31 passes because the month is March, and "$C" is hexadecimal for
    // December.
    const TElementWrite cases[] = {
        { dtYear, "1999", { 1999, 3, 14, 15, 9, 26, 535 } },
        { dtYear, "1", { 1, 3, 14, 15, 9, 26, 535 } },
        { dtYear, "9999", { 9999, 3, 14, 15, 9, 26, 535 } },
        { dtMonth, "2", { 2021, 2, 14, 15, 9, 26, 535 } },
        { dtMonth, "$C", { 2021, 12, 14, 15, 9, 26, 535 } },
        { dtDay, "31", { 2021, 3, 31, 15, 9, 26, 535 } },
        { dtDay, "1", { 2021, 3, 1, 15, 9, 26, 535 } },
        { dtHours, "0", { 2021, 3, 14, 0, 9, 26, 535 } },
        { dtHours, "23", { 2021, 3, 14, 23, 9, 26, 535 } },
        { dtMinutes, "59", { 2021, 3, 14, 15, 59, 26, 535 } },
        { dtSeconds, "0", { 2021, 3, 14, 15, 9, 0, 535 } },
        { dtMilliseconds, "999", { 2021, 3, 14, 15, 9, 26, 999 } },
        { dtMilliseconds, "0", { 2021, 3, 14, 15, 9, 26, 0 } },
    };
    for (const TElementWrite& c : cases) {
        SCOPED_TRACE(c.Text);
        // Each case starts from Known again, since the element written in the previous round would
        // otherwise stay changed.
        FFirst.FCreated = Encode(Known);
        auto editor = Editor();
        auto element = Element(*editor, c.Kind);
        element->SetValue(c.Text);
        EXPECT_EQ(Show(FFirst.FCreated), Show(c.Expected));
    }
}

// RangeError is true for integers outside 0 to 65535, the range of an element. It is false for
// texts that are no integer, and for numbers that fit 16 bits but make no valid date or time.
struct TElementRefusal {
    TDateTimeElementKind Kind;
    const char* Text;
    bool RangeError;
};

TEST_F(DateTimePropTest, RefusedWritesLeaveTheValue)
{
    // "65535" milliseconds passes the 16-bit range and is refused later, when the time is encoded.
    // "-65536" must be stopped by the range check: cut down to 16 bits it would be 0, a valid
    // number of milliseconds.
    const TElementRefusal cases[] = {
        { dtMonth, "13", false },
        { dtMonth, "0", false },
        { dtMonth, "-1", true },
        { dtMonth, "65536", true },
        { dtYear, "0", false },
        { dtYear, "10000", false },
        { dtYear, "abc", false },
        { dtYear, "", false },
        { dtDay, "32", false },
        { dtDay, "0", false },
        { dtHours, "24", false },
        { dtMinutes, "60", false },
        { dtSeconds, "60", false },
        { dtMilliseconds, "1000", false },
        { dtMilliseconds, "65535", false },
        { dtMilliseconds, "-65536", true },
        { dtHours, "1.5", false },
    };
    for (const TElementRefusal& c : cases) {
        SCOPED_TRACE(c.Text);
        auto editor = Editor();
        auto element = Element(*editor, c.Kind);
        // Taken before the attempt, this count shows that a refused write is not reported to the
        // designer as a modification either.
        const int32_t modified = FDesigner.ModifiedCount();
        if (c.RangeError)
            EXPECT_THROW(element->SetValue(c.Text), vcl::ERangeError);
        else
            EXPECT_THROW(element->SetValue(c.Text), vcl::EConvertError);
        EXPECT_EQ(Show(FFirst.FCreated), Show(Known));
        EXPECT_EQ(FDesigner.ModifiedCount(), modified);
    }
}

TEST_F(DateTimePropTest, MonthToADayItLacksIsRefused)
{
    // February has no day 30, so the month is refused both as a number and as a name. The day is
    // not cut back to 28. March has the day, so the same row then accepts "3".
    FFirst.FCreated = Encode({ 2021, 1, 30, 10, 0, 0, 0 });
    auto editor = Editor();
    auto month = Element(*editor, dtMonth);
    EXPECT_THROW(month->SetValue("2"), vcl::EConvertError);
    EXPECT_THROW(month->SetValue("feb"), vcl::EConvertError);
    EXPECT_EQ(Show(FFirst.FCreated), Show(TParts { 2021, 1, 30, 10, 0, 0, 0 }));
    month->SetValue("3");
    EXPECT_EQ(Show(FFirst.FCreated), Show(TParts { 2021, 3, 30, 10, 0, 0, 0 }));
}

TEST_F(DateTimePropTest, MonthNamesShownListedAndAccepted)
{
    auto editor = Editor();
    auto month = Element(*editor, dtMonth);
    EXPECT_EQ(month->GetValue(), "March");
    const std::vector<std::string> names = subproptest::ValueList(*month);
    ASSERT_EQ(names.size(), 12u);
    for (size_t index = 0; index < names.size(); ++index)
        EXPECT_EQ(names[index], vcl::LongMonthNames()[index]);
    EXPECT_EQ(names.front(), "January");
    EXPECT_EQ(names.back(), "December");

    struct TCase {
        const char* Text;
        uint16_t Month;
    };
    // A month may be given by its full name, its three-letter name or its number, and letter case
    // does not matter. "$A" is hexadecimal for 10, October.
    const TCase accepted[] = {
        { "February", 2 },
        { "february", 2 },
        { "FEBRUARY", 2 },
        { "feb", 2 },
        { "Feb", 2 },
        { "dec", 12 },
        { "May", 5 },
        { "sep", 9 },
        { "September", 9 },
        { "7", 7 },
        { "$A", 10 },
    };
    for (const TCase& c : accepted) {
        SCOPED_TRACE(c.Text);
        FFirst.FCreated = Encode(Known);
        month->SetValue(c.Text);
        EXPECT_EQ(Show(FFirst.FCreated), Show(TParts { 2021, c.Month, 14, 15, 9, 26, 535 }));
        // Months count from 1 and the array of names from 0, hence the subtraction. Whatever form
        // was typed, the row shows the full name.
        EXPECT_EQ(month->GetValue(), vcl::LongMonthNames()[c.Month - 1u]);
    }

    FFirst.FCreated = Encode(Known);
    // Names must match in full: "Febr" and "Septem" lie between the short and the long form, and
    // "Januar" lacks one letter. The blank in "Feb " is not trimmed, and an empty text is no
    // month.
    for (const char* unknown : { "Septem", "Febr", "Foo", "", "Feb ", "Januar" }) {
        SCOPED_TRACE(unknown);
        EXPECT_THROW(month->SetValue(unknown), vcl::EConvertError);
        EXPECT_EQ(Show(FFirst.FCreated), Show(Known));
    }
}

// Before is stored, the row of Kind is edited once, and After is the whole value expected.
struct TStep {
    TDateTimeElementKind Kind;
    TParts Before;
    TParts After;
};

TEST_F(DateTimePropTest, EditStepsOneElementAndWrapsWithoutCarry)
{
    // An element at its top goes back to its lowest value and its neighbours stay: one millisecond
    // after 23:59:59.999 gives 23:59:59.000 on the same day. The day wraps at the length of its
    // own month, so 28 February goes to 29 in 2020 and to 1 in 2021. The century years differ:
    // 1900 is no leap year, but 2000 is.
    const TStep steps[] = {
        { dtHours, { 2021, 3, 14, 23, 9, 26, 535 }, { 2021, 3, 14, 0, 9, 26, 535 } },
        { dtHours, { 2021, 3, 14, 7, 9, 26, 535 }, { 2021, 3, 14, 8, 9, 26, 535 } },
        { dtMinutes, { 2021, 3, 14, 15, 59, 26, 535 }, { 2021, 3, 14, 15, 0, 26, 535 } },
        { dtSeconds, { 2021, 3, 14, 15, 9, 59, 535 }, { 2021, 3, 14, 15, 9, 0, 535 } },
        { dtMilliseconds, { 2021, 3, 14, 15, 9, 26, 999 }, { 2021, 3, 14, 15, 9, 26, 0 } },
        { dtMilliseconds, { 2021, 12, 31, 23, 59, 59, 999 }, { 2021, 12, 31, 23, 59, 59, 0 } },
        { dtMonth, { 2021, 12, 14, 15, 9, 26, 535 }, { 2021, 1, 14, 15, 9, 26, 535 } },
        { dtMonth, { 2021, 1, 28, 15, 9, 26, 535 }, { 2021, 2, 28, 15, 9, 26, 535 } },
        { dtYear, { 1999, 3, 14, 15, 9, 26, 535 }, { 2000, 3, 14, 15, 9, 26, 535 } },
        { dtYear, { 2020, 2, 28, 0, 0, 0, 0 }, { 2021, 2, 28, 0, 0, 0, 0 } },
        { dtDay, { 2021, 2, 28, 12, 0, 0, 0 }, { 2021, 2, 1, 12, 0, 0, 0 } },
        { dtDay, { 2020, 2, 28, 12, 0, 0, 0 }, { 2020, 2, 29, 12, 0, 0, 0 } },
        { dtDay, { 2020, 2, 29, 12, 0, 0, 0 }, { 2020, 2, 1, 12, 0, 0, 0 } },
        { dtDay, { 1900, 2, 28, 12, 0, 0, 0 }, { 1900, 2, 1, 12, 0, 0, 0 } },
        { dtDay, { 2000, 2, 28, 12, 0, 0, 0 }, { 2000, 2, 29, 12, 0, 0, 0 } },
        { dtDay, { 2021, 4, 30, 12, 0, 0, 0 }, { 2021, 4, 1, 12, 0, 0, 0 } },
        { dtDay, { 2021, 5, 30, 12, 0, 0, 0 }, { 2021, 5, 31, 12, 0, 0, 0 } },
        { dtDay, { 2021, 12, 31, 12, 0, 0, 0 }, { 2021, 12, 1, 12, 0, 0, 0 } },
        // Before 30 December 1899 the time of day still counts from midnight.
        { dtHours, { 1800, 1, 1, 6, 0, 0, 0 }, { 1800, 1, 1, 7, 0, 0, 0 } },
        { dtDay, { 1899, 12, 29, 18, 30, 0, 0 }, { 1899, 12, 30, 18, 30, 0, 0 } },
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(Show(s.Before) + " element " + std::to_string(static_cast<int>(s.Kind)));
        FFirst.FCreated = Encode(s.Before);
        auto editor = Editor();
        // The row is a temporary that lasts for this one statement, within the lifetime of its
        // parent editor.
        Element(*editor, s.Kind)->Edit();
        EXPECT_EQ(Show(FFirst.FCreated), Show(s.After));
    }
}

TEST_F(DateTimePropTest, StepsToAnInvalidDateAreRefused)
{
    // A step changes one element and never adjusts the day to fit. 31 January would become 31
    // February, and 29 February 2020 would become that day in 2021, so both are refused. The year
    // does not wrap like the other elements: 9999 would step to 10000, which is no valid year.
    const std::pair<TDateTimeElementKind, TParts> cases[] = {
        { dtMonth, { 2021, 1, 31, 15, 9, 26, 535 } },
        { dtMonth, { 2021, 1, 30, 15, 9, 26, 535 } },
        { dtMonth, { 2021, 3, 31, 15, 9, 26, 535 } },
        { dtYear, { 2020, 2, 29, 15, 9, 26, 535 } },
        { dtYear, { 9999, 6, 1, 0, 0, 0, 0 } },
    };
    for (const auto& [kind, before] : cases) {
        SCOPED_TRACE(Show(before));
        FFirst.FCreated = Encode(before);
        auto editor = Editor();
        // The count is read after the editor is made, so the comparison covers the failed step
        // alone.
        const int32_t modified = FDesigner.ModifiedCount();
        EXPECT_THROW(Element(*editor, kind)->Edit(), vcl::EConvertError);
        EXPECT_EQ(Show(FFirst.FCreated), Show(before));
        EXPECT_EQ(FDesigner.ModifiedCount(), modified);
    }
}

TEST_F(DateTimePropTest, SeveralComponentsCompareOneElementAndGetTheFirstValue)
{
    // Month 3 and day 14 match the first component; the year and all four time elements differ.
    // That gives the pattern in the array below.
    FSecond.FCreated = Encode({ 1990, 3, 14, 8, 0, 0, 0 });
    auto editor = Editor(true);
    const auto rows = subproptest::SubProperties(*editor);
    const std::array<bool, 7> equal { false, true, true, false, false, false, false };
    for (size_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(rows[index]->AllEqual(), equal[index]) << rows[index]->GetName();

    // The new value is the first component's date and time with day 5, and both components receive
    // it whole. The second loses its year 1990 and its 08:00, so afterwards all rows compare
    // equal.
    rows[2]->SetValue("5");
    EXPECT_EQ(Show(FFirst.FCreated), Show(TParts { 2021, 3, 5, 15, 9, 26, 535 }));
    EXPECT_EQ(Show(FSecond.FCreated), Show(TParts { 2021, 3, 5, 15, 9, 26, 535 }));
    for (const auto& row : rows)
        EXPECT_TRUE(row->AllEqual()) << row->GetName();
}

TEST_F(DateTimePropTest, OneComponentIsAllEqual)
{
    auto editor = Editor();
    for (const auto& row : subproptest::SubProperties(*editor))
        EXPECT_TRUE(row->AllEqual());
}

TEST_F(DateTimePropTest, AnUnknownElementKindIsAnInternalError)
{
    auto editor = Editor();
    // The kinds end at 6, so 7 matches no element. The name is still available, because it comes
    // from the constructor and not from the kind.
    TDateTimeElementProperty element(editor.get(), static_cast<TDateTimeElementKind>(7), "Odd");
    EXPECT_EQ(element.GetName(), "Odd");
    // The class name is compared as text to demand the base class Exception itself; a derived
    // class such as EConvertError would also land in this handler. An operation that throws
    // nothing is reported as a failure.
    const auto expectInternal = [](const std::function<void()>& operation) {
        try {
            operation();
            ADD_FAILURE() << "no exception";
        } catch (const vcl::Exception& error) {
            EXPECT_STREQ(error.ClassName(), "Exception");
            EXPECT_EQ(error.Message(), "Internal error: unknown date time element kind: 7");
        }
    };
    // Reading, writing as text, writing as a number and stepping must all reject the kind, and
    // must do so before the component changes.
    expectInternal([&] { element.GetValue(); });
    expectInternal([&] { element.SetValue("1"); });
    expectInternal([&] { element.SetElementValue(1); });
    expectInternal([&] { element.Edit(); });
    EXPECT_EQ(Show(FFirst.FCreated), Show(Known));
}

TEST_F(DateTimePropTest, TheElementKeepsItsOwnName)
{
    auto editor = Editor();
    // The string is changed after the row is made, so a row that kept a reference to it would show
    // "Changed".
    std::string name = "Caption";
    TDateTimeElementProperty element(editor.get(), dtDay, name);
    name = "Changed";
    EXPECT_EQ(element.GetName(), "Caption");
}

TEST_F(DateTimePropTest, NowInAnyLetterCase)
{
    for (const char* keyword : { "Now", "now", "NOW", "nOw" }) {
        SCOPED_TRACE(keyword);
        FFirst.FCreated = Encode(Known);
        // The second component starts at another value, so finding both equal later proves that
        // the write reached it.
        FSecond.FCreated = 0;
        auto editor = Editor(true);
        // The clock is read on both sides of the write, and the stored moment must lie between the
        // two readings. The components must match exactly, which calls for one value shared by
        // both and not a clock reading for each.
        const vcl::TDateTime before = vcl::Now();
        editor->SetValue(keyword);
        const vcl::TDateTime after = vcl::Now();
        EXPECT_GE(FFirst.FCreated, before);
        EXPECT_LE(FFirst.FCreated, after);
        EXPECT_EQ(FSecond.FCreated, FFirst.FCreated);
    }
}

TEST_F(DateTimePropTest, NowWithABlankGoesToTheTextConversion)
{
    auto editor = Editor();
    // The keyword is compared without trimming. With a blank before or after it, the text is taken
    // for a date, and that conversion refuses it.
    EXPECT_THROW(editor->SetValue("Now "), vcl::EConvertError);
    EXPECT_THROW(editor->SetValue(" now"), vcl::EConvertError);
    EXPECT_EQ(Show(FFirst.FCreated), Show(Known));
}

TEST_F(DateTimePropTest, DateNowIsTodayAtMidnightAndTimeNowHasNoDate)
{
    // Both properties start with a date and a time of day, so a half left over from the old value
    // would show in the checks below.
    FFirst.FDate = Encode(Known);
    FFirst.FTime = Encode(Known);
    auto date = MakeEditor<TDateSubproperty>(FDesigner, Selection(false), "Date");
    // The date is read before and after the write, so a run that crosses midnight still passes
    // with either day.
    const vcl::TDateTime today = vcl::Date();
    date->SetValue("now");
    const vcl::TDateTime todayAfter = vcl::Date();
    EXPECT_TRUE(FFirst.FDate == today || FFirst.FDate == todayAfter) << Show(FFirst.FDate);
    // The fraction of a date value is its time of day, so a whole number means midnight.
    EXPECT_EQ(FFirst.FDate, std::floor(FFirst.FDate));

    auto time = MakeEditor<TTimeSubproperty>(FDesigner, Selection(false), "Time");
    time->SetValue("NOW");
    // A time without a date lies from 0 up to but not including 1. Day 0 is 30 December 1899,
    // which is why the decoded parts show that date.
    EXPECT_GE(FFirst.FTime, 0.0);
    EXPECT_LT(FFirst.FTime, 1.0);
    const TParts parts = Decode(FFirst.FTime);
    EXPECT_EQ(parts.Year, 1899);
    EXPECT_EQ(parts.Month, 12);
    EXPECT_EQ(parts.Day, 30);
}

// The date editor's rows leave the time of day, the time editor's the date.
TEST_F(DateTimePropTest, HalfEditorsKeepTheOtherHalf)
{
    FFirst.FDate = Encode(Known);
    FFirst.FTime = Encode(Known);
    auto date = MakeEditor<TDateSubproperty>(FDesigner, Selection(false), "Date");
    // Row 2 of the date editor is the day; the 15:09:26.535 stored in the same property must
    // survive the write.
    subproptest::SubProperties(*date)[2]->SetValue("20");
    EXPECT_EQ(Show(FFirst.FDate), Show(TParts { 2021, 3, 20, 15, 9, 26, 535 }));

    auto time = MakeEditor<TTimeSubproperty>(FDesigner, Selection(false), "Time");
    // The time editor has no date rows, so its row 0 is the hours, not the year.
    subproptest::SubProperties(*time)[0]->SetValue("1");
    EXPECT_EQ(Show(FFirst.FTime), Show(TParts { 2021, 3, 14, 1, 9, 26, 535 }));
}

TEST(DateTimePropTypes, TypeInformation)
{
    const vcl::PTypeInfo kind = TypeInfo_TDateTimeElementKind();
    EXPECT_EQ(kind->Kind, vcl::TTypeKind::tkEnumeration);
    EXPECT_EQ(kind->Name, "TDateTimeElementKind");
    EXPECT_EQ(vcl::GetTypeData(kind)->OrdType, vcl::TOrdType::otUByte);
    EXPECT_EQ(vcl::GetTypeData(kind)->MinValue, 0);
    // The range 0 to 6 matches the seven names below, whose order must follow the numeric values
    // of the kinds.
    EXPECT_EQ(vcl::GetTypeData(kind)->MaxValue, 6);
    const std::array<const char*, 7> names { "dtYear", "dtMonth", "dtDay", "dtHours", "dtMinutes", "dtSeconds",
        "dtMilliseconds" };
    for (size_t index = 0; index < names.size(); ++index)
        EXPECT_EQ(vcl::GetEnumName(kind, static_cast<int32_t>(index)), names[index]);

    const vcl::PTypeInfo element = TypeInfo_TDateTimeElement();
    EXPECT_EQ(element->Kind, vcl::TTypeKind::tkInteger);
    EXPECT_EQ(element->Name, "TDateTimeElement");
    // This unsigned 16-bit range is the limit beyond which writing an element raises a range error
    // instead of a conversion error.
    EXPECT_EQ(vcl::GetTypeData(element)->OrdType, vcl::TOrdType::otUWord);
    EXPECT_EQ(vcl::GetTypeData(element)->MinValue, 0);
    EXPECT_EQ(vcl::GetTypeData(element)->MaxValue, 65535);
}

TEST_F(DateTimePropTest, RegisteredByPropertyName)
{
    const dsgn::TRegistrationGroup registrations;
    DateTimeProp::Register();
    // Each property must lead to its own editor class. The classes are compared by the address of
    // their class object, so a related class does not pass.
    const std::pair<const char*, const vcl::TClassInfo*> cases[] = {
        { "Created", &TDateTimeSubproperty::StaticClass() },
        { "Date", &TDateSubproperty::StaticClass() },
        { "Time", &TTimeSubproperty::StaticClass() },
    };
    for (const auto& [name, editorClass] : cases)
        EXPECT_EQ(dsgn::GetEditorClass(subproptest::SampleProperty(name), TSubpropertySample::StaticClass()).Info,
            editorClass)
            << name;
}

TEST_F(DateTimePropTest, GermanNamesAndKeyword)
{
    // The German messages stay in force to the end of the test, covering the row names as well as
    // the keyword.
    subproptest::TGermanMessages german;
    auto editor = Editor();
    EXPECT_EQ(subproptest::SubPropertyNames(*editor),
        (std::vector<std::string> { "Jahr", "Monat", "Tag", "Stunden", "Minuten", "Sekunden", "Millisekunden" }));
    EXPECT_EQ(subproptest::ValueList(*editor), std::vector<std::string> { "Jetzt" });

    FFirst.FCreated = 0;
    editor->SetValue("jetzt");
    // The write starts from 0, the end of 1899, so a date after 2020 shows that "jetzt" stored the
    // current time, in lower case too.
    EXPECT_GT(FFirst.FCreated, Encode({ 2020, 1, 1, 0, 0, 0, 0 }));

    FFirst.FCreated = Encode(Known);
    // The keyword is the translated word alone. Under German, "Now" is treated as a date text and
    // refused, and the value stays.
    EXPECT_THROW(editor->SetValue("Now"), vcl::EConvertError);
    EXPECT_EQ(Show(FFirst.FCreated), Show(Known));
}

}
