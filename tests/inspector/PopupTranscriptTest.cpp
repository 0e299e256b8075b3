// The set rows' pop-up through the vantor-inspector program with the
// package loaded: batch scripts that click its check boxes, run its menu,
// press Enter and Esc, take the activation away and drop its editor, and
// the transcript they print.

#include "ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using inspector::testing::SplitLines;

// One command and the lines it prints; in an expected line a "*" word
// stands for any one word (a width that depends on the font).
struct TStep {
    // Holds a bare pointer, so the text must outlive the step; the tests pass string literals.
    const char* Command;
    // An empty list is a check too: the command must print nothing, since an extra line makes the
    // line counts differ.
    std::vector<std::string> Output;
};

// Splits at white space, so the amount of spacing between words is not compared; a blank line
// gives an empty list.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The "*" counts only on the expected side: "8 8 * 17 true fsBold" matches "8 8 60 17 true
// fsBold", but not the same line with 18 for 17.
bool Matches(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> want = Words(expected);
    const std::vector<std::string> got = Words(actual);
    // Equal counts keep got[i] in range below and hold each "*" to exactly one word, neither none
    // nor two.
    if (want.size() != got.size())
        return false;
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] != "*" && want[i] != got[i])
            return false;
    }
    return true;
}

// Runs all steps as one script in a single program run, so each step sees what the earlier ones
// left, while separate tests share no state. `status` is the exit status expected: 1 if the steps
// include a command that fails, else 0.
void ExpectTranscript(const std::vector<TStep>& steps, int status)
{
    // These three commands must print nothing, as no output is expected for them. The cursor point
    // is where the pop-up's "form 500 400" lines come from; a test may set cursor and screen again
    // in its own steps.
    std::string script = "select Sample1\ncursor 500 400\nscreen 4000 3000\n";
    std::vector<std::string> expected;
    for (const TStep& step : steps) {
        script += std::string(step.Command) + '\n';
        expected.insert(expected.end(), step.Output.begin(), step.Output.end());
    }
    const inspector::testing::TRun run = inspector::testing::RunScriptWithPackage(script);
    // Does not end the test on failure, so the transcript is still compared when the status is
    // wrong.
    EXPECT_EQ(run.Status, status) << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Out);
    // The sizes are compared first because the loop indexes both lists by the length of one; it
    // stops at the first line that differs.
    bool same = lines.size() == expected.size();
    for (size_t i = 0; same && i < lines.size(); ++i)
        same = Matches(expected[i], lines[i]);
    EXPECT_TRUE(same) << "script:\n" << script << "output:\n" << run.Out;
}

const std::string NoPopup = "error: no pop-up is open";

// Check boxes toggle: from [fsBold], clicks 1, 3 and 0 add fsItalic, add fsStrikeOut and remove
// fsBold. Boxes stand 19 apart from 8 down, which makes the form 8 + 4 * 19 = 84 high. The status
// is 1 because popup-state fails once the pop-up has closed.
TEST(PopupTranscript, ClicksWriteAtOnceCancelRestoresAcceptKeepsDeactivationWritesAndCloses)
{
    ExpectTranscript(
        {
            { "put Sample1.FontStyles [fsBold]", {} },
            { "popup FontStyles", {} },
            { "popup-state",
                { "8 8 * 17 true fsBold", "8 27 * 17 false fsItalic", "8 46 * 17 false fsUnderline",
                    "8 65 * 17 false fsStrikeOut", "form 500 400 * 84" } },
            { "popup-click 1", {} },
            { "prop Sample1.FontStyles", { "[fsBold, fsItalic]" } },
            { "popup-click 3", {} },
            { "popup-click 0", {} },
            { "prop Sample1.FontStyles", { "[fsItalic, fsStrikeOut]" } },
            { "popup-key Esc", {} },
            { "prop Sample1.FontStyles", { "[fsBold]" } },
            { "popup-state", { NoPopup } },
            { "popup FontStyles", {} },
            { "popup-click 2", {} },
            { "popup-key Enter", {} },
            { "prop Sample1.FontStyles", { "[fsBold, fsUnderline]" } },
            { "popup-state", { NoPopup } },
            // A new pop-up: its Cancel target is the value of this moment.
            { "popup FontStyles", {} },
            { "popup-click 0", {} },
            { "popup-deactivate", {} },
            { "prop Sample1.FontStyles", { "[fsUnderline]" } },
            { "popup-state", { NoPopup } },
            { "popup FontStyles", {} },
            { "popup-click 0", {} },
            { "popup-menu Cancel", {} },
            { "prop Sample1.FontStyles", { "[fsUnderline]" } },
        },
        1);
}

// The menu items leave the pop-up open, so the steps can go on clicking. Esc at the end tells the
// two possible targets apart: one taken at the second opening would give [akBottom], not [akLeft,
// akTop].
TEST(PopupTranscript, SelectAllResetAndAReusedPopUpKeepTheFirstValue)
{
    ExpectTranscript(
        {
            { "prop Sample1.Anchors", { "[akLeft, akTop]" } },
            { "popup Anchors", {} },
            { "popup-menu Select &All", {} },
            { "prop Sample1.Anchors", { "[akLeft, akTop, akRight, akBottom]" } },
            { "popup-menu Reset", {} },
            { "prop Sample1.Anchors", { "[akLeft, akTop]" } },
            { "popup-state",
                { "8 8 * 17 true akLeft", "8 27 * 17 true akTop", "8 46 * 17 false akRight",
                    "8 65 * 17 false akBottom", "form 500 400 * 84" } },
            { "popup-menu Select None", {} },
            { "prop Sample1.Anchors", { "[]" } },
            // Opened again by the same row while open: the same pop-up, whose
            // Cancel target stays the value it was made with.
            { "popup-click 3", {} },
            { "popup Anchors", {} },
            { "popup-state",
                { "8 8 * 17 false akLeft", "8 27 * 17 false akTop", "8 46 * 17 false akRight",
                    "8 65 * 17 true akBottom", "form 500 400 * 84" } },
            { "prop Sample1.Anchors", { "[akBottom]" } },
            { "popup-key Esc", {} },
            { "prop Sample1.Anchors", { "[akLeft, akTop]" } },
        },
        0);
}

// The pop-up stays bound to the component it was opened on: after Sample2 is selected, click 0
// still takes ofReadOnly out of Sample1, and Esc restores Sample1 while Sample2 stays empty.
TEST(PopupTranscript, ThePopUpKeepsWritingAfterItsEditorIsDropped)
{
    ExpectTranscript(
        {
            { "put Sample1.OpenOptions [ofReadOnly]", {} },
            { "popup OpenOptions", {} },
            { "popup-click 19", {} },
            { "popup-destroy-editor", {} },
            { "popup-click 1", {} },
            { "prop Sample1.OpenOptions", { "[ofReadOnly, ofOverwritePrompt, ofEnableSizing]" } },
            { "select Sample2", {} },
            { "popup-click 0", {} },
            { "prop Sample1.OpenOptions", { "[ofOverwritePrompt, ofEnableSizing]" } },
            { "popup-key Esc", {} },
            { "prop Sample1.OpenOptions", { "[ofReadOnly]" } },
            { "prop Sample2.OpenOptions", { "[]" } },
        },
        0);
}

// Failed commands do not stop the script, so several error messages are checked in one run, which
// then ends with status 1.
TEST(PopupTranscript, TheTenSetRowsOpenAPopUpShiftKeepsTheStockEditor)
{
    std::vector<TStep> steps;
    for (const char* row : { "editor FontStyles", "editor BorderIcons", "editor MenuAnimation", "editor Anchors",
             "editor GridOptions", "editor OpenOptions", "editor FontDialogOptions", "editor ColorDialogOptions",
             "editor PrintDialogOptions", "editor FindOptions" })
        steps.push_back({ row, { "TSetEditProperty (Vantor52)" } });
    steps.push_back({ "editor Shift", { "TSetProperty" } });
    steps.push_back({ "attrs FindOptions", { "paSubProperties paDialog paMultiSelect paSortList paReadOnly paRevertable" } });
    steps.push_back({ "editor FindOptions.frDown", { "TSetElementPropertyEx (Vantor52)" } });
    steps.push_back({ "popup Shift", { "error: the editor of 'Shift' opened no pop-up" } });
    // The refused opening just before must leave no pop-up behind.
    steps.push_back({ "popup-click 0", { NoPopup } });
    steps.push_back({ "popup GridOptions", {} });
    // Boxes count from 0, so with 15 of them the last is 14 and 15 is the first number refused.
    steps.push_back({ "popup-click 15", { "error: no check box 15; the pop-up has 15" } });
    steps.push_back({ "popup-key Tab", { "error: expected Enter or Esc, not 'Tab'" } });
    steps.push_back({ "popup-menu Nothing", { "error: the pop-up's menu has no item 'Nothing'" } });
    // Prints nothing only if the pop-up is still open, which shows that the three refused commands
    // before it did not close it.
    steps.push_back({ "popup-key Enter", {} });
    ExpectTranscript(steps, 1);
}

// Five boxes make the form 8 + 5 * 19 = 103 high. Below the cursor it would reach 200 + 103 = 303,
// past the screen's 240, so its top goes to 200 - 103 = 97.
TEST(PopupTranscript, NearTheScreensCornerThePopUpOpensAboveAndLeftOfTheCursor)
{
    ExpectTranscript(
        {
            { "cursor 300 200", {} },
            { "screen 320 240", {} },
            // No window under the cursor: the cursor point stands in for it.
            { "popup ColorDialogOptions", {} },
            { "popup-state",
                { "8 8 * 17 false cdFullOpen", "8 27 * 17 false cdPreventFullOpen", "8 46 * 17 false cdShowHelp",
                    "8 65 * 17 false cdSolidColor", "8 84 * 17 false cdAnyColor", "form * 97 * 103" } },
            { "popup-key Esc", {} },
        },
        0);
}

}

namespace {

// The pop-up's class goes with the package: an open one is freed first.
TEST(PopupTranscript, APopUpOpenWhenTheProgramEndsGoesWithThePackage)
{
    // The script ends without Enter or Esc. A crash while the package unloads would show as a
    // status other than 0.
    ExpectTranscript({ { "popup FontStyles", {} }, { "popup-click 1", {} } }, 0);
}

}
