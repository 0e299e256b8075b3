// A drawing pass shares one painter among the canvas's calls, and the
// canvas keeps fonts and laid-out texts between calls: neither may change
// a single pixel of what the calls draw.

#include "platform/Graphics.h"
#include "tests/QtTestAccess.h"
#include "tests/platform/BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace vcl;
using bitmaptest::MakeBitmap;

namespace {

// The first pixel where the bitmaps differ, as "x,y"; empty when they agree.
std::string FirstDifference(const TBitmap& a, const TBitmap& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return "size";
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

// Calls that set painter state for themselves: a clipped text, a copy in
// the source composition mode, a thick line, then calls that must not see
// any of it.
void DrawMixedRow(TCanvas& canvas, const TBitmap& glyph)
{
    canvas.Brush().SetColor(clYellow);
    canvas.FillRect(Rect(0, 0, 120, 20));
    canvas.Font().SetColor(clBlack);
    canvas.TextRect(Rect(2, 2, 30, 12), 0, 0, "WWWWWWWW");
    canvas.CopyRect(Rect(40, 2, 48, 10), const_cast<TBitmap&>(glyph).Canvas(), Rect(0, 0, 8, 8));
    canvas.Pen().SetWidth(3);
    canvas.Pen().SetColor(clRed);
    canvas.MoveTo(50, 15);
    canvas.LineTo(70, 15);
    canvas.Draw(72, 2, glyph);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(clBlue);
    canvas.TextOut(82, 1, "Ab");
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clLime);
    canvas.TextRect(Rect(0, 20, 120, 40), 1, 21, "True");
    canvas.FrameRect(Rect(100, 22, 118, 38));
}

// A transparent pixel shows whether a drawing replaced or blended it.
std::unique_ptr<TBitmap> MakeGlyph()
{
    auto glyph = MakeBitmap(8, 8, clNavy);
    vcltest::ImageOf(*glyph).setPixel(3, 3, qRgba(0, 0, 0, 0));
    return glyph;
}

TEST(CanvasPassTest, DrawsWhatSeparateCallsDraw)
{
    const auto glyph = MakeGlyph();
    auto separate = MakeBitmap(120, 40);
    DrawMixedRow(separate->Canvas(), *glyph);
    auto inPass = MakeBitmap(120, 40);
    {
        const TCanvasPass pass(inPass->Canvas());
        const TCanvasPass nested(inPass->Canvas());
        DrawMixedRow(inPass->Canvas(), *glyph);
    }
    EXPECT_EQ(FirstDifference(*separate, *inPass), "");
    // The row drawn again over itself in a second pass still agrees.
    {
        const TCanvasPass pass(inPass->Canvas());
        DrawMixedRow(inPass->Canvas(), *glyph);
    }
    DrawMixedRow(separate->Canvas(), *glyph);
    EXPECT_EQ(FirstDifference(*separate, *inPass), "");
}

// The pixels are there while the pass is open, and a bitmap resized or
// written pixel by pixel in a pass goes on being drawn on.
TEST(CanvasPassTest, BitmapChangesDuringAPass)
{
    auto bitmap = MakeBitmap(10, 10);
    TCanvas& canvas = bitmap->Canvas();
    const TCanvasPass pass(canvas);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(bitmap->GetPixel(4, 4), clRed);
    bitmap->SetWidth(30);
    bitmap->SetHeight(20);
    EXPECT_EQ(bitmap->GetPixel(4, 4), clRed);
    EXPECT_EQ(bitmap->GetPixel(25, 15), clWhite);
    canvas.FillRect(Rect(20, 10, 30, 20));
    EXPECT_EQ(bitmap->GetPixel(25, 15), clRed);
    bitmap->SetPixel(0, 19, clBlue);
    canvas.Brush().SetColor(clLime);
    canvas.FillRect(Rect(1, 19, 2, 20));
    EXPECT_EQ(bitmap->GetPixel(0, 19), clBlue);
    EXPECT_EQ(bitmap->GetPixel(1, 19), clLime);
    const auto other = MakeBitmap(30, 20, clNavy);
    bitmap->Assign(*other);
    canvas.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(bitmap->GetPixel(0, 0), clLime);
    EXPECT_EQ(bitmap->GetPixel(1, 1), clNavy);
}

// A small opaque bitmap is drawn from a copy kept between draws: it must
// show the bitmap's pixels as they are now, also while a pass on the
// bitmap itself is still painting them.
TEST(CanvasPassTest, KeptBitmapCopiesFollowThePixels)
{
    auto glyph = MakeBitmap(4, 4, clNavy);
    auto target = MakeBitmap(10, 10);
    target->Canvas().Draw(0, 0, *glyph);
    EXPECT_EQ(target->GetPixel(1, 1), clNavy);
    glyph->SetPixel(1, 1, clRed);
    target->Canvas().Draw(0, 0, *glyph);
    EXPECT_EQ(target->GetPixel(1, 1), clRed);
    {
        const TCanvasPass pass(glyph->Canvas());
        glyph->Canvas().Brush().SetColor(clLime);
        glyph->Canvas().FillRect(Rect(0, 0, 4, 4));
        target->Canvas().Draw(0, 0, *glyph);
        EXPECT_EQ(target->GetPixel(2, 2), clLime);
        glyph->Canvas().Brush().SetColor(clYellow);
        glyph->Canvas().FillRect(Rect(0, 0, 1, 1));
        target->Canvas().Draw(0, 0, *glyph);
        EXPECT_EQ(target->GetPixel(0, 0), clYellow);
    }
    target->Canvas().Draw(5, 5, *glyph);
    EXPECT_EQ(target->GetPixel(5, 5), clYellow);
    EXPECT_EQ(target->GetPixel(6, 6), clLime);
}

// A text drawn again after its font changed is laid out in the new font:
// it looks as a canvas that never drew it in the old one draws it.
TEST(CanvasPassTest, KeptTextsFollowTheFont)
{
    struct TFontChange {
        const char* Name;
        std::function<void(TFont&)> Change;
    };
    const TFontChange changes[] = {
        { "height", [](TFont& font) { font.SetHeight(-20); } },
        { "style", [](TFont& font) { font.SetStyle(FontStyleBit(TFontStyle::fsBold)); } },
        { "name", [](TFont& font) { font.SetName("DejaVu Serif"); } },
    };
    for (const TFontChange& c : changes) {
        SCOPED_TRACE(c.Name);
        auto reused = MakeBitmap(100, 30);
        TCanvas& canvas = reused->Canvas();
        canvas.Font().SetName("DejaVu Sans");
        canvas.Font().SetColor(clBlack);
        canvas.TextRect(Rect(0, 0, 100, 30), 2, 2, "Wide Ab");
        const int32_t before = canvas.TextWidth("Wide Ab");
        c.Change(canvas.Font());
        canvas.TextRect(Rect(0, 0, 100, 30), 2, 2, "Wide Ab");

        auto fresh = MakeBitmap(100, 30);
        fresh->Canvas().Font().Assign(canvas.Font());
        fresh->Canvas().TextRect(Rect(0, 0, 100, 30), 2, 2, "Wide Ab");
        EXPECT_EQ(FirstDifference(*reused, *fresh), "");
        EXPECT_EQ(canvas.TextWidth("Wide Ab"), fresh->Canvas().TextWidth("Wide Ab"));
        EXPECT_NE(canvas.TextWidth("Wide Ab"), before);
    }
}

// Texts beyond what the canvas keeps, and texts with line breaks, which
// it draws as drawn before, measure the same every time.
TEST(CanvasPassTest, ManyTextsAndLineBreaks)
{
    auto bitmap = MakeBitmap(60, 20);
    TCanvas& canvas = bitmap->Canvas();
    const int32_t first = canvas.TextWidth("text 0");
    for (int i = 0; i < 600; ++i)
        canvas.TextRect(Rect(0, 0, 60, 20), 0, 0, "text " + std::to_string(i));
    EXPECT_EQ(canvas.TextWidth("text 0"), first);
    EXPECT_GT(canvas.TextWidth("a\nb"), 0);
    canvas.Font().SetColor(clBlack);
    canvas.TextRect(Rect(0, 0, 60, 20), 0, 0, "a\nb");
    int dark = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 60; ++x)
            dark += (bitmap->GetPixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 0);
}

}
