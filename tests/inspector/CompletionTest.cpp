// Tab completion on the demo form with the stock editors: what one press
// of Tab does to a line, from command names to a row's values and file
// names.

#include "InspectorTestSupport.h"

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/cli/Completion.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/InspectorModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using inspector::TCompleter;
using inspector::TCompletionStep;

// The completer is built from this list and the empty-line test counts its listing against the
// same list, so a new command needs no change to that count.
const std::vector<std::string> Usages = inspector::TBatchInterpreter::Usages();

class CompletionTest : public ::testing::Test {
protected:
    CompletionTest() { FModel.Select({ FForm->FindComponent("Sample1") }); }

    // Declaration order matters here: the model is built on the form and the completer on the
    // model, so the form must come first and is destroyed last.
    std::unique_ptr<TComponent> FForm = inspector::CreateDemoForm();
    inspector::TInspectorModel FModel { *FForm };
    TCompleter FCompleter { FModel, Usages };
};

// Erase counts the characters taken off the end of the line and Insert is what goes in their
// place, so "help sa" with 2 and "save " becomes "help save ".
struct TCase {
    const char* Line;
    size_t Erase;
    const char* Insert;
};

TEST_F(CompletionTest, OnePressInsertsTheOnlyCandidateOrWhatAllShare)
{
    // A trailing blank marks a finished word; "Sample" has none because Sample1 and Sample2 both
    // still fit. Where letter case is corrected, the erased part covers the whole word: "font.si"
    // is 7 characters, replaced by "Font.Size ".
    const TCase cases[] = {
        { "sel", 3, "select " },
        { "help sa", 2, "save " },
        { "select sam", 3, "Sample" },
        { "select Sample1 bu", 2, "Button1 " },
        { "get Fo", 2, "Font" }, // Font and FontStyles share it; Font has sub-rows
        { "get font.si", 7, "Font.Size " },
        { "set Visible t", 1, "True " },
        { "set Align alCl", 4, "alClient " },
        { "set Color clFu", 4, "clFuchsia " },
        { "set Visible \"f", 2, "\"False\" " },
        { "draw Visible out.png 20 16 s", 1, "selected " },
        { "prop Sam", 3, "Sample" },
        { "prop Sample1.Fo", 10, "Sample1.Font" },
        { "prop Sample1.Font.Si", 15, "Sample1.Font.Size " },
        { "put sample2.fontst", 14, "Sample2.FontStyles " },
    };
    for (const TCase& c : cases) {
        const TCompletionStep step = FCompleter.Complete(c.Line);
        EXPECT_EQ(step.Erase, c.Erase) << c.Line;
        EXPECT_EQ(step.Insert, c.Insert) << c.Line;
        EXPECT_TRUE(step.Listing.empty()) << c.Line;
    }
}

TEST_F(CompletionTest, ListsTheCandidatesWhenNothingMoreIsShared)
{
    using TList = std::vector<std::string>;
    EXPECT_EQ(FCompleter.Complete("select Sample").Listing, (TList { "Sample1", "Sample2" }));
    EXPECT_EQ(FCompleter.Complete("set Visible ").Listing, (TList { "False", "True" }));
    // Leading blanks do not count as a word, and the names come in an order that is not
    // alphabetical.
    EXPECT_EQ(FCompleter.Complete("  s").Listing, (TList { "select", "set", "save", "screen" }));
    const TList fontRows = FCompleter.Complete("get Font.").Listing;
    EXPECT_NE(std::find(fontRows.begin(), fontRows.end(), "Size"), fontRows.end());
    EXPECT_NE(std::find(fontRows.begin(), fontRows.end(), "Name"), fontRows.end());
    EXPECT_EQ(FCompleter.Complete("").Listing.size(), Usages.size());
}

TEST_F(CompletionTest, OffersNothingWhereNothingFits)
{
    // The lines fail for different reasons: an unknown command or name, a row without sub-rows
    // such as Width, an argument past the last one, or a word no candidate begins with.
    for (const char* line :
        { "frobnicate x", "quit ", "get Nothing.", "get Width.", "set Nowhere ", "draw Visible a b ",
            "draw Visible out.png 20 16 selected ", "set Visible Tx", "prop Nobody.Width", "select Sample1x" }) {
        const TCompletionStep step = FCompleter.Complete(line);
        EXPECT_TRUE(step.Insert.empty() && step.Listing.empty()) << line;
    }
    // Without a selection there are no rows.
    FModel.Select({});
    EXPECT_TRUE(FCompleter.Complete("get ").Listing.empty());
}

TEST_F(CompletionTest, CompletesFileNamesQuotingThoseWithBlanks)
{
    namespace fs = std::filesystem;
    inspector::testing::TTempPath scratch("files");
    const fs::path folder = scratch.Str();
    fs::create_directories(folder / "my folder");
    std::ofstream(folder / "my file.txt") << "x";
    std::ofstream(folder / "plain.png") << "x";
    std::ofstream(folder / ".hidden") << "x";
    const std::string dir = folder.string() + "/";

    const TCompletionStep plain = FCompleter.Complete("save " + dir + "pl");
    EXPECT_EQ(plain.Insert, dir + "plain.png ");
    const TCompletionStep shared = FCompleter.Complete("save " + dir + "my");
    // The file and the folder share "my f". The blank calls for an opening quote, which stays open
    // because the name is not finished.
    EXPECT_EQ(shared.Insert, "\"" + dir + "my f");
    const TCompletionStep intoFolder = FCompleter.Complete("save \"" + dir + "my fo");
    EXPECT_EQ(intoFolder.Insert, "\"" + dir + "my folder/");
    // The 6 characters beyond the folder path are the opening quote and "my fo".
    EXPECT_EQ(intoFolder.Erase, dir.size() + 6);
    // The hidden file is left out here and offered only once its dot is typed, as below.
    EXPECT_EQ(FCompleter.Complete("save " + dir).Listing,
        (std::vector<std::string> { "my file.txt", "my folder/", "plain.png" }));
    EXPECT_EQ(FCompleter.Complete("draw Visible " + dir + ".h").Insert, dir + ".hidden ");
    std::error_code error;
    // With an error code passed in, a failed removal does not throw out of the test.
    fs::remove_all(folder, error);
}

}
