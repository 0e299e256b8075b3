/*
 * Checks colours, fonts, brushes, pens, bitmaps and the canvas by comparing converted values and
 * single pixels. Colours are integers with red in the low byte, and system colours are looked up
 * in the application's palette, so the tests that change the palette restore it afterwards. Most
 * bitmap tests fill a pattern in which each pixel has its own colour, run one operation and then
 * compare the whole image with a formula, so a shift, a wrong scale or a stray pixel shows up. The
 * font, brush and pen tests count change notifications as well as values.
 */
#include "platform/Graphics.h"
#include "tests/QtTestAccess.h"
#include "tests/platform/BitmapTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace vcl;
using bitmaptest::MakeBitmap;

namespace {

// ---- Colours --------------------------------------------------------------

TEST(ColorToRGBTest, PlainColoursStandForThemselves)
{
    struct Case {
        TColor Color;
        int32_t Expected;
    };
    // Red is the low byte and blue the third, so clRed is 0x0000FF and clBlue 0xFF0000. clNone and
    // clDefault still have to give a drawable colour: white and black.
    const Case cases[] = {
        { clBlack, 0x000000 },
        { clRed, 0x0000FF },
        { clBlue, 0xFF0000 },
        { clWhite, 0xFFFFFF },
        { 0x123456, 0x123456 },
        // A plain value with bits in its high byte is not a system colour.
        { 0x02FF8040, 0x02FF8040 },
        { clNone, 0xFFFFFF },
        { clDefault, 0x000000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToRGB(c.Color), c.Expected) << ColorToString(c.Color);
}

// The palette belongs to the whole application, so it is saved before each test and put back
// afterwards, or later tests would see the changed colours.
class SystemColorTest : public testing::Test {
protected:
    void SetUp() override { FSaved = QApplication::palette(); }
    void TearDown() override { QApplication::setPalette(FSaved); }

    // Packs the channels in the order ColorToRGB uses: QColor(0x12, 0x34, 0x56) becomes 0x563412.
    static int32_t RGBOf(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

    QPalette FSaved;
};

TEST_F(SystemColorTest, FollowsThePaletteAtTheMomentOfTheCall)
{
    struct Case {
        TColor Color;
        QPalette::ColorRole Role;
    };
    const Case cases[] = {
        { clBtnFace, QPalette::Button },
        { clWindow, QPalette::Base },
        { clWindowText, QPalette::Text },
        { clHighlight, QPalette::Highlight },
        { clHighlightText, QPalette::HighlightedText },
        { clBtnText, QPalette::ButtonText },
        { clInfoBk, QPalette::ToolTipBase },
        { clInfoText, QPalette::ToolTipText },
    };
    // Two base colours are tried so that a value remembered from the first pass would fail in the
    // second.
    for (const QColor& base : { QColor(0x12, 0x34, 0x56), QColor(0xAB, 0xCD, 0xEF) })
        for (const Case& c : cases) {
            QPalette palette = QApplication::palette();
            palette.setColor(QPalette::Active, c.Role, base);
            QApplication::setPalette(palette);
            EXPECT_EQ(ColorToRGB(c.Color), RGBOf(base)) << ColorToString(c.Color);
        }
}

TEST_F(SystemColorTest, EverySystemColourResolvesToAnRGBValue)
{
    // Values outside the RGB range would break every channel reader.
    for (int index = 0; index <= 24; ++index) {
        const int32_t rgb = ColorToRGB(SystemColor(index));
        EXPECT_GE(rgb, 0) << index;
        EXPECT_LE(rgb, 0xFFFFFF) << index;
    }
    // An index far beyond the system colours gives black instead of an error.
    EXPECT_EQ(ColorToRGB(SystemColor(200)), 0);
    // Only the low byte of a system colour is its index.
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80001F0Fu)), ColorToRGB(clBtnFace));
}

TEST(ColorNameTest, EveryNameRoundTrips)
{
    std::vector<std::string> names;
    GetColorValues([&](const std::string& name) { names.push_back(name); });
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "clBlack");
    // Going from name to value and back must end at the same name. An alias such as clLtGray,
    // which shares its value with clSilver, could not pass if it were listed.
    for (const std::string& name : names) {
        int32_t color = 0;
        ASSERT_TRUE(IdentToColor(name, color)) << name;
        std::string back;
        ASSERT_TRUE(ColorToIdent(color, back)) << name;
        EXPECT_EQ(back, name);
        EXPECT_EQ(ColorToString(color), name);
        EXPECT_EQ(StringToColor(name), color);
    }
    for (const char* name : { "clBtnFace", "clInfoBk", "clScrollBar", "clNone", "clDefault", "clWhite" })
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(ColorNameTest, TextsReadAsColours)
{
    struct Case {
        const char* Text;
        TColor Expected;
    };
    // Names match in any case, and aliases are accepted when reading. Numbers may be decimal or
    // hexadecimal after a dollar sign; hexadecimal ones are taken as 32-bit patterns, so $FFFFFFFF
    // reads as -1.
    const Case cases[] = {
        { "clbtnface", clBtnFace },
        { "CLRED", clRed },
        { "clLtGray", clSilver },
        { "clDkGray", clGray },
        { "$00123456", 0x123456 },
        { "255", 255 },
        { "-1", -1 },
        { "$80000019", static_cast<TColor>(0x80000019u) },
        { "$FFFFFFFF", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToColor(c.Text), c.Expected) << c.Text;
}

TEST(ColorNameTest, UnnamedColoursAreWrittenInHexadecimalAndReadBack)
{
    for (const TColor color : { 0x123456, 0x00ABCDEF, static_cast<TColor>(0x80000019u), 0x02000000 }) {
        const std::string text = ColorToString(color);
        // A dollar sign and eight digits, with leading zeros kept.
        EXPECT_EQ(text.size(), 9u) << text;
        EXPECT_EQ(text[0], '$');
        EXPECT_EQ(StringToColor(text), color) << text;
    }
    EXPECT_EQ(ColorToString(0x00ABCDEF), "$00ABCDEF");
    EXPECT_EQ(ColorToString(clSilver), "clSilver");
    // Preset to show that a failed lookup leaves the output argument alone.
    std::string ident = "unchanged";
    EXPECT_FALSE(ColorToIdent(0x123456, ident));
    EXPECT_EQ(ident, "unchanged");
}

TEST(ColorNameTest, TextsThatAreNoColourFail)
{
    // The numbers lie just outside what 32 bits can hold: 4294967296 is one more than the largest
    // unsigned value and -2147483649 one less than the smallest signed one. "Red" fails because it
    // lacks the prefix.
    for (const char* text : { "clNothing", "", "12x", "$1FFFFFFFF", "4294967296", "-2147483649", "Red" }) {
        try {
            StringToColor(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
        }
        // The same texts must fail quietly here, without an exception and without touching the
        // variable.
        int32_t color = 7;
        EXPECT_FALSE(IdentToColor(text, color));
        EXPECT_EQ(color, 7);
    }
}

TEST(ColorTypeInfoTest, IsAnIntegerTypeWithColourIdents)
{
    const TTypeData* data = GetTypeData(TypeInfo_TColor());
    EXPECT_EQ(TypeInfo_TColor()->Kind, TTypeKind::tkInteger);
    EXPECT_EQ(TypeInfo_TColor()->Name, "TColor");
    EXPECT_EQ(data->OrdType, TOrdType::otSLong);
    // ASSERT rather than EXPECT, since both pointers are called below.
    ASSERT_NE(data->IdentToInt, nullptr);
    ASSERT_NE(data->IntToIdent, nullptr);
    int32_t color = 0;
    EXPECT_TRUE(data->IdentToInt("clBtnFace", color));
    EXPECT_EQ(color, clBtnFace);
    std::string ident;
    EXPECT_TRUE(data->IntToIdent(clInfoBk, ident));
    EXPECT_EQ(ident, "clInfoBk");
}

TEST(FontStyleTypeInfoTest, EnumerationAndSet)
{
    // The position in this list is the ordinal of the style, which the loop checks in both
    // directions.
    const char* names[] = { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" };
    EXPECT_EQ(TypeInfo_TFontStyle()->Kind, TTypeKind::tkEnumeration);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(GetEnumName(TypeInfo_TFontStyle(), i), names[i]);
        EXPECT_EQ(GetEnumValue(TypeInfo_TFontStyle(), names[i]), i);
    }
    EXPECT_EQ(TypeInfo_TFontStyles()->Kind, TTypeKind::tkSet);
    EXPECT_EQ(GetTypeData(TypeInfo_TFontStyles())->CompType, TypeInfo_TFontStyle());
    // fsStrikeOut has ordinal 3, so its bit is 1 << 3 = 8.
    EXPECT_EQ(FontStyleBit(TFontStyle::fsStrikeOut), 8u);
}

// ---- Fonts, brushes, pens ------------------------------------------------

TEST(FontTest, SizeAndHeightConvertAtNinetySixPixelsPerInch)
{
    struct Case {
        int32_t Size;
        int32_t Height;
    };
    // Height = -(Size * 96 / 72) rounded, halves away from zero.
    const Case bySize[] = { { 8, -11 }, { 9, -12 }, { 10, -13 }, { 12, -16 }, { 72, -96 }, { 0, 0 }, { -12, 16 } };
    for (const Case& c : bySize) {
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.GetHeight(), c.Height) << c.Size;
    }
    // Size = -(Height * 72 / 96) rounded; a positive height converts likewise.
    const Case byHeight[] = { { 8, -11 }, { 8, -10 }, { 9, -12 }, { 12, -16 }, { -12, 16 }, { 1, -1 }, { 2, -2 } };
    // Different heights can share a size: -11 gives 8.25 and -10 gives 7.5, and both round to 8.
    // Reading a size and setting it again may therefore change the height.
    for (const Case& c : byHeight) {
        TFont font;
        font.SetHeight(c.Height);
        EXPECT_EQ(font.GetSize(), c.Size) << c.Height;
    }
    TFont font;
    // The defaults. Height -11 reads as size 8, which the tests below build on.
    EXPECT_EQ(font.GetName(), "MS Sans Serif");
    EXPECT_EQ(font.GetSize(), 8);
}

TEST(FontTest, SizesWhoseHeightDoesNotFitAreRefused)
{
    TFont font;
    // The height would be about -2.67 billion, below the int32_t range.
    EXPECT_THROW(font.SetSize(2000000000), ERangeError);
    // The result would be 2147483648, just one above the largest int32_t.
    EXPECT_THROW(font.SetSize(-1610612736), ERangeError);
    // A refused size leaves the default height in place.
    EXPECT_EQ(font.GetHeight(), -11);
    // The other direction shrinks the number: 2147483648 * 72 / 96 = 1610612736, so even the
    // smallest height has a size that fits.
    font.SetHeight(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(font.GetSize(), 1610612736);
}

TEST(FontTest, NotifiesOnlyRealChanges)
{
    TFont font;
    int changes = 0;
    font.SetOnChange([&] { ++changes; });
    // Each step sets a property to the value it already has, so none may notify.
    const std::function<void(TFont&)> steps[] = {
        [](TFont& f) { f.SetSize(8); }, // already 8 (height -11)
        [](TFont& f) { f.SetHeight(-11); },
        [](TFont& f) { f.SetName("MS Sans Serif"); },
        [](TFont& f) { f.SetColor(clWindowText); },
        [](TFont& f) { f.SetStyle(0); },
    };
    for (const auto& step : steps)
        step(font);
    EXPECT_EQ(changes, 0);

    // Each step differs from the state the earlier ones left and must notify exactly once.
    const std::function<void(TFont&)> realSteps[] = {
        [](TFont& f) { f.SetSize(10); },
        [](TFont& f) { f.SetHeight(-20); },
        [](TFont& f) { f.SetName("Arial"); },
        [](TFont& f) { f.SetColor(clRed); },
        [](TFont& f) { f.SetStyle(FontStyleBit(TFontStyle::fsBold)); },
    };
    for (const auto& step : realSteps) {
        const int before = changes;
        step(font);
        EXPECT_EQ(changes, before + 1);
    }

    TFont copy;
    int copyChanges = 0;
    copy.SetOnChange([&] { ++copyChanges; });
    // Several properties differ, yet Assign reports them as one change. The second Assign finds
    // nothing different and stays silent.
    copy.Assign(font);
    EXPECT_EQ(copyChanges, 1);
    copy.Assign(font);
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(copy.GetName(), "Arial");
    EXPECT_EQ(copy.GetHeight(), -20);
    EXPECT_EQ(copy.GetColor(), clRed);
    EXPECT_EQ(copy.GetStyle(), FontStyleBit(TFontStyle::fsBold));
}

TEST(FontTest, PublishesItsPropertiesInOrder)
{
    TFont font;
    std::vector<std::string> names;
    for (PPropInfo info : GetPropList(&font))
        names.push_back(info->Name);
    // The list is alphabetical and contains Size, although Size is only another view of Height.
    EXPECT_EQ(names, (std::vector<std::string> { "Charset", "Color", "Height", "Name", "Size", "Style" }));

    // The lookup accepts the name in lower case. Writing size 12 must arrive as height -16, as it
    // does through SetSize.
    SetOrdProp(&font, GetPropInfo(&font, "size"), 12);
    EXPECT_EQ(font.GetHeight(), -16);
    SetStrProp(&font, GetPropInfo(&font, "Name"), "Courier");
    EXPECT_EQ(font.GetName(), "Courier");
    EXPECT_EQ(GetPropInfo(&font, "Color")->PropType, TypeInfo_TColor());
    EXPECT_EQ(GetPropInfo(&font, "Style")->PropType, TypeInfo_TFontStyles());
}

TEST(DrawingToolTest, BrushAndPenNotifyOnlyRealChanges)
{
    TBrush brush;
    TPen pen;
    // One counter serves both tools. The first four calls repeat the defaults, a solid white brush
    // and a black pen of width 1; the next four are real changes.
    int changes = 0;
    brush.SetOnChange([&] { ++changes; });
    pen.SetOnChange([&] { ++changes; });
    brush.SetColor(clWhite);
    brush.SetStyle(TBrushStyle::bsSolid);
    pen.SetColor(clBlack);
    pen.SetWidth(1);
    EXPECT_EQ(changes, 0);
    brush.SetColor(clRed);
    brush.SetStyle(TBrushStyle::bsClear);
    pen.SetColor(clBlue);
    pen.SetWidth(3);
    EXPECT_EQ(changes, 4);
}

// ---- Bitmaps and the canvas ---------------------------------------------

// A colour of its own for every pixel of bitmaps up to 63 x 41.
TColor PatternColor(int32_t x, int32_t y)
{
    // At the far corner, x = 62 gives 251 and y = 40 gives 245, so red and green each stay within
    // their byte. The fixed blue part of 0x40 keeps the pattern apart from clWhite, clRed and
    // clBlue. Pixel (1, 0) has the colour 0x400507.
    return (x * 4 + 3) | ((y * 6 + 5) << 8) | 0x400000;
}

// A bitmap whose every pixel has its own colour.
std::unique_ptr<TBitmap> MakePattern(int32_t width, int32_t height)
{
    auto bitmap = MakeBitmap(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap->SetPixel(x, y, PatternColor(x, y));
    return bitmap;
}

// Calls `check` for every pixel with its colour.
void ForEachPixel(const TBitmap& bitmap, const std::function<void(int32_t, int32_t, TColor)>& check)
{
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            check(x, y, bitmap.GetPixel(x, y));
}

bool Inside(const TRect& rect, int32_t x, int32_t y)
{
    // Left and Top belong to the rectangle, Right and Bottom do not: Rect(2, 3, 5, 7) covers
    // columns 2 to 4 and rows 3 to 6.
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

TEST(BitmapTest, NewBitmapsAreEmptyAndGetAnImageWithBothSides)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.GetHandle(), 0u);
    // One side alone is remembered, but no image exists while the other is still zero.
    bitmap.SetWidth(10);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.GetHandle(), 0u);
    EXPECT_EQ(bitmap.GetWidth(), 10);
    // With both sides set the image is made, and it starts out white.
    bitmap.SetHeight(5);
    EXPECT_FALSE(bitmap.Empty());
    EXPECT_NE(bitmap.GetHandle(), 0u);
    ForEachPixel(bitmap, [](int32_t x, int32_t y, TColor c) { EXPECT_EQ(c, clWhite) << x << "," << y; });
    // Reading outside the image gives -1, which no RGB value equals; column 10 is the first one
    // past the right edge.
    EXPECT_EQ(bitmap.GetPixel(10, 0), -1);
    EXPECT_EQ(bitmap.GetPixel(0, -1), -1);
    bitmap.SetPixel(-1, 0, clRed); // ignored

    TBitmap other;
    other.SetWidth(1);
    other.SetHeight(1);
    // Both bitmaps are alive here, so their handles must differ.
    EXPECT_NE(other.GetHandle(), bitmap.GetHandle());
}

TEST(BitmapTest, ResizingKeepsThePixelsThatStillFit)
{
    // The sides change one at a time, so the pixels must survive each intermediate size. Growing
    // adds white; shrinking cuts at the right and bottom.
    auto bitmap = MakePattern(6, 4);
    bitmap->SetWidth(9);
    bitmap->SetHeight(7);
    ForEachPixel(*bitmap, [](int32_t x, int32_t y, TColor c) {
        EXPECT_EQ(c, x < 6 && y < 4 ? PatternColor(x, y) : clWhite) << x << "," << y;
    });
    bitmap->SetWidth(3);
    bitmap->SetHeight(2);
    ForEachPixel(*bitmap, [](int32_t x, int32_t y, TColor c) { EXPECT_EQ(c, PatternColor(x, y)); });
    // A single zero side is enough to drop the image and its handle.
    bitmap->SetWidth(0);
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(bitmap->GetHandle(), 0u);
}

TEST(BitmapTest, InvalidSizesAreRefusedAndChangeNothing)
{
    auto bitmap = MakePattern(3, 2);
    // Negative sides and sides that are too large are both refused. 40000 would fit an int32_t, so
    // the limit on a side lies below that type's range.
    for (const auto& resize :
        std::initializer_list<std::function<void()>> { [&] { bitmap->SetWidth(-1); }, [&] { bitmap->SetHeight(-5); },
            [&] { bitmap->SetWidth(40000); }, [&] { bitmap->SetHeight(std::numeric_limits<int32_t>::max()); } })
        EXPECT_THROW(resize(), EInvalidGraphic);
    EXPECT_EQ(bitmap->GetWidth(), 3);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    ForEachPixel(*bitmap, [](int32_t x, int32_t y, TColor c) { EXPECT_EQ(c, PatternColor(x, y)); });
}

TEST(BitmapTest, CanvasStaysValidWhenTheBitmapIsResized)
{
    TBitmap bitmap;
    // The reference is taken while there is no image and used across the size changes, so the
    // canvas must paint on whatever image the bitmap has at that moment.
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 5, 5)); // nothing to paint on yet
    bitmap.SetWidth(4);
    bitmap.SetHeight(4);
    // The fill made before the image existed is lost, not carried out later.
    EXPECT_EQ(bitmap.GetPixel(0, 0), clWhite);
    bitmap.SetWidth(20);
    // Columns 15 to 19 exist only since the last resize; painting on the former image would miss
    // them.
    canvas.FillRect(Rect(15, 0, 20, 4));
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    EXPECT_EQ(bitmap.GetPixel(19, 3), clRed);
    EXPECT_EQ(bitmap.GetPixel(14, 3), clWhite);
}

TEST(BitmapTest, AssignCopiesThePixels)
{
    auto source = MakePattern(5, 3);
    TBitmap copy;
    copy.Assign(*source);
    EXPECT_EQ(copy.GetWidth(), 5);
    EXPECT_EQ(copy.GetHeight(), 3);
    // The copy is changed both directly and through its canvas, since either way could write into
    // pixels shared with the source.
    copy.SetPixel(0, 0, clRed);
    copy.Canvas().Brush().SetColor(clBlue);
    copy.Canvas().FillRect(Rect(1, 1, 5, 3));
    ForEachPixel(*source, [](int32_t x, int32_t y, TColor c) { EXPECT_EQ(c, PatternColor(x, y)); });
    EXPECT_EQ(copy.GetPixel(0, 0), clRed);
    EXPECT_EQ(copy.GetPixel(4, 2), clBlue);
    TFont font;
    // A font is not a picture, so the assignment is refused.
    EXPECT_THROW(copy.Assign(font), EConvertError);
}

TEST(BitmapTest, TakesOverAnImageOfTheSystemTable)
{
    QImage image(52, 39, QImage::Format_RGB32);
    image.fill(QColor(0x10, 0x20, 0x30));
    // Marks the last pixel, so that an image cut short or shifted would be noticed.
    image.setPixel(51, 38, qRgb(0xFF, 0, 0));
    const uintptr_t handle = vcltest::RegisterSystemImage(image);
    ASSERT_NE(handle, 0u);

    TBitmap bitmap;
    bitmap.SetHandle(handle);
    EXPECT_EQ(bitmap.GetWidth(), 52);
    EXPECT_EQ(bitmap.GetHeight(), 39);
    EXPECT_NE(bitmap.GetHandle(), 0u);
    // The same three channels in TColor order: blue 0x30 is now the highest byte.
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x302010);
    EXPECT_EQ(bitmap.GetPixel(51, 38), clRed);

    // The image has moved into the bitmap; the handle is gone from the table.
    TBitmap other;
    // A handle can be taken once. The failed second attempt must leave the other bitmap empty.
    EXPECT_THROW(other.SetHandle(handle), EInvalidGraphic);
    EXPECT_TRUE(other.Empty());
    // A null image gets no entry, and zero stands for no handle.
    EXPECT_EQ(vcltest::RegisterSystemImage(QImage()), 0u);

    // Setting zero is allowed and empties the bitmap.
    bitmap.SetHandle(0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.GetHandle(), 0u);
}

// Bitmaps assigned from one that took an image of the table, before any of
// them read it, share it until one draws: a deferred image is drawn once,
// and a change to one bitmap is not seen in the others.
TEST(BitmapTest, CopiesOfATakenImageShareItUntilOneDraws)
{
    int draws = 0;
    // The callback counts its own runs. It refers to the local counter, so it must not run after
    // this test has ended.
    const uintptr_t deferred = RegisterDeferredSystemImage(4, 3, [&draws] {
        ++draws;
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(QColor(0x10, 0x20, 0x30));
        return image;
    });
    QImage plain(4, 3, QImage::Format_RGB32);
    plain.fill(QColor(0x10, 0x20, 0x30));
    for (const uintptr_t handle : { deferred, vcltest::RegisterSystemImage(plain) }) {
        SCOPED_TRACE(handle == deferred ? "deferred" : "plain");
        const int drawsBefore = draws;
        // The order matters: the copies are made before a pixel is read or drawn, and the count
        // below shows that neither taking the handle nor assigning runs the callback.
        TBitmap taken;
        taken.SetHandle(handle);
        TBitmap copy;
        copy.Assign(taken);
        TBitmap third;
        third.Assign(copy);
        EXPECT_EQ(draws, drawsBefore);
        EXPECT_EQ(copy.GetWidth(), 4);
        EXPECT_EQ(copy.GetHeight(), 3);
        // From here on two of the three bitmaps are changed in different places. Each must show
        // its own change only, and the third, which is never written, must keep the original
        // colour.
        copy.SetPixel(0, 0, clRed);
        taken.Canvas().Brush().SetColor(clBlue);
        taken.Canvas().FillRect(Rect(2, 0, 4, 3));
        EXPECT_EQ(copy.GetPixel(0, 0), clRed);
        EXPECT_EQ(copy.GetPixel(3, 1), 0x302010);
        EXPECT_EQ(taken.GetPixel(0, 0), 0x302010);
        EXPECT_EQ(taken.GetPixel(3, 1), clBlue);
        EXPECT_EQ(third.GetPixel(0, 0), 0x302010);
        EXPECT_EQ(third.GetPixel(3, 1), 0x302010);
    }
    // Three bitmaps used the deferred image, yet it was drawn once; the plain image has no
    // callback to count.
    EXPECT_EQ(draws, 1);
}

TEST(BitmapTest, SavesAndLoadsPNG)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string fileName = dir.filePath("pattern.png").toStdString();
    auto source = MakePattern(7, 5);
    source->SaveToFile(fileName);

    // Starts with another size and colour, so the checks below prove that loading replaces both.
    auto loaded = MakeBitmap(2, 2, clRed);
    loaded->LoadFromFile(fileName);
    ASSERT_EQ(loaded->GetWidth(), 7);
    ASSERT_EQ(loaded->GetHeight(), 5);
    ForEachPixel(*loaded, [](int32_t x, int32_t y, TColor c) { EXPECT_EQ(c, PatternColor(x, y)); });
    // The loaded bitmap draws like any other.
    loaded->Canvas().Brush().SetColor(clBlue);
    loaded->Canvas().FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(loaded->GetPixel(0, 0), clBlue);

    TBitmap empty;
    EXPECT_THROW(empty.SaveToFile(dir.filePath("empty.png").toStdString()), EInvalidGraphic);
    // Missing directories are not created. This is a write error, while saving an empty bitmap is
    // an error of the graphic itself.
    EXPECT_THROW(source->SaveToFile(dir.filePath("no/such/dir/x.png").toStdString()), EWriteError);
}

TEST(BitmapTest, LoadFailuresKeepTheImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString garbage = dir.filePath("garbage.png");
    {
        // The inner block closes the file, so its bytes are on disk before it is loaded.
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text begins like a PNG signature, so the failure comes from the content and not from
        // the file name.
        file.write("\x89PNG but not really an image");
    }
    auto bitmap = MakePattern(4, 3);
    for (const std::string& name : { garbage.toStdString(), dir.filePath("missing.png").toStdString() }) {
        try {
            bitmap->LoadFromFile(name);
            ADD_FAILURE() << "no error for " << name;
        } catch (const EInvalidGraphic& e) {
            // The message must contain the file name, for the unreadable file as well as for the
            // missing one.
            EXPECT_NE(e.Message().find(name), std::string::npos) << e.Message();
        }
        EXPECT_EQ(bitmap->GetWidth(), 4);
        ForEachPixel(*bitmap, [](int32_t x, int32_t y, TColor c) { EXPECT_EQ(c, PatternColor(x, y)); });
    }
}

TEST(CanvasTest, FillRectExcludesRightAndBottom)
{
    auto bitmap = MakeBitmap(10, 10);
    TCanvas& canvas = bitmap->Canvas();
    const TRect area = Rect(2, 3, 5, 7);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(area);
    ForEachPixel(*bitmap,
        [&](int32_t x, int32_t y, TColor c) { EXPECT_EQ(c, Inside(area, x, y) ? clRed : clWhite) << x << "," << y; });

    // Empty and inverted rectangles and a clear brush paint nothing.
    canvas.Brush().SetColor(clBlue);
    // Blue has not been used on this bitmap before, so a single blue pixel would reveal that one
    // of these calls painted.
    canvas.FillRect(Rect(5, 5, 5, 9));
    canvas.FillRect(Rect(8, 8, 6, 6));
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.FillRect(Rect(0, 0, 10, 10));
    ForEachPixel(*bitmap, [](int32_t, int32_t, TColor c) { EXPECT_NE(c, clBlue); });

    // A rectangle far beyond the bitmap fills what there is.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // Right minus Left is 4294967295 here, too large for an int32_t, so the rectangle must be
    // clipped without computing its width in that type. Of the rows -5 to 0 only row 0 exists.
    canvas.FillRect(Rect(std::numeric_limits<int32_t>::min(), -5, std::numeric_limits<int32_t>::max(), 1));
    for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(bitmap->GetPixel(x, 0), clBlue);
    EXPECT_EQ(bitmap->GetPixel(0, 1), clWhite);
}

TEST_F(SystemColorTest, FillRectResolvesSystemColours)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0x11, 0x22, 0x33));
    QApplication::setPalette(palette);
    auto bitmap = MakeBitmap(3, 3, clBtnFace);
    // The pixel holds the palette's colour as a plain RGB value, not the system colour clBtnFace.
    EXPECT_EQ(bitmap->GetPixel(1, 1), 0x332211);
}

TEST(CanvasTest, FrameRectDrawsTheBorderWithTheBrush)
{
    auto bitmap = MakeBitmap(8, 8);
    const TRect area = Rect(1, 2, 6, 7);
    bitmap->Canvas().Brush().SetColor(clGreen);
    bitmap->Canvas().FrameRect(area);
    ForEachPixel(*bitmap, [&](int32_t x, int32_t y, TColor c) {
        // The frame is one pixel wide and lies inside the rectangle: its last column is 5 and its
        // last row 6. The interior stays white.
        const bool border = Inside(area, x, y) && (x == 1 || x == 5 || y == 2 || y == 6);
        EXPECT_EQ(c, border ? clGreen : clWhite) << x << "," << y;
    });
}

TEST(CanvasTest, LineToLeavesOutTheEndPoint)
{
    auto bitmap = MakeBitmap(10, 10);
    TCanvas& canvas = bitmap->Canvas();
    canvas.Pen().SetColor(clRed);
    canvas.MoveTo(1, 4);
    canvas.LineTo(7, 4);
    // Pixels 1 to 6 are drawn, but the pen still moves to 7, so a next line would begin with the
    // pixel left out here.
    EXPECT_EQ(canvas.GetPenPos(), Point(7, 4));
    ForEachPixel(*bitmap, [](int32_t x, int32_t y, TColor c) {
        EXPECT_EQ(c, y == 4 && x >= 1 && x < 7 ? clRed : clWhite) << x << "," << y;
    });
}

// Gives each test a fresh white bitmap with a black font of fixed height, so that text shows up as
// pixels that are not white.
class TextCanvasTest : public testing::Test {
protected:
    void SetUp() override
    {
        FBitmap = MakeBitmap(80, 40);
        TCanvas& canvas = FBitmap->Canvas();
        canvas.Font().SetColor(clBlack);
        canvas.Font().SetHeight(-16);
    }

    int CountNonWhite(const TRect& within) const
    {
        int count = 0;
        // The condition adds 1 or 0. Partly shaded pixels at the edges of letters count as well.
        ForEachPixel(*FBitmap, [&](int32_t x, int32_t y, TColor c) { count += Inside(within, x, y) && c != clWhite; });
        return count;
    }

    std::unique_ptr<TBitmap> FBitmap;
};

TEST_F(TextCanvasTest, TextRectDrawsNothingOutsideTheRectangle)
{
    TCanvas& canvas = FBitmap->Canvas();
    // With a clear brush, a pixel that is not white can come only from the text.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const TRect clip = Rect(20, 10, 40, 22);
    // The text starts left of and above the rectangle and runs far past it.
    canvas.TextRect(clip, 12, 8, "WWWWWWWWWWWW");
    // Without this check, a call that draws nothing at all would pass the test.
    EXPECT_GT(CountNonWhite(clip), 0);
    ForEachPixel(*FBitmap, [&](int32_t x, int32_t y, TColor c) {
        if (!Inside(clip, x, y)) {
            EXPECT_EQ(c, clWhite) << x << "," << y;
        }
    });
}

TEST_F(TextCanvasTest, TextRectPaintsTheRectangleWithASolidBrush)
{
    TCanvas& canvas = FBitmap->Canvas();
    canvas.Brush().SetColor(clYellow);
    const TRect clip = Rect(10, 5, 50, 30);
    canvas.TextRect(clip, 12, 6, "Ab");
    int yellow = 0;
    int dark = 0;
    ForEachPixel(*FBitmap, [&](int32_t x, int32_t y, TColor c) {
        if (!Inside(clip, x, y))
            EXPECT_EQ(c, clWhite) << x << "," << y;
        else if (c == clYellow)
            ++yellow;
        else if ((c & 0xFF) < 0x80)
            ++dark;
    });
    EXPECT_GT(dark, 0);
    // The rectangle has 40 * 25 = 1000 pixels, and two small letters must leave more than half of
    // them to the brush.
    EXPECT_GT(yellow, clip.Width() * clip.Height() / 2);
    // Beyond the text there is only the brush.
    EXPECT_EQ(FBitmap->GetPixel(49, 29), clYellow);

    // An empty rectangle gets neither the brush nor the text, even though the brush is solid.
    canvas.TextRect(Rect(60, 5, 60, 30), 60, 5, "Ab");
    EXPECT_EQ(CountNonWhite(Rect(50, 0, 80, 40)), 0);
}

TEST_F(TextCanvasTest, MeasuresAndWritesText)
{
    TCanvas& canvas = FBitmap->Canvas();
    const int32_t one = canvas.TextWidth("W");
    const int32_t three = canvas.TextWidth("WWW");
    EXPECT_GT(one, 0);
    // Compared with twice the width, not three times, so that rounding or spacing between letters
    // does not matter.
    EXPECT_GT(three, 2 * one);
    EXPECT_EQ(canvas.TextWidth(""), 0);
    EXPECT_GE(canvas.TextHeight("W"), 16);
    // A larger font must measure wider at once. The old height is restored afterwards because the
    // checks below use the width measured with it.
    canvas.Font().SetHeight(-32);
    EXPECT_GT(canvas.TextWidth("W"), one);
    canvas.Font().SetHeight(-16);

    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.TextOut(4, 2, "WWW");
    // Writing moves the pen to the right by the width of the text and leaves its row as it was.
    EXPECT_EQ(canvas.GetPenPos(), Point(4 + three, 2));
    EXPECT_GT(CountNonWhite(Rect(4, 2, 4 + three, 2 + canvas.TextHeight("W"))), 0);
    // Nothing may be drawn in the two rows above the text, nor below its measured height.
    EXPECT_EQ(CountNonWhite(Rect(0, 0, 80, 2)), 0);
    EXPECT_EQ(CountNonWhite(Rect(0, 2 + canvas.TextHeight("W"), 80, 40)), 0);
}

TEST(CanvasTest, DrawPlacesTheGraphicUnscaled)
{
    auto target = MakeBitmap(10, 10);
    auto source = MakePattern(3, 2);
    // Three by two pixels drawn at (4, 5) cover Rect(4, 5, 7, 7).
    target->Canvas().Draw(4, 5, *source);
    ForEachPixel(*target, [](int32_t x, int32_t y, TColor c) {
        EXPECT_EQ(c, Inside(Rect(4, 5, 7, 7), x, y) ? PatternColor(x - 4, y - 5) : clWhite) << x << "," << y;
    });

    // Partly outside the target: the rest is dropped.
    target->Canvas().Draw(-1, 8, *source);
    // Drawn at -1, source column 0 falls off the left edge, so target column 0 shows source column
    // 1, and column 2 is already past the picture.
    EXPECT_EQ(target->GetPixel(0, 8), PatternColor(1, 0));
    EXPECT_EQ(target->GetPixel(1, 9), PatternColor(2, 1));
    EXPECT_EQ(target->GetPixel(2, 9), clWhite);

    TBitmap empty;
    // An empty bitmap draws nothing, and the white corner stays.
    target->Canvas().Draw(0, 0, empty);
    EXPECT_EQ(target->GetPixel(0, 0), clWhite);
}

TEST(CanvasTest, DrawOfABitmapOntoItself)
{
    auto bitmap = MakePattern(4, 4);
    // The bitmap is source and target at once. Only its upper left two by two pixels fit into the
    // lower right corner; the rest falls outside.
    bitmap->Canvas().Draw(2, 2, *bitmap);
    ForEachPixel(*bitmap, [](int32_t x, int32_t y, TColor c) {
        EXPECT_EQ(c, x >= 2 && y >= 2 ? PatternColor(x - 2, y - 2) : PatternColor(x, y)) << x << "," << y;
    });
}

TEST(CanvasTest, StretchDrawScales)
{
    struct Case {
        TRect Dest;
        int32_t ScaleX;
        int32_t ScaleY;
    };
    // The source is two by two pixels, so the factors are half the sides of Dest: Rect(1, 2, 7, 4)
    // is 6 by 2 and gives 3 and 1.
    const Case cases[] = {
        { Rect(0, 0, 4, 6), 2, 3 },
        { Rect(1, 2, 7, 4), 3, 1 },
        { Rect(0, 0, 2, 2), 1, 1 },
    };
    auto source = MakePattern(2, 2);
    for (const Case& c : cases) {
        auto target = MakeBitmap(8, 8);
        target->Canvas().StretchDraw(c.Dest, *source);
        ForEachPixel(*target, [&](int32_t x, int32_t y, TColor color) {
            // Integer division maps a block of target pixels to one source pixel, so scaling has
            // to repeat colours and not blend them. In the second case x = 5 gives (5 - 1) / 3 =
            // 1.
            const TColor expected = Inside(c.Dest, x, y)
                ? PatternColor((x - c.Dest.Left) / c.ScaleX, (y - c.Dest.Top) / c.ScaleY)
                : clWhite;
            EXPECT_EQ(color, expected) << x << "," << y;
        });
    }
}

TEST(CanvasTest, CopyRectCutsCellsAndDropsWhatFallsOutside)
{
    // A grid of 13-pixel cells copied into a glyph one pixel smaller.
    auto source = MakePattern(52, 39);
    for (int32_t column : { 0, 1 }) {
        TBitmap glyph;
        glyph.SetHeight(12);
        glyph.SetWidth(12);
        // The target rectangle is one pixel larger than the glyph. The last row and column must be
        // dropped, not squeezed in, so pixel (x, y) still comes from 13 * column + x.
        glyph.Canvas().CopyRect(Rect(0, 0, 13, 13), source->Canvas(), Rect(13 * column, 0, 13 * column + 13, 13));
        ForEachPixel(glyph, [&](int32_t x, int32_t y, TColor c) {
            EXPECT_EQ(c, PatternColor(13 * column + x, y)) << column << ":" << x << "," << y;
        });
    }

    // Scaled copy.
    auto target = MakeBitmap(6, 6);
    // Two by two source pixels starting at (1, 1) are doubled: target (3, 0) shows source (2, 1).
    target->Canvas().CopyRect(Rect(0, 0, 4, 4), source->Canvas(), Rect(1, 1, 3, 3));
    ForEachPixel(*target, [](int32_t x, int32_t y, TColor c) {
        EXPECT_EQ(c, x < 4 && y < 4 ? PatternColor(1 + x / 2, 1 + y / 2) : clWhite) << x << "," << y;
    });
}

TEST(CanvasTest, CopyRectTakesOnlyWhatTheSourceHas)
{
    // The blue background tells pixels that were left alone from pixels painted white.
    auto source = MakePattern(4, 4);
    auto target = MakeBitmap(8, 8, clBlue);
    // The source rectangle reaches two pixels past the source's right and
    // bottom edges: those target pixels keep their colour.
    target->Canvas().CopyRect(Rect(1, 1, 7, 7), source->Canvas(), Rect(0, 0, 6, 6));
    ForEachPixel(*target, [](int32_t x, int32_t y, TColor c) {
        EXPECT_EQ(c, Inside(Rect(1, 1, 5, 5), x, y) ? PatternColor(x - 1, y - 1) : clBlue) << x << "," << y;
    });
}

TEST(CanvasTest, CopyRectWithinOneCanvas)
{
    auto bitmap = MakePattern(6, 6);
    // The two areas overlap in columns and rows 2 and 3, so the source must be read as it was
    // before the copy. Target (4, 4) needs the original (2, 2), which itself is overwritten with
    // (0, 0).
    bitmap->Canvas().CopyRect(Rect(2, 2, 6, 6), bitmap->Canvas(), Rect(0, 0, 4, 4));
    ForEachPixel(*bitmap, [](int32_t x, int32_t y, TColor c) {
        EXPECT_EQ(c, x >= 2 && y >= 2 ? PatternColor(x - 2, y - 2) : PatternColor(x, y)) << x << "," << y;
    });
}

}
