// The demo form's pictures, the load and clear commands, the form file that
// keeps the pictures, and the preview editors the package brings.

#include "BatchRunSupport.h"
#include "ProgramRunSupport.h"

#include "inspector/core/DemoForm.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"
#include "platform/Picture.h"
#include "tests/platform/BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using inspector::TSampleComponent;
using inspector::testing::RunProgram;
using inspector::testing::RunScriptWithPackage;
using inspector::testing::SplitLines;
using inspector::testing::TRun;
using inspector::testing::TTempPath;

// The pixels of the graphic drawn on a red bitmap of its size.
std::unique_ptr<TBitmap> Shown(const TGraphic& graphic)
{
    // The red ground shows through wherever the graphic draws nothing, so transparent places
    // become pixels that can be compared like the others.
    auto shown = bitmaptest::MakeBitmap(graphic.GetWidth(), graphic.GetHeight(), clRed);
    shown->Canvas().Draw(0, 0, graphic);
    return shown;
}

// The number of pixels in which the two graphics differ, or -1 when their
// sizes or emptiness differ.
int32_t PixelsDiffering(const TGraphic& a, const TGraphic& b)
{
    if (a.Empty() != b.Empty() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return -1;
    // Emptiness was found equal above, so both are empty here and there is nothing to draw.
    if (a.Empty())
        return 0;
    // Both are drawn the same way, so graphics of different classes, such as an icon and a bitmap,
    // can be compared. The sizes are equal by now, so the loops below stay inside both bitmaps.
    const auto shownA = Shown(a);
    const auto shownB = Shown(b);
    int32_t count = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            count += shownA->GetPixel(x, y) != shownB->GetPixel(x, y);
    return count;
}

// -1 unless both pictures hold a graphic of the same class, else as above.
int32_t PicturesDiffering(const TPicture& a, const TPicture& b)
{
    // At least one pointer is null here, so they are equal only when both are: two pictures
    // without a graphic give 0, one with and one without give -1.
    if (!a.GetGraphic() || !b.GetGraphic())
        return a.GetGraphic() == b.GetGraphic() ? 0 : -1;
    // The class is compared by the address of its class information, so an icon and a bitmap with
    // the same pixels still count as different.
    if (&a.GetGraphic()->ClassType() != &b.GetGraphic()->ClassType())
        return -1;
    return PixelsDiffering(*a.GetGraphic(), *b.GetGraphic());
}

// The name must be that of a sample component on the form: the result of the search is
// dereferenced and cast without a check.
TSampleComponent& Sample(TComponent& form, const char* name)
{
    return static_cast<TSampleComponent&>(*form.FindComponent(name));
}

// Runs scripts inside the test process on a document holding the demo form, so a test can look at
// the components directly after the commands have changed them.
class PictureCommandTest : public ::testing::Test {
protected:
    // The script's output; `status` its exit status.
    std::string Run(const std::string& script, int expectedStatus = 0)
    {
        return inspector::testing::RunBatchOutput(FDocument, script, expectedStatus);
    }

    // An image file of `graphic`, its format by the extension of `name`.
    std::string Save(const TGraphic& graphic, const std::string& name)
    {
        // The fixture keeps the path object because its destructor deletes the file; a local one
        // would take the image away before a script could load it.
        FFiles.push_back(std::make_unique<TTempPath>(name));
        graphic.SaveToFile(FFiles.back()->Str());
        return FFiles.back()->Str();
    }

    inspector::TFormDocument FDocument { inspector::CreateDemoForm() };
    // Refers into FDocument, which therefore has to be declared, and so constructed, first.
    TComponent* FForm = &FDocument.Form();
    inspector::TInspectorModel& FModel = FDocument.Model();
    std::vector<std::unique_ptr<TTempPath>> FFiles;
};

// Sample1 has all three graphics and Sample2 none. The other tests build on this difference: they
// take images from the first and load them into the second.
TEST_F(PictureCommandTest, TheDemoFormGivesTheFirstSampleItsPictures)
{
    TSampleComponent& first = Sample(*FForm, "Sample1");
    EXPECT_EQ(first.GetGlyph()->GetWidth(), 16);
    EXPECT_EQ(first.GetIcon()->GetWidth(), 32);
    EXPECT_EQ(first.GetIcon()->GetHeight(), 32);
    // The icon's corners are transparent, its centre is not.
    EXPECT_EQ(first.GetIcon()->GetPixel(0, 0), -1);
    EXPECT_EQ(first.GetIcon()->GetPixel(16, 16), clYellow);
    ASSERT_NE(first.GetPicture()->GetGraphic(), nullptr);
    EXPECT_TRUE(first.GetPicture()->GetGraphic()->Is<TCompressedImage>());

    TSampleComponent& second = Sample(*FForm, "Sample2");
    EXPECT_TRUE(second.GetGlyph()->Empty());
    EXPECT_TRUE(second.GetIcon()->Empty());
    EXPECT_EQ(second.GetPicture()->GetGraphic(), nullptr);
    // The text of a graphic row is the class name in parentheses, and a picture without a graphic
    // reads as (None).
    EXPECT_EQ(Run("select Sample1\nget Glyph\nget Icon\nget Picture\nselect Sample2\nget Picture\n"),
        "(TBitmap)\n(TIcon)\n(TCompressedImage)\n(None)\n");
}

// A plain row name reaches all selected components, while a name with a component in front, such
// as Sample2.Glyph, reaches that one alone, whatever is selected.
TEST_F(PictureCommandTest, LoadAndClearWriteEverySelectedComponentOrTheOneNamed)
{
    TSampleComponent& first = Sample(*FForm, "Sample1");
    TSampleComponent& second = Sample(*FForm, "Sample2");
    const std::string icon = Save(*first.GetIcon(), "icon.ico");
    const std::string glyph = Save(*first.GetGlyph(), "glyph.bmp");

    // The picture of Sample1 was a compressed image, so finding an icon in it afterwards shows
    // that loading replaces the graphic together with its class.
    Run("select Sample1 Sample2\nload Picture " + icon + "\nload Glyph " + glyph + "\n");
    for (TSampleComponent* sample : { &first, &second }) {
        ASSERT_NE(sample->GetPicture()->GetGraphic(), nullptr);
        EXPECT_TRUE(sample->GetPicture()->GetGraphic()->Is<TIcon>());
        EXPECT_EQ(PixelsDiffering(*sample->GetPicture()->GetGraphic(), *first.GetIcon()), 0);
    }
    EXPECT_EQ(PixelsDiffering(*second.GetGlyph(), *first.GetGlyph()), 0);

    // This script selects nothing itself: the selection made by the script before is still held by
    // the document, so the first clear empties both pictures. The second names Sample2, and
    // Sample1 keeps its glyph.
    Run("clear Picture\nclear Sample2.Glyph\n");
    EXPECT_EQ(first.GetPicture()->GetGraphic(), nullptr);
    EXPECT_EQ(second.GetPicture()->GetGraphic(), nullptr);
    EXPECT_FALSE(first.GetGlyph()->Empty());
    EXPECT_TRUE(second.GetGlyph()->Empty());

    // Without a selection the component is named.
    FDocument.Select({});
    std::istringstream in("load Sample2.Icon " + icon + "\n");
    std::ostringstream out;
    EXPECT_EQ(inspector::TBatchInterpreter(FDocument, out).Run(in), 0) << out.str();
    EXPECT_EQ(PixelsDiffering(*second.GetIcon(), *first.GetIcon()), 0);
}

// Each of the five bad commands gives one error line and the script goes on to the next, but its
// exit status is 1 in the end.
TEST_F(PictureCommandTest, BadFilesAndOtherPropertiesAreRefusedAndNothingChanges)
{
    // A valid image, so that loading it into Width can only be refused because of the property.
    const std::string text = Save(*Sample(*FForm, "Sample1").GetGlyph(), "glyph.bmp");
    // The directory that holds the temporary files serves as the folder given in place of an
    // image.
    const std::string folder = std::filesystem::path(text).parent_path().string();
    TTempPath notAnImage("bad.png");
    inspector::testing::WriteFile(notAnImage.Str(), "this is text");
    // Assigned before the script runs, to have something to compare the picture with after the
    // refused load.
    TPicture before;
    before.Assign(*Sample(*FForm, "Sample1").GetPicture());

    const std::vector<std::string> lines = SplitLines(Run("select Sample1\nload Picture " + notAnImage.Str()
            + "\nload Icon " + folder + "\nload Width " + text + "\nclear Sample1.Nothing\nclear Font\n",
        1));
    ASSERT_EQ(lines.size(), 5u);
    // Only the start of the message is compared, since rfind with position 0 matches nowhere else;
    // the reason that follows the file name is left open.
    EXPECT_EQ(lines[0].rfind("error: EInvalidGraphic: Cannot read the image file '" + notAnImage.Str() + "'", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "error: EInvalidGraphic: Cannot read the image file '" + folder + "': it is a folder");
    EXPECT_EQ(lines[2], "error: 'Width' is no graphic or picture property");
    EXPECT_EQ(lines[3], "error: no row or property 'Sample1.Nothing'");
    EXPECT_EQ(lines[4], "error: 'Font' is no graphic or picture property");
    EXPECT_EQ(PicturesDiffering(*Sample(*FForm, "Sample1").GetPicture(), before), 0);
    EXPECT_EQ(Sample(*FForm, "Sample1").GetIcon()->GetWidth(), 32);
}

// Loading the glyph file into Sample2 gives the saved form a picture that holds a plain bitmap,
// beside the compressed image in Sample1, so two graphic classes go through the file.
TEST_F(PictureCommandTest, ASavedFormBringsEveryPictureBackPixelForPixel)
{
    TSampleComponent& first = Sample(*FForm, "Sample1");
    const std::string glyph = Save(*first.GetGlyph(), "glyph.bmp");
    TTempPath form("form.txt");
    Run("select Sample2\nload Picture " + glyph + "\nsave " + form.Str() + "\n");

    // The file is read into a separate form, and the one in the document stays as the original to
    // compare with.
    const std::unique_ptr<TComponent> read = ReadComponentFile(form.Str());
    for (const char* name : { "Sample1", "Sample2" }) {
        SCOPED_TRACE(name);
        TSampleComponent& original = Sample(*FForm, name);
        TSampleComponent& back = Sample(*read, name);
        EXPECT_EQ(PixelsDiffering(*back.GetGlyph(), *original.GetGlyph()), 0);
        EXPECT_EQ(PixelsDiffering(*back.GetIcon(), *original.GetIcon()), 0);
        EXPECT_EQ(PicturesDiffering(*back.GetPicture(), *original.GetPicture()), 0);
    }
    // The icon keeps its transparency.
    EXPECT_EQ(Sample(*read, "Sample1").GetIcon()->GetPixel(0, 0), -1);
    EXPECT_TRUE(Sample(*read, "Sample2").GetPicture()->GetGraphic()->Is<TBitmap>());
    // Empty graphics write nothing.
    const std::string text = inspector::testing::ReadFile(form.Str());
    EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos);
    // The search starts at Sample2, because the Glyph.Data of Sample1 stands earlier in the file
    // and would be found otherwise.
    EXPECT_EQ(text.find("Glyph.Data", text.find("object Sample2")), std::string::npos);
}

// The same script runs in the program twice, with the package and without it. The editor command
// prints the editor's class, followed by the package in parentheses if it comes from one, so the
// two outputs show which editors the package replaces.
TEST(PictureProgramTest, ThePackageBringsThePreviewEditors)
{
    const std::string script = "select Sample1\neditor Font\neditor Glyph\neditor Icon\neditor Picture\n"
                               "select Form1\nget Font\nselect Button1\neditor Font\n";
    const TRun withPackage = RunScriptWithPackage(script);
    EXPECT_EQ(withPackage.Status, 0) << withPackage.Err;
    // The package changes the value text as well as the editor: the form's font reads as its name
    // and size here, but as (TFont) in the stock run below.
    EXPECT_EQ(withPackage.Out,
        "TVisualFontProperty (Vantor52)\nTVisualGraphicProperty (Vantor52)\nTVisualGraphicProperty (Vantor52)\n"
        "TVisualPictureProperty (Vantor52)\nMS Sans Serif, 8\nTVisualFontProperty (Vantor52)\n");
    const TRun stock = RunProgram({ "--no-package", "--batch" }, script);
    EXPECT_EQ(stock.Status, 0) << stock.Err;
    EXPECT_EQ(
        stock.Out, "TFontProperty\nTGraphicProperty\nTGraphicProperty\nTPictureProperty\n(TFont)\nTFontProperty\n");
}

// The picture passes between two runs of the program through the form file alone: the second run
// is given that file and not the image. The cell it draws is then compared with the image itself.
TEST(PictureProgramTest, AFormSavedWithALoadedPictureReopensWithIt)
{
    TTempPath image("picture.png");
    {
        // The demo form supplies the image file and is destroyed at the end of the block; only the
        // file is used from here on.
        const auto form = inspector::CreateDemoForm();
        Sample(*form, "Sample1").GetPicture()->SaveToFile(image.Str());
    }
    TTempPath form("form.txt");
    TTempPath cell("cell.png");
    const TRun saved
        = RunScriptWithPackage("select Sample2\nload Picture " + image.Str() + "\nsave " + form.Str() + "\n");
    EXPECT_EQ(saved.Status, 0) << saved.Out << saved.Err;
    const TRun reopened = RunScriptWithPackage(
        "select Sample2\nget Picture\ndraw Picture " + cell.Str() + " 150 16\n", { "--form", form.Str() });
    EXPECT_EQ(reopened.Status, 0) << reopened.Out << reopened.Err;
    EXPECT_EQ(reopened.Out, "(TCompressedImage)\n");

    // The cell shows the 64 x 32 picture at 32 x 16 at its left.
    TCompressedImage drawn;
    drawn.LoadFromFile(cell.Str());
    TPicture expected;
    expected.LoadFromFile(image.Str());
    // The expected thumbnail is made from the image file: fitting a height of 32 into 16 halves
    // both sides, so 64 x 32 becomes 32 x 16. The ground is white, so transparent places would
    // have to show white in the cell too.
    const auto thumbnail = bitmaptest::MakeBitmap(32, 16, clWhite);
    thumbnail->Canvas().StretchDraw(Rect(0, 0, 32, 16), *expected.GetGraphic());
    // Only the 32 columns of the thumbnail are compared; the rest of the 150 pixel wide cell is
    // not looked at.
    int32_t differing = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x)
            differing += drawn.GetPixel(x, y) != thumbnail->GetPixel(x, y);
    EXPECT_EQ(differing, 0);
}

}
