// Dates and times as day counts from 30 December 1899 with the time of day
// in the fraction.

#include "CharClasses.h"
#include "SysUtils.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace vcl {

namespace {

// An integer count of the milliseconds in a day, 86400000, compared with the rounded time of day
// in ToTimeStamp.
constexpr int64_t MSecsInDay = 24LL * 60 * 60 * 1000;
// TryEncodeDate gives day 1 of year 1 the value 1 - DateDelta, so this bound has to move together
// with DateDelta.
constexpr int32_t MinDay = -DateDelta + 1; // 1 January 0001
constexpr int32_t MaxDay = 2958465; // 31 December 9999

// A value split into its day number (whole part, toward zero) and the time of
// day in milliseconds, rounded; rounding up to midnight moves to the next day.
struct TTimeStamp {
    int32_t Day = 0;
    int32_t MSecs = 0;
};

// Gives nullopt for a value that is not finite or lies outside MinDay to MaxDay. The fraction
// counts forward from midnight on negative days too, so -1.25 is day -1 at 06:00, not a quarter of
// a day before it.
std::optional<TTimeStamp> ToTimeStamp(TDateTime value)
{
    // NaN would pass the range test below, as its comparisons are all false, and then reach a cast
    // to an integer that cannot hold it.
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < MinDay || whole > MaxDay)
        return std::nullopt;
    TTimeStamp stamp { static_cast<int32_t>(whole),
        static_cast<int32_t>(std::llround(std::fabs(value - whole) * MSecsPerDay)) };
    // For 1.999999999 the fraction rounds to 86400000 ms, which becomes day 2 at 0 ms. Adding one
    // is right for negative days as well: -1.999999999 becomes day 0.
    if (stamp.MSecs >= MSecsInDay) {
        stamp.Day += 1;
        stamp.MSecs = 0;
    }
    return stamp;
}

struct TDateParts {
    uint16_t Year = 0, Month = 0, Day = 0;
};

// Peels off cycles of 400, 100, 4 and 1 years from a zero-based day count, then walks the months
// with what is left. The inverse of the sum in TryEncodeDate; expects a day number already checked
// by ToTimeStamp.
TDateParts DayToDate(int32_t dayNumber)
{
    constexpr int32_t D1 = 365;
    constexpr int32_t D4 = D1 * 4 + 1;
    constexpr int32_t D100 = D4 * 25 - 1;
    constexpr int32_t D400 = D100 * 4 + 1;
    int32_t t = dayNumber + DateDelta - 1; // days since 1 January 0001
    int32_t year = 1 + t / D400 * 400;
    t %= D400;
    int32_t i = t / D100;
    int32_t d = t % D100;
    // The last day of a 400-year cycle gives a quotient of 4, because the fourth century is one
    // day longer than D100. It belongs to the fourth century, so one century goes back into the
    // remainder. For 31 December 400, t is 146096, i is 4 and d is 0, corrected to 3 and 36524.
    if (i == 4) {
        i = 3;
        d += D100;
    }
    year += i * 100;
    year += d / D4 * 4;
    d %= D4;
    i = d / D1;
    d %= D1;
    // The same correction for the last day of a leap year. In the example above d is 1460 within
    // its four years, giving i 4 and d 0, corrected to 3 and 365, so the year is 400 and not 401.
    if (i == 4) {
        i = 3;
        d += D1;
    }
    year += i;
    TDateParts parts;
    parts.Year = static_cast<uint16_t>(year);
    const TDayTable& days = MonthDays(IsLeapYear(parts.Year));
    uint16_t month = 0;
    // Here d is the zero-based day of the year, less than the year's length, so the loop stops
    // within the table. In a leap year 59 loses 31 and ends as 28 in the second month, 29
    // February.
    while (d >= days[month]) {
        d -= days[month];
        ++month;
    }
    parts.Month = static_cast<uint16_t>(month + 1);
    parts.Day = static_cast<uint16_t>(d + 1);
    return parts;
}

// The throwing form of ToTimeStamp, shared by the decoders and the formatter; `what` only goes
// into the message.
TTimeStamp DecodeStamp(TDateTime value, const char* what)
{
    const auto stamp = ToTimeStamp(value);
    if (!stamp)
        throw EConvertError(std::string("Invalid argument to ") + what + " decode");
    return *stamp;
}

// The width is a minimum: 7 at width 2 gives "07", while a longer number keeps all its digits.
std::string Padded(int32_t value, size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// Reads 1..maxDigits decimal digits at `pos`.
bool ReadNumber(const std::string& text, size_t& pos, size_t maxDigits, int32_t& value, size_t* count = nullptr)
{
    // Both `pos` and `value` are changed even when the read fails, so callers must give up rather
    // than try again from there.
    size_t n = 0;
    value = 0;
    while (pos < text.size() && IsDigit(text[pos]) && n < maxDigits) {
        value = value * 10 + (text[pos++] - '0');
        ++n;
    }
    if (count != nullptr)
        *count = n;
    // A digit left over after maxDigits is a failure, not the start of the next field: "12345"
    // read with a limit of 4 is refused.
    return n > 0 && (pos == text.size() || !IsDigit(text[pos]));
}

// Takes exactly three numbers with the date separator between them and nothing after. The fields
// are read by position first and given their meaning afterwards from `order`.
bool ParseDate(const std::string& text, TDateTime& value)
{
    const TFormatSettings& settings = FormatSettings();
    // The order of year, month and day as the short date format names them.
    std::string order;
    bool quoted = false;
    char quote = 0;
    // Only the first appearance of each letter counts, and quoted text is skipped so that its
    // letters are not taken for fields. "dd/mm/yyyy" gives "dmy".
    for (const char c : settings.ShortDateFormat) {
        if (quoted) {
            quoted = c != quote;
            continue;
        }
        if (c == '\'' || c == '"') {
            quoted = true;
            quote = c;
            continue;
        }
        const char l = LowerAscii(c);
        if ((l == 'y' || l == 'm' || l == 'd') && order.find(l) == std::string::npos)
            order += l;
    }
    // A format that lacks one of the three letters cannot place every number, so year, month, day
    // is assumed.
    if (order.size() != 3)
        order = "ymd";
    int32_t parts[3] = {};
    size_t digits[3] = {};
    size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (pos >= text.size() || text[pos] != settings.DateSeparator)
                return false;
            ++pos;
        }
        if (!ReadNumber(text, pos, 4, parts[k], &digits[k]))
            return false;
    }
    if (pos != text.size())
        return false;
    int32_t year = 0, month = 0, day = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[static_cast<size_t>(k)] == 'y') {
            year = parts[k];
            // A year of one or two digits lies in the current century.
            if (digits[k] <= 2) {
                // The count of digits decides, not the value: with a current year of 2024, "24"
                // becomes 2024 and "99" becomes 2099, but "0024" stays year 24.
                uint16_t y = 0, m = 0, d = 0;
                DecodeDate(Date(), y, m, d);
                year += y / 100 * 100;
            }
        } else if (order[static_cast<size_t>(k)] == 'm') {
            month = parts[k];
        } else {
            day = parts[k];
        }
    }
    // ReadNumber allowed at most four digits, so the casts lose nothing; TryEncodeDate checks the
    // ranges.
    return TryEncodeDate(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day), value);
}

// h:n[:s[.fraction]], the fraction of a second in one to three digits.
bool ParseTime(const std::string& text, TDateTime& value)
{
    const char sep = FormatSettings().TimeSeparator;
    size_t pos = 0;
    int32_t hour = 0, min = 0, sec = 0, msec = 0;
    // The length test must come before text[pos++], which also steps over the separator when it
    // matches.
    if (!ReadNumber(text, pos, 2, hour) || pos >= text.size() || text[pos++] != sep || !ReadNumber(text, pos, 2, min))
        return false;
    if (pos < text.size() && text[pos] == sep) {
        ++pos;
        if (!ReadNumber(text, pos, 2, sec))
            return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            size_t count = 0;
            if (!ReadNumber(text, pos, 3, msec, &count))
                return false;
            // Scales a short fraction to milliseconds: ".5" becomes 500 and ".25" becomes 250.
            for (; count < 3; ++count)
                msec *= 10;
        }
    }
    if (pos != text.size())
        return false;
    return TryEncodeTime(static_cast<uint16_t>(hour), static_cast<uint16_t>(min), static_cast<uint16_t>(sec),
        static_cast<uint16_t>(msec), value);
}

}

bool IsLeapYear(uint16_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The tables are indexed from 0 for January, so callers subtract one from a month number. The
// reference is to static data and stays valid.
const TDayTable& MonthDays(bool leapYear)
{
    static constexpr TDayTable Ordinary { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    static constexpr TDayTable Leap { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return leapYear ? Leap : Ordinary;
}

// Returns false and leaves `date` untouched when there is no such day. The month is checked before
// it is used as an index.
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return false;
    const TDayTable& days = MonthDays(IsLeapYear(year));
    if (day < 1 || day > days[month - 1])
        return false;
    int32_t dayOfYear = day;
    for (uint16_t m = 1; m < month; ++m)
        dayOfYear += days[m - 1];
    const int32_t y = year - 1;
    // Days in the full years before this one, with their leap days, plus the day of the year. For
    // 30 December 1899 that is 692770 + 474 - 18 + 4 + 364 = 693594, and subtracting DateDelta
    // makes it day 0.
    date = y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - DateDelta;
    return true;
}

bool TryEncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec, TDateTime& time)
{
    if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000)
        return false;
    // Whole milliseconds are summed first, so the division is the only step that rounds: 18:00 is
    // 64800000 ms, or 0.75.
    time = ((hour * 60 + min) * 60 + sec) * 1000.0 + msec;
    time /= MSecsPerDay;
    return true;
}

TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError("Invalid argument to date encode");
    return date;
}

TDateTime EncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec)
{
    TDateTime time = 0;
    if (!TryEncodeTime(hour, min, sec, msec, time))
        throw EConvertError("Invalid argument to time encode");
    return time;
}

// Uses the rounded stamp, so a value within half a millisecond of midnight gives the same day as
// DecodeTime's 00:00 belongs to.
void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day)
{
    const TDateParts parts = DayToDate(DecodeStamp(date, "date").Day);
    year = parts.Year;
    month = parts.Month;
    day = parts.Day;
}

void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec)
{
    int32_t ms = DecodeStamp(time, "time").MSecs;
    hour = static_cast<uint16_t>(ms / 3600000);
    ms %= 3600000;
    min = static_cast<uint16_t>(ms / 60000);
    ms %= 60000;
    sec = static_cast<uint16_t>(ms / 1000);
    msec = static_cast<uint16_t>(ms % 1000);
}

// The time is added away from zero, since its fraction is unsigned in this format: day -1 at 06:00
// is -1.25, where plain addition would give -0.75, read as day 0 at 18:00.
TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

TDateTime Now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto msecs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0. A leap second may be reported as 60, which
    // EncodeTime would refuse, so it is held at 59.
    return ComposeDateTime(EncodeDate(static_cast<uint16_t>(local.tm_year + 1900),
                               static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday)),
        EncodeTime(static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
            static_cast<uint16_t>(std::min(local.tm_sec, 59)), static_cast<uint16_t>(msecs < 0 ? 0 : msecs)));
}

TDateTime Date()
{
    return std::trunc(Now());
}

TDateTime Time()
{
    // The clock is read once, so both terms belong to the same moment even around midnight.
    const TDateTime now = Now();
    return now - std::trunc(now);
}

TFormatSettings& FormatSettings()
{
    // One object for the whole program, made on the first call. Callers get a reference, so a
    // change affects later parsing and formatting alike.
    static TFormatSettings settings;
    return settings;
}

const std::array<AnsiString, 12>& LongMonthNames()
{
    return FormatSettings().LongMonthNames;
}

const std::array<AnsiString, 12>& ShortMonthNames()
{
    return FormatSettings().ShortMonthNames;
}

// Walks the format by runs of the same letter, ignoring case. Each case sets `used`, the part of
// the run it consumes, and the rest is read as a new field: "ddd" on the 5th gives "055". Minutes
// are 'n', as 'm' is the month.
AnsiString FormatDateTime(const AnsiString& format, TDateTime value)
{
    const TFormatSettings& settings = FormatSettings();
    const TTimeStamp stamp = DecodeStamp(value, "date");
    const TDateParts date = DayToDate(stamp.Day);
    const int32_t hour = stamp.MSecs / 3600000;
    const int32_t min = stamp.MSecs / 60000 % 60;
    const int32_t sec = stamp.MSecs / 1000 % 60;
    const int32_t msec = stamp.MSecs % 1000;
    std::string result;
    size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        if (c == '\'' || c == '"') {
            // Quoted text is copied without its quotes; with no closing quote it runs to the end
            // of the format.
            const size_t end = format.find(c, pos + 1);
            const size_t stop = end == std::string::npos ? format.size() : end;
            result += format.substr(pos + 1, stop - pos - 1);
            pos = stop == format.size() ? stop : stop + 1;
            continue;
        }
        const char l = LowerAscii(c);
        size_t run = 1;
        while (pos + run < format.size() && LowerAscii(format[pos + run]) == l)
            ++run;
        size_t used = 1;
        switch (l) {
        case 'y':
            used = std::min<size_t>(run, 4);
            result += used >= 3 ? Padded(date.Year, 4) : Padded(date.Year % 100, 2);
            break;
        case 'm':
            used = std::min<size_t>(run, 4);
            if (used >= 4)
                result += settings.LongMonthNames[date.Month - 1U];
            else if (used == 3)
                result += settings.ShortMonthNames[date.Month - 1U];
            else
                result += Padded(date.Month, used);
            break;
        case 'd':
            used = std::min<size_t>(run, 2);
            result += Padded(date.Day, used);
            break;
        case 'h':
            used = std::min<size_t>(run, 2);
            result += Padded(hour, used);
            break;
        case 'n':
            used = std::min<size_t>(run, 2);
            result += Padded(min, used);
            break;
        case 's':
            used = std::min<size_t>(run, 2);
            result += Padded(sec, used);
            break;
        case 'z':
            // There is no two-digit form, so "zz" is two single fields: 7 ms prints as "77", and
            // "zzz" as "007".
            used = run >= 3 ? 3 : 1;
            result += Padded(msec, used);
            break;
        case '/':
            result += settings.DateSeparator;
            break;
        case ':':
            result += settings.TimeSeparator;
            break;
        default:
            result += c;
            break;
        }
        pos += used;
    }
    return result;
}

AnsiString DateToStr(TDateTime value)
{
    return FormatDateTime(FormatSettings().ShortDateFormat, value);
}

AnsiString TimeToStr(TDateTime value)
{
    return FormatDateTime(FormatSettings().LongTimeFormat, value);
}

AnsiString DateTimeToStr(TDateTime value)
{
    const TTimeStamp stamp = DecodeStamp(value, "date");
    // Midnight is left out, judged after rounding to milliseconds.
    if (stamp.MSecs == 0)
        return DateToStr(value);
    return DateToStr(value) + " " + TimeToStr(value);
}

TDateTime StrToDate(const AnsiString& text)
{
    TDateTime value = 0;
    if (!ParseDate(Trim(text), value))
        throw EConvertError("'" + MessageExcerpt(text) + "' is not a valid date");
    return value;
}

TDateTime StrToTime(const AnsiString& text)
{
    TDateTime value = 0;
    if (!ParseTime(Trim(text), value))
        throw EConvertError("'" + MessageExcerpt(text) + "' is not a valid time");
    return value;
}

TDateTime StrToDateTime(const AnsiString& text)
{
    const std::string s = Trim(text);
    // Splits at the first blank; the second Trim allows several. Without a blank the whole text
    // must be a date, and the time stays 0.
    const size_t blank = s.find(' ');
    TDateTime date = 0;
    TDateTime time = 0;
    const bool valid
        = ParseDate(s.substr(0, blank), date) && (blank == std::string::npos || ParseTime(Trim(s.substr(blank)), time));
    if (!valid)
        throw EConvertError("'" + MessageExcerpt(text) + "' is not a valid date and time");
    return ComposeDateTime(date, time);
}

}
