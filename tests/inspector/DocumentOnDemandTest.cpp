// A script makes its form only once a command works on it: commands that
// need none leave it unmade, and the first that does finds the demo form as
// an eager start would have given it.

#include "BatchRunSupport.h"
#include "ProgramRunSupport.h"

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/PackageSet.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace inspector::testing;

TEST(DocumentOnDemand, OnlyACommandOnTheFormMakesItAndOnlyOnce)
{
    std::optional<inspector::TFormDocument> document;
    int made = 0;
    std::ostringstream out;
    inspector::TBatchInterpreter interpreter(
        [&]() -> inspector::TFormDocument& {
            ++made;
            document.emplace(inspector::CreateDemoForm());
            return *document;
        },
        out);
    inspector::TPackageSet packages;
    interpreter.SetPackages(&packages);

    // Comments, help, packages, an unknown command and a usage error.
    for (const char* line : { "# comment", "", "help", "help select", "packages", "frobnicate", "select", "quit" })
        interpreter.RunLine(line);
    EXPECT_EQ(made, 0) << out.str();
    EXPECT_NE(out.str().find("select NAME..."), std::string::npos) << out.str();

    out.str({});
    EXPECT_TRUE(interpreter.RunLine("select Sample1"));
    EXPECT_TRUE(interpreter.RunLine("set Width 77"));
    EXPECT_TRUE(interpreter.RunLine("get Width"));
    EXPECT_TRUE(interpreter.RunLine("undo"));
    EXPECT_TRUE(interpreter.RunLine("get Width"));
    EXPECT_EQ(out.str(), "77\n100\n");
    EXPECT_EQ(made, 1);
}

// What making the form raised is the error of the command that needed it;
// the script goes on, and a later command tries again.
TEST(DocumentOnDemand, AFormThatCannotBeMadeFailsTheCommandThatNeedsIt)
{
    std::optional<inspector::TFormDocument> document;
    int calls = 0;
    std::ostringstream out;
    inspector::TBatchInterpreter interpreter(
        [&]() -> inspector::TFormDocument& {
            if (++calls == 1)
                throw vcl::EConvertError("no form today");
            document.emplace(inspector::CreateDemoForm());
            return *document;
        },
        out);
    EXPECT_FALSE(interpreter.RunLine("select Sample1"));
    EXPECT_TRUE(interpreter.RunLine("help quit"));
    EXPECT_TRUE(interpreter.RunLine("select Sample2"));
    EXPECT_TRUE(interpreter.RunLine("get Width"));
    const std::vector<std::string> lines = SplitLines(out.str());
    ASSERT_GE(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines.front(), "error: EConvertError: no form today");
    EXPECT_EQ(lines.back(), "80");
    EXPECT_EQ(calls, 2);
}

// The program: a script that starts with packages still has the demo form,
// Sample1's pictures and all, for what follows; one that never needs the
// form prints just what it asked for.
TEST(DocumentOnDemand, TheProgramsDemoFormIsThereAfterPackages)
{
    const TRun run = RunProgram({ "--batch" }, "packages\nselect Sample1\nget Width\nget Picture\nget Glyph\n");
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 4u) << run.Out;
    EXPECT_EQ(lines[0].rfind("Vantor52 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "100");
    EXPECT_EQ(lines[2], "(TCompressedImage)");
    EXPECT_EQ(lines[3], "(TBitmap)");

    const TRun helpOnly = RunProgram({ "--no-package", "--batch" }, "packages\nhelp quit\n");
    EXPECT_EQ(helpOnly.Status, 0) << helpOnly.Err;
    EXPECT_EQ(SplitLines(helpOnly.Out).front(), "quit");
}

}
