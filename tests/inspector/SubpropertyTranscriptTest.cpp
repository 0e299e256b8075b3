// The colour and date/time rows through the vantor-inspector program with
// the package loaded: a batch script on the demo form, in English and in
// German, and the transcript it prints.

#include "ProgramRunSupport.h"

#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using inspector::testing::SplitLines;

// One command and the lines it prints. In the expected lines "<date>",
// "<year>", "<day>" and "<serial>" stand for today's date text, year, day
// of the month and whole-day number, which the script cannot know.
struct TStep {
    const char* Command;
    // An empty list means the command must print nothing: it adds no expected line, so an
    // unexpected one makes the whole comparison fail.
    std::vector<std::string> Output;
};

// The texts that replace the marks, all derived from one reading of the date so that they agree
// with each other.
struct TToday {
    std::string Date;
    std::string Year;
    std::string Day;
    std::string Serial;
};

TToday Today()
{
    const vcl::TDateTime today = vcl::Date();
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    vcl::DecodeDate(today, year, month, day);
    // The month is decoded only because DecodeDate fills all three parts; no mark uses it.
    return { vcl::DateToStr(today), vcl::IntToStr(year), vcl::IntToStr(day), vcl::FloatToStr(today) };
}

// Replaces every occurrence of each mark. The line is taken by value, so the step keeps its marks
// and can be expanded again for another day.
std::string Substitute(std::string line, const TToday& today)
{
    const std::pair<const char*, const std::string*> marks[] = { { "<date>", &today.Date }, { "<year>", &today.Year },
        { "<day>", &today.Day }, { "<serial>", &today.Serial } };
    // Each search starts again at the front of the line, so the loop ends only because a
    // replacement text never contains the mark it replaces.
    for (const auto& [mark, text] : marks)
        for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark))
            line.replace(at, std::string(mark).size(), *text);
    return line;
}

// Flattens the steps into one list, in order, to match the transcript. A step with no output
// leaves no trace: the first three colour steps give 0 + 1 + 3 = 4 lines.
std::vector<std::string> Expected(const std::vector<TStep>& steps, const TToday& today)
{
    std::vector<std::string> lines;
    for (const TStep& step : steps)
        for (const std::string& line : step.Output)
            lines.push_back(Substitute(line, today));
    return lines;
}

struct TResult {
    // Stays -1 until a run fills it in, so an unset result does not look like success.
    int Status = -1;
    std::vector<std::string> Lines;
};

// Runs the program with the package on the steps' commands.
TResult RunSteps(const std::vector<TStep>& steps, const std::vector<std::string>& options)
{
    std::string script;
    // One command per line, in step order, since later steps build on the selection and values
    // left by earlier ones.
    for (const TStep& step : steps)
        script += std::string(step.Command) + '\n';
    const inspector::testing::TRun run = inspector::testing::RunScriptWithPackage(script, options);
    return { run.Status, SplitLines(run.Out) };
}

// Runs the steps and compares the transcript; today is taken before and
// after the run, so a run across midnight matches either day.
void ExpectTranscript(const std::vector<TStep>& steps, const std::vector<std::string>& options, int status)
{
    const TToday before = Today();
    const TResult result = RunSteps(steps, options);
    const TToday after = Today();
    EXPECT_EQ(result.Status, status);
    // Both days give the same lines unless midnight passed during the run. A match with the later
    // day ends the check quietly; otherwise the comparison with the earlier day decides, and it
    // prints the difference.
    if (result.Lines == Expected(steps, after))
        return;
    EXPECT_EQ(result.Lines, Expected(steps, before));
}

const std::string RangeError = "error: ERangeError: Range check error";

// The colour number holds blue, green and red from high to low, so red 255 turns $00332211 into
// $003322FF. A channel takes 0 to 255: 256, its hexadecimal form $100 and -1 are refused, and the
// following get shows that a refused value changes nothing.
TEST(SubpropertyTranscript, ColourChannels)
{
    const std::vector<TStep> steps = {
        { "select Sample1", {} },
        { "editor Color", { "TColorSubproperty (Vantor52)" } },
        { "rows Color", { "Red = $11", "Green = $22", "Blue = $33" } },
        { "editor Color.Green", { "TGreenElementProperty (Vantor52)" } },
        { "set Color.Red 255", {} },
        { "get Color", { "$003322FF" } },
        { "set Color.Green 256", { RangeError } },
        { "set Color.Green -1", { RangeError } },
        { "set Color.Green $100", { RangeError } },
        { "set Color.Green abc", { "error: EConvertError: 'abc' is not a valid integer value" } },
        { "get Color", { "$003322FF" } },
        { "rows Color", { "Red = $FF", "Green = $22", "Blue = $33" } },
        // Sample2 is red: both get the first one's colour with blue replaced.
        { "select Sample1 Sample2", {} },
        { "equal Color.Green", { "false" } },
        { "set Color.Blue $44", {} },
        { "prop Sample2.Color", { "$004422FF" } },
        { "equal Color.Green", { "true" } },
        { "select Button1", {} },
        { "editor Color", { "TColorSubproperty (Vantor52)" } },
        { "select Label1", {} },
        { "editor Color", { "TColorSubproperty (Vantor52)" } },
        { "select Form1", {} },
        { "editor Color", { "TColorSubproperty (Vantor52)" } },
    };
    // The script runs on after an error line, but the program then ends with status 1.
    ExpectTranscript(steps, {}, 1);
}

// Here put assigns a raw day number, with the time as its fraction, to set up a known start:
// 45366.5 is noon on 15 March 2024. It is repeated before the second month is typed, because the
// first has already moved the date to February and the step would prove nothing. The short form
// feb is accepted as well as the full name, and day and time stay as they were.
TEST(SubpropertyTranscript, DateTimeElements)
{
    const std::vector<TStep> steps = {
        { "select Sample1", {} },
        { "editor Created", { "TDateTimeSubproperty (Vantor52)" } },
        { "editor Date", { "TDateSubproperty (Vantor52)" } },
        { "editor Time", { "TTimeSubproperty (Vantor52)" } },
        { "rows Created",
            { "Year = 2024", "Month = February", "Day = 28", "Hours = 12", "Minutes = 0", "Seconds = 0",
                "MilliSeconds = 0" } },
        { "rows Date", { "Year = 2024", "Month = February", "Day = 28" } },
        { "rows Time", { "Hours = 18", "Minutes = 0", "Seconds = 0", "MilliSeconds = 0" } },
        { "editor Created.Month", { "TMonthProperty (Vantor52)" } },
        { "editor Created.Day", { "TDateTimeElementProperty (Vantor52)" } },
        // 15 March 2024, 23:00: the hour wraps to 0 on the same day.
        { "put Sample1.Created 45366.958333333333", {} },
        { "edit Created.Hours", {} },
        { "get Created", { "2024-03-15" } },
        { "get Created.Hours", { "0" } },
        { "put Sample1.Created 45366.5", {} },
        { "set Created.Month feb", {} },
        { "get Created", { "2024-02-15 12:00:00" } },
        { "put Sample1.Created 45366.5", {} },
        { "set Created.Month February", {} },
        { "get Created.Month", { "February" } },
        { "get Created", { "2024-02-15 12:00:00" } },
        // 31 January has no February to step to.
        { "put Sample1.Created 45322.5", {} },
        { "edit Created.Month", { "error: EConvertError: Invalid argument to date encode" } },
        { "get Created", { "2024-01-31 12:00:00" } },
        { "values Created", { "Now" } },
        { "values Created.Month",
            { "January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                "November", "December" } },
        { "set Date now", {} },
        { "get Date", { "<date>" } },
        { "prop Sample1.Date", { "<serial>" } },
    };
    ExpectTranscript(steps, {}, 1);
}

// Row names are translated, so the paths that address them are too: Color.Rot, not Color.Red. The
// keyword works in either case. Created takes the time of day as well, which cannot be predicted,
// so only its year and day are checked.
TEST(SubpropertyTranscript, GermanNamesAndKeyword)
{
    const std::vector<TStep> steps = {
        { "select Sample1", {} },
        { "rows Color", { "Rot = $11", "Gr\u00fcn = $22", "Blau = $33" } },
        { "set Color.Rot 0", {} },
        { "get Color", { "$00332200" } },
        { "values Created", { "Jetzt" } },
        { "set Date Jetzt", {} },
        { "prop Sample1.Date", { "<serial>" } },
        { "set Created jetzt", {} },
        { "get Created.Jahr", { "<year>" } },
        { "get Created.Tag", { "<day>" } },
        { "rows Time", { "Stunden = 18", "Minuten = 0", "Sekunden = 0", "Millisekunden = 0" } },
    };
    // No command here fails, hence status 0.
    ExpectTranscript(steps, { "--lang", "de" }, 0);
}

}
