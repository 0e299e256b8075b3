// The font, graphic and picture previews, checked in the pixels they draw.

#include "units/VisualVantor.h"

#include "tests/host/GraphicHolder.h"
#include "tests/platform/BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace VisualVantor;
using namespace vcl;
using bitmaptest::MakeBitmap;
using graphictest::MakeHolderEditor;
using graphictest::TGraphicHolder;

constexpr TColor Brush = clWhite;
// The cell of the thumbnail examples.
const TRect Cell = Rect(100, 20, 250, 36);

// The canvas a host hands the editor: white brush, black text.
std::unique_ptr<TBitmap> Surface()
{
    auto surface = MakeBitmap(260, 40, clAqua);
    surface->Canvas().Brush().SetColor(Brush);
    surface->Canvas().Font().SetColor(clBlack);
    return surface;
}

// The pixels of `rect` that differ between the two bitmaps.
int32_t Differences(const TBitmap& a, const TBitmap& b, const TRect& rect)
{
    int32_t count = 0;
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
        for (int32_t x = rect.Left; x < rect.Right; ++x)
            count += a.GetPixel(x, y) != b.GetPixel(x, y);
    return count;
}

// The pixels of `rect` of `color`.
int32_t Count(const TBitmap& bitmap, const TRect& rect, TColor color)
{
    int32_t count = 0;
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
        for (int32_t x = rect.Left; x < rect.Right; ++x)
            count += bitmap.GetPixel(x, y) == color;
    return count;
}

int32_t Area(const TRect& rect)
{
    return (rect.Right - rect.Left) * (rect.Bottom - rect.Top);
}

// The surface after the cell was filled and `text` drawn as DrawThumbnail
// draws it beside a thumbnail ending at `thumbnailRight`.
std::unique_ptr<TBitmap> TextBeside(int32_t thumbnailRight, const std::string& text)
{
    auto expected = Surface();
    expected->Canvas().FillRect(Cell);
    expected->Canvas().TextRect(Rect(thumbnailRight, Cell.Top, Cell.Right, Cell.Bottom), thumbnailRight + 1,
        Cell.Top + 1, text);
    return expected;
}

// A 32 x 32 red icon whose top left quarter is transparent.
std::unique_ptr<TIcon> QuarterIcon(int32_t side = 32)
{
    auto pixels = MakeBitmap(side, side, clRed);
    pixels->Canvas().Brush().SetColor(clLime);
    pixels->Canvas().FillRect(Rect(0, 0, side / 2, side / 2));
    auto icon = std::make_unique<TIcon>();
    icon->LoadFromBitmap(*pixels, clLime);
    return icon;
}

TEST(DrawThumbnailTest, AnIconDrawnLargerGoesThroughAButtonFaceBitmap)
{
    auto icon = QuarterIcon();
    auto surface = Surface();
    DrawThumbnail(surface->Canvas(), Cell, *icon, "(TIcon)");

    // T = (100, 20, 116, 36): its transparent quarter shows the button face,
    // not the brush.
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(Count(*surface, Rect(100, 20, 108, 28), face), 64);
    EXPECT_EQ(Count(*surface, Rect(108, 20, 116, 36), clRed), 128);
    EXPECT_EQ(Count(*surface, Rect(100, 28, 116, 36), clRed), 128);
    // The text is clipped to (116, 20, 250, 36) and starts at (117, 21).
    EXPECT_EQ(Differences(*surface, *TextBeside(116, "(TIcon)"), Rect(116, 0, 260, 40)), 0);
    EXPECT_LT(Count(*surface, Rect(117, 20, 250, 36), Brush), Area(Rect(117, 20, 250, 36)));
}

TEST(DrawThumbnailTest, TheSmallerSingleScaleSetsTheThumbnail)
{
    struct Case {
        const char* Name;
        int32_t Width;
        int32_t Height;
        TRect Cell;
        TRect Thumbnail;
    };
    const Case cases[] = {
        // Vertical scale 1/3 in single precision times 96 is just above 32.
        { "96 x 48", 96, 48, Cell, Rect(100, 20, 132, 36) },
        // The vertical scale is the larger: full width, no room for text.
        { "100 x 10", 100, 10, Cell, Rect(100, 20, 250, 35) },
        // Equal scales (10/3 in single precision) take the first branch:
        // the full width, the height recomputed and truncated to 9.
        { "3 x 3", 3, 3, Rect(100, 20, 110, 30), Rect(100, 20, 110, 29) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto bitmap = MakeBitmap(c.Width, c.Height, clRed);
        auto surface = Surface();
        DrawThumbnail(surface->Canvas(), c.Cell, *bitmap, "(TBitmap)");
        EXPECT_EQ(Count(*surface, c.Thumbnail, clRed), Area(c.Thumbnail));
        EXPECT_EQ(Count(*surface, Rect(0, 0, 260, 40), clRed), Area(c.Thumbnail));
        // Around the thumbnail the cell is filled with the brush, and
        // outside it nothing is drawn.
        const TRect below = Rect(c.Cell.Left, c.Thumbnail.Bottom, c.Thumbnail.Right, c.Cell.Bottom);
        EXPECT_EQ(Count(*surface, below, Brush), Area(below));
        EXPECT_EQ(Count(*surface, Rect(0, 0, 260, c.Cell.Top), clAqua), 260 * c.Cell.Top);
    }
    // The 96 x 48 bitmap's text begins after x = 132; with a right edge of
    // 131 the text would start one pixel sooner.
    const auto wide = MakeBitmap(96, 48, clRed);
    auto surface = Surface();
    DrawThumbnail(surface->Canvas(), Cell, *wide, "(TBitmap)");
    auto expected = TextBeside(132, "(TBitmap)");
    expected->Canvas().Brush().SetColor(clRed);
    expected->Canvas().FillRect(Rect(100, 20, 132, 36));
    EXPECT_EQ(Differences(*surface, *expected, Rect(0, 0, 260, 40)), 0);
}

TEST(DrawThumbnailTest, AnIconAsLargeAsTheCellIsDrawnStretchedDirectly)
{
    // Both scales at most 1: no button-face bitmap, the brush shows through.
    auto icon = QuarterIcon(64);
    auto surface = Surface();
    DrawThumbnail(surface->Canvas(), Rect(0, 0, 32, 32), *icon, "");
    EXPECT_EQ(Count(*surface, Rect(0, 0, 16, 16), Brush), 256);
    EXPECT_EQ(Count(*surface, Rect(16, 0, 32, 32), clRed), 512);
}

class VisualGraphicTest : public testing::Test {
protected:
    dsgn::TFormDesigner FDesigner;
    TGraphicHolder FFirst;
    TGraphicHolder FSecond;

    // The cell the editor draws, against the default drawing of its value
    // text; true when they are the same pixels.
    template<typename E>
    bool DrawsByDefault(const std::string& name, bool selected)
    {
        auto editor = MakeHolderEditor<E>(FDesigner, { &FFirst }, name);
        auto drawn = Surface();
        editor->PropDrawValue(drawn->Canvas(), Cell, selected);
        auto expected = Surface();
        expected->Canvas().TextRect(Cell, Cell.Left + 1, Cell.Top + 1, editor->GetVisualValue());
        return Differences(*drawn, *expected, Rect(0, 0, 260, 40)) == 0;
    }

    // The cell drawn for both components, or the first alone.
    template<typename E>
    std::unique_ptr<TBitmap> Drawn(const std::string& name, bool selected = false, bool both = true)
    {
        std::vector<TGraphicHolder*> holders { &FFirst };
        if (both)
            holders.push_back(&FSecond);
        auto editor = MakeHolderEditor<E>(FDesigner, holders, name);
        auto drawn = Surface();
        editor->PropDrawValue(drawn->Canvas(), Cell, selected);
        return drawn;
    }
};

TEST_F(VisualGraphicTest, WithoutAnImageTheCellIsDrawnByDefault)
{
    for (bool selected : { false, true }) {
        SCOPED_TRACE(selected);
        EXPECT_TRUE(DrawsByDefault<TVisualGraphicProperty>("Shown", selected)) << "no object";
        EXPECT_TRUE(DrawsByDefault<TVisualGraphicProperty>("Glyph", selected)) << "an empty bitmap";
        FFirst.FGlyph->SetWidth(10);
        EXPECT_TRUE(DrawsByDefault<TVisualGraphicProperty>("Glyph", selected)) << "height 0";
        FFirst.FGlyph->SetWidth(0);
        FFirst.FGlyph->SetHeight(10);
        EXPECT_TRUE(DrawsByDefault<TVisualGraphicProperty>("Glyph", selected)) << "width 0";
        EXPECT_TRUE(DrawsByDefault<TVisualPictureProperty>("Picture", selected)) << "no graphic";
        FFirst.FPicture->SetGraphic(FFirst.FGlyph.get());
        EXPECT_TRUE(DrawsByDefault<TVisualPictureProperty>("Picture", selected)) << "an empty graphic";
        FFirst.FPicture->SetGraphic(nullptr);
        FFirst.FGlyph->SetHeight(0);
    }
}

TEST_F(VisualGraphicTest, TheFirstComponentsImageIsDrawnWithTheValueText)
{
    FFirst.FGlyph->Assign(*MakeBitmap(96, 48, clRed));
    FSecond.FGlyph->Assign(*MakeBitmap(96, 48, clBlue));
    FSecond.FPicture->SetGraphic(QuarterIcon().get());
    FFirst.FShown = FFirst.FGlyph.get();

    // The selected flag changes nothing.
    for (const char* name : { "Glyph", "Shown" }) {
        SCOPED_TRACE(name);
        auto drawn = Drawn<TVisualGraphicProperty>(name);
        EXPECT_EQ(Count(*drawn, Rect(100, 20, 132, 36), clRed), 32 * 16);
        EXPECT_EQ(Differences(*drawn, *Drawn<TVisualGraphicProperty>(name, true), Rect(0, 0, 260, 40)), 0);
        // Of several components the display text is empty.
        EXPECT_EQ(Differences(*drawn, *TextBeside(132, ""), Rect(132, 0, 260, 40)), 0);
    }
    EXPECT_EQ(Differences(*Drawn<TVisualGraphicProperty>("Glyph", false, false), *TextBeside(132, "(TBitmap)"),
                  Rect(132, 0, 260, 40)),
        0);

    // The picture's graphic of the first component; the second's icon is
    // not drawn.
    FFirst.FPicture->SetGraphic(FFirst.FGlyph.get());
    auto picture = Drawn<TVisualPictureProperty>("Picture");
    EXPECT_EQ(Count(*picture, Rect(100, 20, 132, 36), clRed), 32 * 16);
    EXPECT_EQ(Count(*picture, Rect(100, 20, 132, 36), ColorToRGB(clBtnFace)), 0);
    EXPECT_EQ(Differences(*Drawn<TVisualPictureProperty>("Picture", false, false), *TextBeside(132, "(TBitmap)"),
                  Rect(132, 0, 260, 40)),
        0);
}

class VisualFontTest : public VisualGraphicTest {
protected:
    VisualFontTest()
    {
        FFirst.FFont->SetName("MS Sans Serif");
        FFirst.FFont->SetSize(8);
        FSecond.FFont->SetName("Courier New");
    }

    // The canvas font after the editor drew the first component's font:
    // the host's was Arial, 9 point, in `hostColor`.
    std::unique_ptr<TFont> CanvasFontAfterDrawing(TColor hostColor)
    {
        auto editor = MakeHolderEditor<TVisualFontProperty>(FDesigner, { &FFirst, &FSecond }, "Font");
        auto drawn = Surface();
        TFont& font = drawn->Canvas().Font();
        font.SetName("Arial");
        font.SetSize(9);
        font.SetColor(hostColor);
        editor->PropDrawValue(drawn->Canvas(), Cell, false);
        auto copy = std::make_unique<TFont>();
        copy->Assign(font);
        return copy;
    }
};

TEST_F(VisualFontTest, ReadsAsNameAndSize)
{
    auto editor = MakeHolderEditor<TVisualFontProperty>(FDesigner, { &FFirst, &FSecond }, "Font");
    EXPECT_EQ(editor->GetValue(), "MS Sans Serif, 8");
    FFirst.FFont->SetSize(72);
    EXPECT_EQ(editor->GetValue(), "MS Sans Serif, 72");
    FFirst.FFont = nullptr;
    EXPECT_EQ(editor->GetValue(), MakeHolderEditor<dsgn::TClassProperty>(FDesigner, { &FFirst }, "Font")->GetValue());
}

TEST_F(VisualFontTest, TheCanvasTakesTheFontsNameStyleAndAVisibleColour)
{
    FFirst.FFont->SetSize(72);
    FFirst.FFont->SetStyle(FontStyleBit(TFontStyle::fsBold) | FontStyleBit(TFontStyle::fsItalic));
    struct Case {
        const char* Name;
        TColor FontColor;
        TColor Expected;
    };
    const Case cases[] = {
        { "plain colour", clMaroon, clMaroon },
        // A system colour is taken as itself, not as its RGB value.
        { "system colour", clWindowText, clWindowText },
        // Text in the button face's colour would vanish: the host's stays.
        { "button face", clBtnFace, clGreen },
        { "button face's RGB", ColorToRGB(clBtnFace), clGreen },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FFirst.FFont->SetColor(c.FontColor);
        const auto font = CanvasFontAfterDrawing(clGreen);
        EXPECT_EQ(font->GetColor(), c.Expected);
        EXPECT_EQ(font->GetName(), "MS Sans Serif");
        EXPECT_EQ(font->GetStyle(), FFirst.FFont->GetStyle());
        EXPECT_EQ(font->GetSize(), 9);
    }
}

TEST_F(VisualFontTest, DrawsTheValueInThePreparedFont)
{
    FFirst.FFont->SetColor(clRed);
    FFirst.FFont->SetStyle(FontStyleBit(TFontStyle::fsBold));
    auto editor = MakeHolderEditor<TVisualFontProperty>(FDesigner, { &FFirst }, "Font");
    auto drawn = Surface();
    editor->PropDrawValue(drawn->Canvas(), Cell, true);
    auto expected = Surface();
    expected->Canvas().Font().Assign(*FFirst.FFont);
    expected->Canvas().Font().SetSize(drawn->Canvas().Font().GetSize());
    expected->Canvas().TextRect(Cell, Cell.Left + 1, Cell.Top + 1, "MS Sans Serif, 8");
    EXPECT_EQ(Differences(*drawn, *expected, Rect(0, 0, 260, 40)), 0);
    EXPECT_GT(Count(*drawn, Cell, clRed), 0);

    // Without a font object the canvas font is not touched.
    FFirst.FFont = nullptr;
    auto none = Surface();
    editor->PropDrawValue(none->Canvas(), Cell, false);
    EXPECT_EQ(none->Canvas().Font().GetColor(), clBlack);
    EXPECT_EQ(Count(*none, Rect(0, 0, 260, 40), clAqua), 260 * 40 - Area(Cell));
}

TEST(VisualVantorRegisterTest, RegistersTheThreePreviewEditors)
{
    const auto editorClass = [](const char* name) {
        return dsgn::GetEditorClass(GetPropInfo(TGraphicHolder::StaticClass(), name), TGraphicHolder::StaticClass())
            .Info;
    };
    EXPECT_EQ(editorClass("Glyph"), &dsgn::TGraphicProperty::StaticClass());
    EXPECT_EQ(editorClass("Picture"), &dsgn::TPictureProperty::StaticClass());
    EXPECT_EQ(editorClass("Font"), &dsgn::TFontProperty::StaticClass());
    const dsgn::TRegistrationGroup registrations;
    Register();
    EXPECT_EQ(editorClass("Font"), &TVisualFontProperty::StaticClass());
    for (const char* name : { "Glyph", "Icon", "Shown" })
        EXPECT_EQ(editorClass(name), &TVisualGraphicProperty::StaticClass()) << name;
    EXPECT_EQ(editorClass("Picture"), &TVisualPictureProperty::StaticClass());
}

}
