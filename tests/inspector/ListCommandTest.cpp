// The list command: a row's value list measured from the canvas's text
// size through the editor's list hooks and drawn entry under entry into a
// PNG, with the stock enumeration editor and with the check-box set editor
// registered for the test.

#include "InspectorTestSupport.h"

#include "host/DsgnIntf.h"
#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/FormDocument.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/TypInfo.h"
#include "units/BoolProp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using inspector::testing::TTempPath;

// One list entry as the PNG must hold it: its text and its measured size.
struct TEntry {
    std::string Text;
    int32_t Width = 0;
    int32_t Height = 0;
};

class ListCommandTest : public ::testing::Test {
protected:
    // The script's exit status.
    int Run(const std::string& script)
    {
        std::istringstream in(script);
        inspector::TBatchInterpreter interpreter(FDocument, FOutput);
        return interpreter.Run(in);
    }

    // The list of Sample1's row, read back from the PNG.
    std::unique_ptr<TBitmap> List(const std::string& row, const std::string& width = "")
    {
        const TTempPath png("list.png");
        const int status = Run("select Sample1\nlist " + row + " \"" + png.Str() + "\"" + width + "\n");
        EXPECT_EQ(status, 0) << FOutput.str();
        auto bitmap = std::make_unique<TBitmap>();
        if (status == 0)
            bitmap->LoadFromFile(png.Str());
        return bitmap;
    }

    // The entries of a value list, each measured by the canvas's text size
    // and widened and heightened by `extraWidth` and `minHeight`.
    static std::vector<TEntry> Measure(const std::vector<std::string>& values, int32_t extraWidth, int32_t minHeight)
    {
        TBitmap scratch;
        std::vector<TEntry> entries;
        for (const std::string& value : values)
            entries.push_back({ value, scratch.Canvas().TextWidth(value) + extraWidth,
                std::max(scratch.Canvas().TextHeight(value), minHeight) });
        return entries;
    }

    static void ExpectSize(const TBitmap& bitmap, const std::vector<TEntry>& entries, int32_t width = 0)
    {
        int32_t widest = 0;
        int32_t total = 0;
        for (const TEntry& entry : entries) {
            widest = std::max(widest, entry.Width);
            total += entry.Height;
        }
        EXPECT_EQ(bitmap.GetWidth(), width > 0 ? width : widest);
        EXPECT_EQ(bitmap.GetHeight(), total);
    }

    TComponent& Sample1() { return *FForm->FindComponent("Sample1"); }

    inspector::TFormDocument FDocument { inspector::CreateDemoForm() };
    TComponent* FForm = &FDocument.Form();
    inspector::TInspectorModel& FModel = FDocument.Model();
    std::ostringstream FOutput;
};

TEST_F(ListCommandTest, DrawsTheEnumerationNamesUnderEachOtherWithTheCurrentOneSelected)
{
    const std::vector<TEntry> entries
        = Measure({ "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient" }, 0, 0);
    for (const std::string width : { "", " 150" }) {
        SCOPED_TRACE("width '" + width + "'");
        const auto bitmap = List("Align", width);
        ExpectSize(*bitmap, entries, width.empty() ? 0 : 150);
        int32_t top = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].Text);
            // Sample1's Align is alNone, the first entry.
            const TColor background = ColorToRGB(i == 0 ? clHighlight : clWindow);
            EXPECT_EQ(bitmap->GetPixel(0, top), background);
            EXPECT_EQ(bitmap->GetPixel(bitmap->GetWidth() - 1, top + entries[i].Height - 1), background);
            int32_t inked = 0;
            for (int32_t y = top; y < top + entries[i].Height; ++y)
                for (int32_t x = 0; x < bitmap->GetWidth(); ++x)
                    inked += bitmap->GetPixel(x, y) != background;
            EXPECT_GT(inked, 10) << "the entry's text is drawn";
            top += entries[i].Height;
        }
    }
}

TEST_F(ListCommandTest, RefusesWhatItCannotListAndWritesNoFile)
{
    const TTempPath png("refused.png");
    for (const std::string args :
        { "Anchors FILE", "Align FILE 0", "Align FILE -3", "Align FILE wide", "NoSuchRow FILE", "Align" }) {
        SCOPED_TRACE(args);
        std::string line = "list " + args;
        if (const size_t at = line.find("FILE"); at != std::string::npos)
            line.replace(at, 4, "\"" + png.Str() + "\"");
        FOutput.str("");
        EXPECT_EQ(Run("select Sample1\n" + line + "\n"), 1);
        EXPECT_NE(FOutput.str(), "");
        EXPECT_FALSE(std::filesystem::exists(png.Str()));
    }
}

// The check-box set editor registered for TAnchors, with the glyph pair
// loaded, both undone after the test.
class CheckBoxListTest : public ListCommandTest {
protected:
    std::optional<dsgn::TRegistrationGroup> FRegistrations;

    void SetUp() override
    {
        BoolProp::Initialization();
        ASSERT_NE(BoolProp::CheckedGlyph(), nullptr);
        FRegistrations.emplace();
        dsgn::RegisterPropertyEditor(TypeInfo_TAnchors(), nullptr, "", dsgn::EditorClass<BoolProp::TSetPropertyEx>());
        FRegistrations->Close();
    }
    void TearDown() override
    {
        // No editor of the group may outlive it.
        FModel.Select({});
        FRegistrations.reset();
        BoolProp::Finalization();
    }

    void SetAnchors(TAnchors anchors) { SetOrdProp(&Sample1(), GetPropInfo(&Sample1(), "Anchors"), anchors); }

    static std::vector<TEntry> Entries()
    {
        const TBitmap& glyph = *BoolProp::CheckedGlyph();
        return Measure({ "akLeft", "akTop", "akRight", "akBottom" }, glyph.GetWidth() + 2, glyph.GetHeight());
    }

    // Each entry with the checked glyph for a member of `anchors`, the
    // unchecked one otherwise, at (1, 1) inside the entry, and the window
    // colour left of the glyph and in the gap after it.
    static void ExpectGlyphs(const TBitmap& bitmap, const std::vector<TEntry>& entries, TAnchors anchors)
    {
        const TBitmap& checked = *BoolProp::CheckedGlyph();
        int32_t top = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].Text);
            const TBitmap& glyph = ((anchors >> i) & 1u) != 0 ? checked : *BoolProp::UncheckedGlyph();
            int32_t mismatches = 0;
            for (int32_t y = 0; y < glyph.GetHeight(); ++y)
                for (int32_t x = 0; x < glyph.GetWidth(); ++x)
                    mismatches += bitmap.GetPixel(1 + x, top + 1 + y) != glyph.GetPixel(x, y);
            EXPECT_EQ(mismatches, 0);
            EXPECT_EQ(bitmap.GetPixel(0, top + 1), ColorToRGB(clWindow));
            EXPECT_EQ(bitmap.GetPixel(checked.GetWidth() + 1, top + 1), ColorToRGB(clWindow));
            top += entries[i].Height;
        }
    }
};

TEST_F(CheckBoxListTest, EveryElementHasTheGlyphOfItsMembership)
{
    ASSERT_FALSE(BoolProp::CheckedGlyph()->Empty());
    for (const TAnchors anchors : { TAnchors { 0b0011 }, TAnchors { 0b1100 }, TAnchors { 0b0101 }, TAnchors { 0 } }) {
        SCOPED_TRACE(anchors);
        SetAnchors(anchors);
        const auto bitmap = List("Anchors");
        ExpectSize(*bitmap, Entries());
        ExpectGlyphs(*bitmap, Entries(), anchors);
    }
}

TEST_F(CheckBoxListTest, PickingAnEntryChecksItInTheNextList)
{
    SetAnchors(0);
    ASSERT_EQ(Run("select Sample1\nset Anchors akRight\n"), 0) << FOutput.str();
    EXPECT_EQ(GetOrdProp(&Sample1(), GetPropInfo(&Sample1(), "Anchors")), 0b0100);
    const auto bitmap = List("Anchors");
    ExpectSize(*bitmap, Entries());
    ExpectGlyphs(*bitmap, Entries(), 0b0100);
}

}
