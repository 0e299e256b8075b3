// The expression rows through the vantor-inspector program with the
// package loaded: a batch script on the demo form and the transcript it
// prints, line by line.

#include "ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using inspector::testing::SplitLines;

// One command and the lines it prints.
struct TStep {
    // Holds the line without its end; RunScript adds one, so a step must stay on a single line.
    std::string Command;
    // Empty for a command that prints nothing, such as a set that succeeds. A command that fails
    // has its error line here.
    std::vector<std::string> Output;
};

// Runs the steps as one script and gives the exit status and the printed lines.
std::pair<int, std::vector<std::string>> RunScript(const std::vector<TStep>& steps)
{
    // All steps go into one run of the program, so a value set by one step is still there for the
    // steps after it.
    std::string script;
    for (const TStep& step : steps)
        script += step.Command + '\n';
    const inspector::testing::TRun run = inspector::testing::RunScriptWithPackage(script);
    // Error lines are looked for in Out along with the values, so their place between the other
    // lines is checked too.
    return { run.Status, SplitLines(run.Out) };
}

// Joins the outputs of the steps and compares them with the printed lines as one list, so a
// missing or extra line anywhere fails the test. At least one step has to fail, because status 1
// is required.
void ExpectTranscript(const std::vector<TStep>& steps)
{
    std::vector<std::string> expected;
    for (const TStep& step : steps)
        expected.insert(expected.end(), step.Output.begin(), step.Output.end());
    const auto [status, lines] = RunScript(steps);
    // Some commands fail on purpose, so the run ends with status 1.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines, expected);
}

// The value is the result of the expression, not the text typed: with Width at 200,
// Width*$FFFFFFFF is reported as 858993459000. The bounds are those of the property's own integer
// type.
std::string RangeMessage(const std::string& value, const std::string& min, const std::string& max)
{
    return "error: Exception: Expression result " + value + " must be in the range [" + min + ", " + max + "]";
}

TEST(ExpressionTranscript, EvaluatesChecksAndWrites)
{
    // The numbers build on each other. Width starts at 100, so Height becomes 100 div 2 + 4 = 54
    // and then 100 div 4 + 4 = 29. Fractions put into an integer row round half to even: 10/4 is
    // 2.5 and gives 2, while 3.5 gives 4. A get after refused values shows that the last good one
    // stayed.
    const std::vector<TStep> steps = {
        { "select Sample1", {} },
        { "set Height \"Width div 2 + 4\"", {} },
        { "get Height", { "54" } },
        // Unquoted, the expression is the rest of the line.
        { "set Height Width div 4 + 4", {} },
        { "get Height", { "29" } },
        { "set Width \"Width + 10\"", {} },
        { "get Width", { "110" } },
        { "set ByteProp 255", {} },
        { "set ByteProp 256", { RangeMessage("256", "0", "255") } },
        { "set ByteProp -1", { RangeMessage("-1", "0", "255") } },
        { "get ByteProp", { "255" } },
        { "set ShortintProp -128", {} },
        { "set ShortintProp 200", { RangeMessage("200", "-128", "127") } },
        { "get ShortintProp", { "-128" } },
        { "set CardinalProp -1", { RangeMessage("-1", "0", "4294967295") } },
        { "set CardinalProp 4294967296", { RangeMessage("4294967296", "0", "4294967295") } },
        { "get CardinalProp", { "4000000000" } },
        { "set CardinalProp $FFFFFFFF", {} },
        { "get CardinalProp", { "4294967295" } },
        { "set Left 2147483648", { RangeMessage("2147483648", "-2147483648", "2147483647") } },
        { "set Left 10/4", {} },
        { "get Left", { "2" } },
        { "set Left 3.5", {} },
        { "get Left", { "4" } },
        { "set Int64Prop \"1 shl 62\"", {} },
        { "get Int64Prop", { "4611686018427387904" } },
        { "set DoubleProp 1e3/8", {} },
        { "get DoubleProp", { "125" } },
        { "set SingleProp \"2.5 + 0\"", {} },
        { "get SingleProp", { "2.5" } },
    };
    ExpectTranscript(steps);
}

TEST(ExpressionTranscript, FailuresLeaveTheValue)
{
    // No set here succeeds, so the two gets at the end must show the values the sample starts
    // with, 50 and 3.14159. Integer div and floating point / report a zero divisor with different
    // exception classes.
    const std::vector<TStep> steps = {
        { "select Sample1", {} },
        { "set Height \"\"", { "error: Exception: Syntax error in expression" } },
        { "set Height \"2 3\"", { "error: Exception: Syntax error in expression" } },
        { "set Height 2+", { "error: Exception: Syntax error: missing operand in expression" } },
        { "set Height 2*", { "error: Exception: Syntax error: missing term at end of expression" } },
        { "set Height (2", { "error: Exception: Syntax error: unbalanced parentheses" } },
        { "set Height .5", { "error: Exception: Unknown character: '.'" } },
        { "set Height Widht", { "error: Exception: No property named 'Widht'" } },
        { "set Height Visible", { "error: Exception: Property 'Visible' is not numeric" } },
        { "set Height Font.Size", { "error: Exception: Property 'Font' is not numeric" } },
        { "set Height \"5 div 0\"", { "error: EDivByZero: Division by zero" } },
        { "set DoubleProp 1/0", { "error: EZeroDivide: Floating point division by zero" } },
        // Nesting deeper than the parser takes is refused, not a crash.
        { "set Height \"" + std::string(100000, '(') + "\"", { "error: EStackOverflow: Stack overflow" } },
        { "get Height", { "50" } },
        { "get DoubleProp", { "3.14159" } },
    };
    ExpectTranscript(steps);
}

TEST(ExpressionTranscript, EditorsAndSelection)
{
    // Not const, because the list is put together in three parts: the selection, one editor step
    // for each row of the table, and the steps on two components.
    std::vector<TStep> steps = { { "select Sample1", {} } };
    // Integer and floating point rows show an editor with the package's suffix; the character,
    // string, variant and enumeration rows show one without it.
    const std::pair<const char*, const char*> editors[] = {
        { "Width", "TIntegerExpressionProperty (Vantor52)" },
        { "ByteProp", "TIntegerExpressionProperty (Vantor52)" },
        { "WordProp", "TIntegerExpressionProperty (Vantor52)" },
        { "CardinalProp", "TIntegerExpressionProperty (Vantor52)" },
        { "SmallintProp", "TIntegerExpressionProperty (Vantor52)" },
        { "ShortintProp", "TIntegerExpressionProperty (Vantor52)" },
        { "Int64Prop", "TInt64ExpressionProperty (Vantor52)" },
        { "SingleProp", "TFloatExpressionProperty (Vantor52)" },
        { "DoubleProp", "TFloatExpressionProperty (Vantor52)" },
        { "ExtendedProp", "TFloatExpressionProperty (Vantor52)" },
        { "CharProp", "TCharProperty" },
        { "StringProp", "TStringProperty" },
        { "VariantProp", "TVariantProperty" },
        { "Align", "TEnumProperty" },
    };
    for (const auto& [row, editor] : editors)
        steps.push_back({ std::string("editor ") + row, { editor } });
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it would come out changed if it
    // went through one. With both samples selected the expression is worked out once, from
    // Sample1: 100*2 puts 200 in both, where Sample2's own 80 would have given 160. The result out
    // of range changes neither.
    const std::vector<TStep> selection = {
        { "get Int64Prop", { "9007199254740993" } },
        { "select Sample1 Sample2", {} },
        { "prop Sample2.Width", { "80" } },
        { "set Width Width*2", {} },
        { "prop Sample1.Width", { "200" } },
        { "prop Sample2.Width", { "200" } },
        { "set Width Width*$FFFFFFFF", { RangeMessage("858993459000", "-2147483648", "2147483647") } },
        { "prop Sample2.Width", { "200" } },
    };
    // These steps come last because they change the selection, and the editor steps are meant for
    // Sample1 alone.
    steps.insert(steps.end(), selection.begin(), selection.end());
    ExpectTranscript(steps);
}

}
