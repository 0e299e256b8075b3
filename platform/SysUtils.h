#pragma once

// Text, number and date/time routines on single-byte strings. Numbers are
// read and written with "." as the decimal mark, whatever the process
// locale says.

#include "Exceptions.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace vcl {

// Single-byte texts hold UTF-8, the system's encoding for file names and
// terminals, so that every character a user types survives.
using AnsiString = std::string;

// The code point of the UTF-8 sequence at `at`, moving `at` past it. A
// byte that starts no well-formed sequence stands for the character of its
// own code, as Latin-1 would read it, so that no text fails to decode.
char32_t NextCodePoint(const AnsiString& text, size_t& at);
// The position of the first byte that starts no well-formed UTF-8
// sequence, or npos for a text that is all UTF-8.
size_t FindInvalidUtf8(const AnsiString& text);
// Appends the UTF-8 of `code`; a surrogate code (which no UTF-8 holds)
// becomes U+FFFD.
void AppendCodePoint(AnsiString& text, char32_t code);
// Appends `code` in UTF-16: beyond 16 bits as a surrogate pair.
void AppendUtf16(std::u16string& text, char32_t code);

// One argument of Format: an integer (32 or 64 bits), a float or a text.
class TVarRec {
public:
    TVarRec(int value)
        : FValue(int64_t { value })
    {
    }
    TVarRec(unsigned value)
        : FValue(int64_t { value })
    {
    }
    TVarRec(long value)
        : FValue(int64_t { value })
    {
    }
    TVarRec(long long value)
        : FValue(int64_t { value })
    {
    }
    TVarRec(unsigned long value)
        : FValue(static_cast<int64_t>(value))
    {
    }
    TVarRec(unsigned long long value)
        : FValue(static_cast<int64_t>(value))
    {
    }
    TVarRec(double value)
        : FValue(static_cast<long double>(value))
    {
    }
    TVarRec(long double value)
        : FValue(value)
    {
    }
    TVarRec(const char* value)
        : FValue(std::string(value))
    {
    }
    TVarRec(std::string value)
        : FValue(std::move(value))
    {
    }
    TVarRec(char value)
        : FValue(std::string(1, value))
    {
    }

    const std::variant<int64_t, long double, std::string>& Value() const { return FValue; }

private:
    std::variant<int64_t, long double, std::string> FValue;
};

// "%[index:][-][width][.precision]type" with types d u x e f g n s m and "%%".
// The index counts from 0; "*" takes a width or precision from the arguments.
// Hexadecimal digits are upper case, and %u and %x show a negative argument
// as its 64-bit two's complement. A precision gives %d, %u and %x their least
// number of digits, %e and %g their significant digits (15 by default), %f,
// %n and %m their decimals (2 by default) and %s its most characters. A
// mismatch of type and argument, or a missing argument, raises EConvertError.
AnsiString Format(const AnsiString& pattern, std::initializer_list<TVarRec> args);

AnsiString IntToStr(int64_t value);
// Upper-case digits, at least `digits` of them; a negative value shows as its
// 64-bit two's complement.
AnsiString IntToHex(int64_t value, int32_t digits);
// Decimal or "$" hexadecimal, leading and trailing blanks allowed; EConvertError
// "'TEXT' is not a valid integer value" otherwise (and for values beyond 32 bits).
// "$" texts of up to 8 (StrToInt) or 16 (StrToInt64) significant digits are
// read as a bit pattern, so "$FFFFFFFF" is -1 for StrToInt.
int32_t StrToInt(const AnsiString& text);
int64_t StrToInt64(const AnsiString& text);
int32_t StrToIntDef(const AnsiString& text, int32_t defaultValue);
bool TryStrToInt(const AnsiString& text, int32_t& value);
bool TryStrToInt64(const AnsiString& text, int64_t& value);

// EConvertError "'TEXT' is not a valid floating point value".
long double StrToFloat(const AnsiString& text);
bool TryStrToFloat(const AnsiString& text, long double& value);
// As TryStrToInt64 and TryStrToFloat for a text without blanks around it,
// read where it lies.
bool TryTextToInt64(std::string_view text, int64_t& value);
bool TryTextToFloat(std::string_view text, long double& value);
// Shortest text that reads back to the same value at 15 significant digits
// (the platform's general format); exponent form ("1E15", "1E-6") for values
// of 1E15 and more or below 1E-5.
AnsiString FloatToStr(long double value);

// ffGeneral: `precision` significant digits, exponent form when the value has
// more digits before the mark or is below 1E-5, the exponent with at least
// `digits` digits. ffExponent: "d.dddE+xxx". ffFixed, ffNumber (thousands
// separated by ","), ffCurrency: `digits` decimals, general form when the
// value has more than `precision` digits before the mark. NAN, INF, -INF.
// A value exactly halfway between two results rounds to the even one.
enum class TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
AnsiString FloatToStrF(long double value, TFloatFormat format, int32_t precision, int32_t digits);

// The shortest decimal text that reads back to exactly `value` as a double
// (or as a float, with the `float` overload); exponent form outside 1E-5 .. 1E15.
AnsiString FloatToShortestStr(double value);
AnsiString FloatToShortestStr(float value);
AnsiString FloatToShortestStr(long double value);

int32_t CompareText(const AnsiString& a, const AnsiString& b);
int32_t CompareStr(const AnsiString& a, const AnsiString& b);
bool SameText(const AnsiString& a, const AnsiString& b);
AnsiString UpperCase(const AnsiString& text);
AnsiString LowerCase(const AnsiString& text);
AnsiString Trim(const AnsiString& text);
AnsiString TrimLeft(const AnsiString& text);
AnsiString TrimRight(const AnsiString& text);
AnsiString QuotedStr(const AnsiString& text);
// What a message quotes of a text the user gave: the text itself when it is
// short, else its first characters and "...", so that a huge token gives a
// short error line. A UTF-8 sequence is never cut.
AnsiString MessageExcerpt(const AnsiString& text);

// ---- Date and time ------------------------------------------------------

// Days since 30 December 1899 in the whole part; the time of day in the
// fraction. Before that day the whole part counts back and the fraction
// still counts forward from midnight.
using TDateTime = double;

constexpr double MSecsPerDay = 24.0 * 60 * 60 * 1000;
constexpr int32_t DateDelta = 693594; // days from 1 January 0001 to 30 December 1899

bool IsLeapYear(uint16_t year);
// Days of each month for an ordinary and a leap year, January first.
using TDayTable = std::array<uint16_t, 12>;
const TDayTable& MonthDays(bool leapYear);

// EConvertError for parts that form no date ("Invalid argument to date encode")
// or no time ("Invalid argument to time encode").
TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day);
TDateTime EncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec);
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date);
bool TryEncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec, TDateTime& time);
// The time of day is rounded to the nearest millisecond; a value that rounds
// up to midnight decodes as 00:00:00.000 of the next day, for DecodeDate and
// DecodeTime alike. EConvertError ("Invalid argument to date decode" / "...
// time decode") for a value that is not finite or beyond the years 1..9999.
void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);
// A date (whole days) and a time of day (a fraction) as one value. A plain sum
// goes wrong before 30 December 1899, where the fraction is subtracted.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

TDateTime Now();
TDateTime Date();
TDateTime Time();

// The settings the date and time texts follow. ShortDateFormat and
// LongTimeFormat use the tokens yyyy yy mm m dd d hh h nn n ss s zzz and
// the separators given here.
struct TFormatSettings {
    char DateSeparator = '-';
    char TimeSeparator = ':';
    AnsiString ShortDateFormat = "yyyy-mm-dd";
    AnsiString LongTimeFormat = "hh:nn:ss";
    // Put before the amount by ffCurrency and Format's %m.
    AnsiString CurrencyString = "$";
    std::array<AnsiString, 12> ShortMonthNames { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
        "Nov", "Dec" };
    std::array<AnsiString, 12> LongMonthNames { "January", "February", "March", "April", "May", "June", "July",
        "August", "September", "October", "November", "December" };
};

// The process-wide settings; changing them changes every later conversion.
TFormatSettings& FormatSettings();
const std::array<AnsiString, 12>& LongMonthNames();
const std::array<AnsiString, 12>& ShortMonthNames();

AnsiString FormatDateTime(const AnsiString& format, TDateTime value);
AnsiString DateToStr(TDateTime value);
AnsiString TimeToStr(TDateTime value);
// The date, then the time when the time of day is not midnight.
AnsiString DateTimeToStr(TDateTime value);
// EConvertError "'TEXT' is not a valid date" / "... time" / "... date and time".
TDateTime StrToDate(const AnsiString& text);
TDateTime StrToTime(const AnsiString& text);
TDateTime StrToDateTime(const AnsiString& text);

}
