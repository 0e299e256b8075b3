/*
 * Checks how dates and times are encoded, decoded, formatted and parsed. A moment is a double: its
 * whole part counts days from 30 December 1899 and its fraction is the time of day. The fraction
 * counts forward even before that day, so -1.25 is 06:00 on 29 December 1899. Tests that depend on
 * the process-wide format settings use a fixture that puts them back afterwards, and
 * ConvertMessage turns a raised conversion error into text, so exact messages can be compared.
 */
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>

using namespace vcl;

namespace {

struct TDateCase {
    uint16_t Year, Month, Day;
    // Read only by the test of known dates; the other tables leave it at 0.
    double Serial;
};

// Catches EConvertError alone, so an exception of another type escapes and fails the test. The
// fixed text for no exception cannot be mistaken for an expected message.
std::string ConvertMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

// Restores the process-wide settings a test changes.
class DateTimeSettings : public testing::Test {
protected:
    void TearDown() override { FormatSettings() = FSaved; }

private:
    // Copied when the fixture is constructed, before the test body runs. GoogleTest makes a new
    // fixture for each test and calls TearDown even after a fatal assertion.
    TFormatSettings FSaved = FormatSettings();
};

}

TEST(DateTime, EncodeKnownDates)
{
    // The last two rows are the ends of the supported range. As a check on the leap day, 1 January
    // 2024 is 45292, and 31 days of January plus 28 of February lead to 45351 for the 29th.
    const TDateCase cases[] = {
        { 1899, 12, 30, 0 },
        { 1899, 12, 31, 1 },
        { 1899, 12, 29, -1 },
        { 1900, 1, 1, 2 },
        { 2000, 1, 1, 36526 },
        { 2024, 1, 1, 45292 },
        { 2024, 2, 29, 45351 },
        { 1, 1, 1, -693593 },
        { 9999, 12, 31, 2958465 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial) << c.Year << "-" << c.Month << "-" << c.Day;
        uint16_t y = 0, m = 0, d = 0;
        DecodeDate(c.Serial, y, m, d);
        EXPECT_EQ((std::array { y, m, d }), (std::array { c.Year, c.Month, c.Day })) << c.Serial;
    }
}

TEST(DateTime, EveryDayRoundTrips)
{
    // Day 0 of January in year 1 stands for the day before the first one, so the first serial
    // passes the same successor check as the rest.
    uint16_t prevYear = 1, prevMonth = 1, prevDay = 0;
    for (int32_t serial = -693593; serial <= 2958465; ++serial) {
        uint16_t y = 0, m = 0, d = 0;
        DecodeDate(serial, y, m, d);
        // Each day follows the one before it in the calendar.
        const bool next = (y == prevYear && m == prevMonth && d == prevDay + 1)
            || (y == prevYear && m == prevMonth + 1 && d == 1 && prevDay == MonthDays(IsLeapYear(y))[prevMonth - 1U])
            || (y == prevYear + 1 && m == 1 && d == 1 && prevMonth == 12 && prevDay == 31);
        // Fatal assertions stop at the first bad day; otherwise one mistake could be reported for
        // millions of days.
        ASSERT_TRUE(next) << serial << ": " << y << "-" << m << "-" << d;
        ASSERT_EQ(EncodeDate(y, m, d), serial);
        prevYear = y;
        prevMonth = m;
        prevDay = d;
    }
}

TEST(DateTime, InvalidDates)
{
    const TDateCase cases[] = {
        { 2023, 2, 29, 0 },
        { 1900, 2, 29, 0 },
        { 0, 1, 1, 0 },
        { 10000, 1, 1, 0 },
        { 2024, 13, 1, 0 },
        { 2024, 0, 1, 0 },
        { 2024, 4, 31, 0 },
        { 2024, 1, 0, 0 },
        { 2024, 1, 32, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertMessage([&] { EncodeDate(c.Year, c.Month, c.Day); }), "Invalid argument to date encode")
            << c.Year << "-" << c.Month << "-" << c.Day;
        // An arbitrary mark: a failed attempt must leave the caller's value untouched.
        TDateTime value = 7;
        EXPECT_FALSE(TryEncodeDate(c.Year, c.Month, c.Day, value));
        EXPECT_EQ(value, 7);
    }
}

TEST(DateTime, LeapYears)
{
    struct TCase {
        uint16_t Year;
        bool Leap;
    };
    // Years divisible by 100 are leap years only when 400 divides them too: 1900 and 2100 are not,
    // 2000 and 2400 are.
    const TCase cases[] = { { 1900, false }, { 2000, true }, { 2024, true }, { 2023, false }, { 2100, false },
        { 2400, true }, { 4, true }, { 1, false } };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLeapYear(c.Year), c.Leap) << c.Year;
        const TDayTable& days = MonthDays(c.Leap);
        EXPECT_EQ(days[1], c.Leap ? 29 : 28);
        int total = 0;
        for (const uint16_t n : days)
            total += n;
        EXPECT_EQ(total, c.Leap ? 366 : 365);
    }
}

TEST(DateTime, EncodeAndDecodeTime)
{
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // The step shares no factor with the length of a day in milliseconds, so the samples vary all
    // four fields without trying every millisecond.
    for (int32_t ms = 0; ms < 86400000; ms += 7919) {
        const auto h = static_cast<uint16_t>(ms / 3600000), n = static_cast<uint16_t>(ms / 60000 % 60),
                   s = static_cast<uint16_t>(ms / 1000 % 60), z = static_cast<uint16_t>(ms % 1000);
        // The larger the day number, the fewer bits are left for the fraction. Near 2958465
        // neighbouring doubles are about 0.04 ms apart, still fine enough for rounding to find the
        // exact millisecond.
        for (const double day : { 0.0, 45351.0, 2958465.0 }) {
            uint16_t hh = 0, nn = 0, ss = 0, zz = 0;
            DecodeTime(day + EncodeTime(h, n, s, z), hh, nn, ss, zz);
            ASSERT_EQ((std::array { hh, nn, ss, zz }), (std::array { h, n, s, z })) << ms << " on day " << day;
        }
    }
    struct TCase {
        uint16_t H, N, S, Z;
    };
    // Each row puts a single field one past its largest value.
    for (const auto& c :
        { TCase { 24, 0, 0, 0 }, TCase { 0, 60, 0, 0 }, TCase { 0, 0, 60, 0 }, TCase { 0, 0, 0, 1000 } }) {
        EXPECT_EQ(ConvertMessage([&] { EncodeTime(c.H, c.N, c.S, c.Z); }), "Invalid argument to time encode");
        TDateTime value = 3;
        EXPECT_FALSE(TryEncodeTime(c.H, c.N, c.S, c.Z, value));
        EXPECT_EQ(value, 3);
    }
}

TEST(DateTime, MillisecondsRoundToNearestAndCarryIntoTheNextDay)
{
    const double day = EncodeDate(2024, 2, 28);
    struct TCase {
        double Value;
        std::array<uint16_t, 3> Date;
        std::array<uint16_t, 4> Time;
    };
    // Date and time must round alike: 0.3 ms before midnight shows as 00:00 and the date has to
    // move to the 29th with it. In the last row the value truncates to day -1 with a fraction just
    // under 1; that rounds up to a full day and carries into day 0, 30 December.
    const TCase cases[] = {
        { day + 0.5 - 0.4 / MSecsPerDay, { 2024, 2, 28 }, { 12, 0, 0, 0 } },
        { day + 0.5 + 0.6 / MSecsPerDay, { 2024, 2, 28 }, { 12, 0, 0, 1 } },
        { day + 1 - 0.3 / MSecsPerDay, { 2024, 2, 29 }, { 0, 0, 0, 0 } },
        { day + 1 - 1.4 / MSecsPerDay, { 2024, 2, 28 }, { 23, 59, 59, 999 } },
        { -1.25, { 1899, 12, 29 }, { 6, 0, 0, 0 } },
        { -0.5, { 1899, 12, 30 }, { 12, 0, 0, 0 } },
        { -2.75, { 1899, 12, 28 }, { 18, 0, 0, 0 } },
        { -2 + 0.3 / MSecsPerDay, { 1899, 12, 30 }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        std::array<uint16_t, 3> date {};
        std::array<uint16_t, 4> time {};
        DecodeDate(c.Value, date[0], date[1], date[2]);
        DecodeTime(c.Value, time[0], time[1], time[2], time[3]);
        // Seventeen significant digits identify a double exactly; the default six would hide
        // offsets of a millisecond.
        EXPECT_EQ(date, c.Date) << std::setprecision(17) << c.Value;
        EXPECT_EQ(time, c.Time) << std::setprecision(17) << c.Value;
    }
}

TEST(DateTime, ComposeKeepsDatesBeforeTheEpoch)
{
    // Plain addition would give -0.75, which reads as 18:00 on 30 December. Before the epoch the
    // time has to be subtracted from the day number: -1 - 0.25 = -1.25.
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 30), EncodeTime(6, 0, 0, 0)), 0.25);
    EXPECT_EQ(ComposeDateTime(EncodeDate(2024, 2, 29), EncodeTime(12, 0, 0, 0)), 45351.5);
}

TEST(DateTime, DecodeRejectsValuesThatAreNoDate)
{
    // The last two values lie one day outside either end of the range. NaN compares false with any
    // bound, so it needs a check that does not let it through.
    for (const double value : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e10,
             -693594.0, 2958466.0 }) {
        uint16_t a = 0, b = 0, c = 0, d = 0;
        EXPECT_EQ(ConvertMessage([&] { DecodeDate(value, a, b, c); }), "Invalid argument to date decode") << value;
        EXPECT_EQ(ConvertMessage([&] { DecodeTime(value, a, b, c, d); }), "Invalid argument to time decode") << value;
    }
}

TEST(DateTime, NowDateAndTimeAgree)
{
    // Midnight may pass between the calls, so Now is held between a date read before it and one
    // read after it.
    const TDateTime before = Date();
    const TDateTime now = Now();
    const TDateTime after = Date();
    EXPECT_EQ(before, std::trunc(before));
    EXPECT_LE(before, now);
    EXPECT_LT(now, after + 1);
    const TDateTime time = Time();
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 1);
    EXPECT_EQ(LongMonthNames()[0], "January");
    EXPECT_EQ(ShortMonthNames()[11], "Dec");
}

TEST_F(DateTimeSettings, FormatDateTimeTokens)
{
    const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 10);
    struct TCase {
        const char* Format;
        const char* Expected;
    };
    // '/' and ':' stand for the separators in the settings, so "yy/m/d" gives dashes here, while
    // '-' and '.' are copied as they are. Quoted text is copied too, even where it spells a token.
    const TCase cases[] = {
        { "yyyy-mm-dd", "2024-03-05" },
        { "yy/m/d", "24-3-5" },
        { "d mmm yyyy", "5 Mar 2024" },
        { "mmmm", "March" },
        { "hh:nn:ss.zzz", "07:08:09.010" },
        { "h:n:s z", "7:8:9 10" },
        { "'at' hh", "at 07" },
        { "\"yyyy\" YYYY", "yyyy 2024" },
        { "DD.MM.YY", "05.03.24" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.Format, value), c.Expected) << c.Format;
    FormatSettings().DateSeparator = '.';
    FormatSettings().TimeSeparator = 'h';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", value), "05.03.2024 07h08");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", -1.25), "1899-12-29");
}

TEST_F(DateTimeSettings, DefaultTexts)
{
    const TDateTime date = EncodeDate(2024, 3, 5);
    EXPECT_EQ(DateToStr(date), "2024-03-05");
    // The half second is dropped, not rounded up.
    EXPECT_EQ(TimeToStr(EncodeTime(7, 8, 9, 500)), "07:08:09");
    // A value at midnight is written as a date alone.
    EXPECT_EQ(DateTimeToStr(date), "2024-03-05");
    EXPECT_EQ(DateTimeToStr(date + EncodeTime(7, 8, 9, 0)), "2024-03-05 07:08:09");
    EXPECT_EQ(DateTimeToStr(-1.25), "1899-12-29 06:00:00");
}

TEST_F(DateTimeSettings, StrToDateFollowsTheSettings)
{
    struct TCase {
        const char* Text;
        TDateCase Date;
    };
    const TCase cases[] = {
        { "2024-03-05", { 2024, 3, 5, 0 } },
        { " 2024-3-5 ", { 2024, 3, 5, 0 } },
        { "0001-01-01", { 1, 1, 1, 0 } },
        { "9999-12-31", { 9999, 12, 31, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToDate(c.Text), EncodeDate(c.Date.Year, c.Date.Month, c.Date.Day)) << c.Text;
    uint16_t year = 0, month = 0, day = 0;
    // A two-digit year falls in the current century, so the expected year is built from today's:
    // in 2024, 2024 / 100 * 100 + 24 is 2024. A year written as "0001" stays year 1.
    DecodeDate(Date(), year, month, day);
    EXPECT_EQ(StrToDate("24-03-05"), EncodeDate(static_cast<uint16_t>(year / 100 * 100 + 24), 3, 5));

    for (const char* text : { "2024-02-30", "2024/03/05", "2024-03", "2024-03-05x", "", "abc", "2024--03",
             "12345-01-01", "2024-03-05-01", "0000-01-01" })
        EXPECT_EQ(ConvertMessage([&] { StrToDate(text); }), std::string("'") + text + "' is not a valid date");

    FormatSettings().DateSeparator = '.';
    // The short format also sets the order in which fields are read, with '/' standing for the
    // separator, so "5.3.2024" is now day, month, year and the earlier layout is refused.
    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    EXPECT_EQ(StrToDate("5.3.2024"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), "05.03.2024");
    EXPECT_THROW(StrToDate("2024-03-05"), EConvertError);
}

TEST_F(DateTimeSettings, StrToTimeAndStrToDateTime)
{
    struct TCase {
        const char* Text;
        uint16_t H, N, S, Z;
    };
    // Digits after the point are a decimal fraction of a second, so ".5" is 500 ms and ".010" is
    // 10 ms.
    const TCase cases[] = {
        { "07:08", 7, 8, 0, 0 },
        { "7:08:09", 7, 8, 9, 0 },
        { "07:08:09.010", 7, 8, 9, 10 },
        { "07:08:09.5", 7, 8, 9, 500 },
        { " 23:59:59.999 ", 23, 59, 59, 999 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToTime(c.Text), EncodeTime(c.H, c.N, c.S, c.Z)) << c.Text;
    for (const char* text :
        { "24:00", "12:60", "12", "12:", "12:00:", "12:00:00.", "12:00:00.1234", "a:b", "12:00 pm", "", "123:00" })
        EXPECT_EQ(ConvertMessage([&] { StrToTime(text); }), std::string("'") + text + "' is not a valid time");

    EXPECT_EQ(StrToDateTime("2024-03-05 07:08:09"), EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0));
    EXPECT_EQ(StrToDateTime("2024-03-05"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDateTime("1899-12-29 06:00"), -1.25);
    // The message quotes the whole text, even when only its time part is wrong. A time without a
    // date is refused.
    for (const char* text : { "2024-03-05 25:00", "07:08", "2024-03-05 x", "" })
        EXPECT_EQ(
            ConvertMessage([&] { StrToDateTime(text); }), std::string("'") + text + "' is not a valid date and time");
    // Exact equality works because these values hold whole seconds, and the text carries nothing
    // finer.
    for (const double value : { 45351.5, -1.25, 2958465.0 + EncodeTime(23, 59, 59, 0) })
        EXPECT_EQ(StrToDateTime(DateTimeToStr(value)), value) << value;
}
