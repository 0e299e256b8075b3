/*
 * Checks the check-box glyphs, the property editors that draw them, the registration of those
 * editors and the drop-down of set properties. Initialization cuts a shared pair of glyphs from
 * the system's check-box grid and Finalization frees it; the calls are counted, so every test has
 * to balance them. The fixtures build on each other: the first holds the glyphs, the next adds a
 * designer and a component, the last adds registrations and a set editor. Drawing is checked by
 * painting the expected cell on a second bitmap and comparing pixels.
 */
#include "units/BoolProp.h"

#include "platform/Exceptions.h"
#include "platform/SystemImages.h"
#include "platform/TypInfo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace BoolProp;
using vcl::TBitmap;
using vcl::TColor;

namespace {

// Returns the same address on each call, so the set type, the property and the registration all
// refer to one type.
vcl::PTypeInfo TypeInfo_TTestOption()
{
    static const vcl::TTypeInfo info = vcl::MakeEnumType("TTestOption", { "toAlpha", "toBeta", "toGamma", "toDelta" });
    return &info;
}

vcl::PTypeInfo TypeInfo_TTestOptions()
{
    static const vcl::TTypeInfo info = vcl::MakeSetType("TTestOptions", TypeInfo_TTestOption());
    return &info;
}

// Elements beyond those a set value holds.
vcl::PTypeInfo TypeInfo_TWideOptions()
{
    // Builds forty names, wo0 to wo39, while the field behind the property has 32 bits. The
    // element type is a static of its own because the set type is given its address, which has to
    // stay valid after the lambda returns.
    static const vcl::TTypeInfo info = [] {
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i)
            names.push_back("wo" + std::to_string(i));
        return vcl::MakeSetType("TWideOptions", [&] {
            static const vcl::TTypeInfo element = vcl::MakeEnumType("TWideOption", names);
            return &element;
        }());
    }();
    return &info;
}

class TCheckTestComponent : public vcl::TComponent {
public:
    VCL_CLASS(TCheckTestComponent)
    bool FVisible = false;
    // The three flag fields are 1, 2 and 4 bytes wide, to match the Boolean type each is published
    // with. In the two set fields bit i stands for the element with ordinal i.
    uint8_t FByteFlag = 0;
    uint16_t FWordFlag = 0;
    int32_t FLongFlag = 0;
    uint32_t FOptions = 0;
    uint32_t FWide = 0;
};

const vcl::TClassInfo& TCheckTestComponent::StaticClass()
{
    using T = TCheckTestComponent;
    // Tests look properties up by these names, and the type given here decides which registered
    // editor a property gets.
    static const auto info = vcl::TClassBuilder<T>("TCheckTestComponent", &vcl::TComponent::StaticClass())
                                 .Field("Visible", vcl::TypeInfo_Boolean(), &T::FVisible)
                                 .Field("ByteFlag", vcl::TypeInfo_ByteBool(), &T::FByteFlag)
                                 .Field("WordFlag", vcl::TypeInfo_WordBool(), &T::FWordFlag)
                                 .Field("LongFlag", vcl::TypeInfo_LongBool(), &T::FLongFlag)
                                 .Field("Options", TypeInfo_TTestOptions(), &T::FOptions)
                                 .Field("Wide", TypeInfo_TWideOptions(), &T::FWide)
                                 .Build();
    return *info;
}

// Restores the default check-box bitmap when a test has changed it.
struct TBitmapSizeGuard {
    // The size is global and would leak into later tests. Doing this in a destructor covers a test
    // that a failed ASSERT ends early. The default grid is 4 by 3 cells of 13 pixels: 52 / 4 and
    // 39 / 3.
    ~TBitmapSizeGuard() { vcl::SetCheckBoxBitmapSize(52, 39); }
};

// Builds the glyphs for the test and frees them after it.
class GlyphTest : public testing::Test {
protected:
    void SetUp() override
    {
        // If the check below fails, the test body is skipped but TearDown still runs, so the start
        // made here is balanced.
        Initialization();
        ASSERT_NE(CheckedGlyph(), nullptr);
    }
    void TearDown() override { Finalization(); }

    // The references are good only while the glyphs exist, that is, until the balancing
    // Finalization.
    const TBitmap& Checked() const { return *CheckedGlyph(); }
    const TBitmap& Unchecked() const { return *UncheckedGlyph(); }
};

void ExpectSamePixels(const TBitmap& actual, int32_t left, int32_t top, const TBitmap& expected, int32_t fromX,
    int32_t fromY, int32_t width, int32_t height)
{
    // Mismatches are counted and reported once per block, which keeps a wrong picture from
    // producing a failure for each pixel.
    int32_t mismatches = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (actual.GetPixel(left + x, top + y) != expected.GetPixel(fromX + x, fromY + y))
                ++mismatches;
    EXPECT_EQ(mismatches, 0) << "in the " << width << " x " << height << " block at (" << left << ", " << top << ")";
}

bool SameImage(const TBitmap& a, const TBitmap& b)
{
    // Compared first, so the loops below read both bitmaps within their bounds.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// The grid LoadImageA gives now, as a bitmap.
std::unique_ptr<TBitmap> SystemGrid()
{
    auto grid = std::make_unique<TBitmap>();
    grid->SetHandle(vcl::LoadImageA(0, vcl::OBM_CHECKBOXES, vcl::IMAGE_BITMAP, 0, 0, 0xB040));
    return grid;
}

// ---- Glyphs ----------------------------------------------------------------

TEST(CheckGlyphsTest, SizesComeFromTheGridCellsLessOnePixel)
{
    const TBitmapSizeGuard guard;
    struct TCase {
        int32_t GridWidth, GridHeight, GlyphWidth, GlyphHeight;
    };
    // A glyph is one pixel smaller than its cell, and the cell size is a whole-number division by
    // 4 across and 3 down. So 54 / 4 gives 13 and a glyph 12 wide, just as 52 does, and 64 by 48
    // gives 16 and 15. A grid of 4 by 3 has cells of one pixel and yields glyphs that exist but
    // have no size.
    for (const TCase& c : { TCase { 52, 39, 12, 12 }, TCase { 54, 39, 12, 12 }, TCase { 52, 41, 12, 12 },
             TCase { 64, 48, 15, 15 }, TCase { 4, 3, 0, 0 } }) {
        SCOPED_TRACE(std::to_string(c.GridWidth) + " x " + std::to_string(c.GridHeight));
        // The size has to be set before Initialization, which reads it when it builds the pair.
        // The Finalization at the end of each round lets the next size take effect.
        vcl::SetCheckBoxBitmapSize(c.GridWidth, c.GridHeight);
        Initialization();
        ASSERT_NE(CheckedGlyph(), nullptr);
        ASSERT_NE(UncheckedGlyph(), nullptr);
        EXPECT_EQ(UncheckedGlyph()->GetWidth(), c.GlyphWidth);
        EXPECT_EQ(UncheckedGlyph()->GetHeight(), c.GlyphHeight);
        EXPECT_EQ(CheckedGlyph()->GetWidth(), c.GlyphWidth);
        EXPECT_EQ(CheckedGlyph()->GetHeight(), c.GlyphHeight);
        Finalization();
    }
}

TEST(CheckGlyphsTest, AreCutFromColumnsZeroAndOneOfTheFirstRow)
{
    const TBitmapSizeGuard guard;
    // At width 54 the cell is still 13 wide and two pixels are left over at the right. The checked
    // glyph must start at x = 13 in both grids.
    for (int32_t gridWidth : { 52, 54 }) {
        SCOPED_TRACE(gridWidth);
        vcl::SetCheckBoxBitmapSize(gridWidth, 39);
        // Loaded after the size is set, so that it shows the same grid Initialization will cut
        // from.
        const auto grid = SystemGrid();
        ASSERT_EQ(grid->GetWidth(), gridWidth);
        Initialization();
        const int32_t cell = gridWidth / 4;
        ExpectSamePixels(*UncheckedGlyph(), 0, 0, *grid, 0, 0, cell - 1, 12);
        ExpectSamePixels(*CheckedGlyph(), 0, 0, *grid, cell, 0, cell - 1, 12);
        // Both glyphs show something, and not the same thing.
        EXPECT_FALSE(SameImage(*UncheckedGlyph(), *CheckedGlyph()));
        Finalization();
    }
}

TEST(CheckGlyphsTest, AreBuiltByTheFirstInitialisationAndFreedByTheBalancingFinalisation)
{
    // Holds only if every earlier test in the program has balanced its starts.
    EXPECT_EQ(CheckedGlyph(), nullptr);
    EXPECT_EQ(UncheckedGlyph(), nullptr);
    Initialization();
    const TBitmap* checked = CheckedGlyph();
    const TBitmap* unchecked = UncheckedGlyph();
    ASSERT_NE(checked, nullptr);
    ASSERT_NE(unchecked, nullptr);
    EXPECT_NE(checked, unchecked);

    // The count goes from 1 to 2 without a rebuild, back to 1 with the same pointers still valid,
    // and to 0 at the next Finalization, which frees the pair.
    Initialization();
    EXPECT_EQ(CheckedGlyph(), checked);
    EXPECT_EQ(UncheckedGlyph(), unchecked);
    Finalization();
    EXPECT_EQ(CheckedGlyph(), checked);
    EXPECT_EQ(UncheckedGlyph(), unchecked);
    EXPECT_EQ(CheckedGlyph()->GetWidth(), 12);

    Finalization();
    EXPECT_EQ(CheckedGlyph(), nullptr);
    EXPECT_EQ(UncheckedGlyph(), nullptr);

    // Balanced again, a new start builds a new pair.
    Initialization();
    EXPECT_NE(CheckedGlyph(), nullptr);
    Finalization();
    EXPECT_EQ(CheckedGlyph(), nullptr);
}

TEST(CheckGlyphsTest, AMissingSystemBitmapRaisesTheLastSystemErrorAndLeavesEmptyGlyphs)
{
    const TBitmapSizeGuard guard;
    // With a size of zero the system bitmap cannot be loaded, and the failure surfaces as the
    // system error ENOENT.
    vcl::SetCheckBoxBitmapSize(0, 0);
    try {
        Initialization();
        ADD_FAILURE() << "no exception";
    } catch (const vcl::EOSError& error) {
        EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ENOENT));
        EXPECT_EQ(error.Message(), vcl::EOSError(ENOENT).Message());
    }
    // The two glyph objects remain after the exception, without an image. Code that tests only for
    // null would take them for usable glyphs.
    ASSERT_NE(CheckedGlyph(), nullptr);
    ASSERT_NE(UncheckedGlyph(), nullptr);
    EXPECT_TRUE(CheckedGlyph()->Empty());
    EXPECT_TRUE(UncheckedGlyph()->Empty());
    EXPECT_EQ(CheckedGlyph()->GetWidth(), 0);
    EXPECT_EQ(UncheckedGlyph()->GetHeight(), 0);
    // The failed start still counts: a second one does not retry, and the
    // balancing finalisation frees the empty pair.
    vcl::SetCheckBoxBitmapSize(52, 39);
    Initialization();
    EXPECT_TRUE(CheckedGlyph()->Empty());
    Finalization();
    Finalization();
    EXPECT_EQ(CheckedGlyph(), nullptr);
    EXPECT_EQ(UncheckedGlyph(), nullptr);
}

TEST(CheckGlyphsTest, AGridTooSmallForACellIsRefused)
{
    const TBitmapSizeGuard guard;
    // 3 / 4 is 0, so a cell would have no width, although the height of 39 is fine. The refused
    // start still counts, which is why one Finalization follows.
    vcl::SetCheckBoxBitmapSize(3, 39);
    EXPECT_THROW(Initialization(), vcl::EInvalidGraphic);
    ASSERT_NE(CheckedGlyph(), nullptr);
    EXPECT_TRUE(CheckedGlyph()->Empty());
    EXPECT_TRUE(UncheckedGlyph()->Empty());
    Finalization();
    EXPECT_EQ(CheckedGlyph(), nullptr);
}

// ---- Drawing the value cell -------------------------------------------------

constexpr TColor Sentinel = vcl::clLime;

// A canvas bitmap prefilled with the sentinel colour, and the row colours.
struct TCell {
    TBitmap Bitmap;

    TCell(int32_t width, int32_t height, TColor brush = vcl::clWhite, TColor font = vcl::clBlack)
    {
        // The whole bitmap is painted in the sentinel colour before the brush gets the row colour.
        // A pixel that still shows the sentinel after drawing was not touched by the editor.
        Bitmap.SetWidth(width);
        Bitmap.SetHeight(height);
        Bitmap.Canvas().Brush().SetColor(Sentinel);
        Bitmap.Canvas().FillRect(vcl::Rect(0, 0, width, height));
        Bitmap.Canvas().Brush().SetColor(brush);
        Bitmap.Canvas().Font().SetColor(font);
    }
    vcl::TCanvas& Canvas() { return Bitmap.Canvas(); }
};

// An editor for the property of the components, as the host makes it.
template<typename T>
std::unique_ptr<T> MakeEditor(
    dsgn::TFormDesigner& designer, const std::vector<vcl::TPersistent*>& components, const std::string& property)
{
    // Every entry has to be set before Initialize. The editor keeps working with the designer and
    // the components, so both must outlive it; the tests hold them in the fixture or in locals
    // declared earlier.
    auto editor = std::make_unique<T>(&designer, static_cast<int32_t>(components.size()));
    for (size_t i = 0; i < components.size(); ++i)
        editor->SetPropEntry(static_cast<int32_t>(i), components[i], vcl::GetPropInfo(components[i], property));
    editor->Initialize();
    return editor;
}

// A Boolean editor whose value text the test chooses.
class TTextBooleanProperty : public TBooleanPropertyEx {
public:
    using TBooleanPropertyEx::TBooleanPropertyEx;
    std::string GetValue() override
    {
        // Stands in front of the real property value, so a test can draw texts a Boolean would not
        // produce, or make reading fail.
        if (FFails)
            throw vcl::EPropertyError("unreadable");
        return FText;
    }
    std::string FText;
    bool FFails = false;
};

class DrawValueTest : public GlyphTest {
protected:
    // The test framework makes a new fixture object for each test, so component values and the
    // count of modifications start afresh.
    dsgn::TFormDesigner FDesigner;
    TCheckTestComponent FComponent;

    // The cell as the drawing must look: brush, the text from x = glyph
    // width + 2, the glyph at (1, 1).
    std::unique_ptr<TCell> Expected(const vcl::TRect& rect, int32_t width, int32_t height, const std::string& text,
        bool checked, int32_t textShift = 0)
    {
        // With the 12-pixel glyph and a cell starting at x = 0, the glyph covers columns 1 to 12,
        // column 13 keeps the brush and the text starts at 14. The glyph is drawn last, so it
        // stays on top of what TextRect paints. textShift moves the text alone, for comparisons
        // that must fail.
        auto cell = std::make_unique<TCell>(width, height);
        cell->Canvas().FillRect(rect);
        cell->Canvas().TextRect(rect, rect.Left + Checked().GetWidth() + 2 + textShift, rect.Top + 1, text);
        cell->Canvas().Draw(rect.Left + 1, rect.Top + 1, checked ? Checked() : Unchecked());
        return cell;
    }
};

TEST_F(DrawValueTest, ShowsTheGlyphOfTheValueFollowedByItsText)
{
    struct TCase {
        const char* Property;
        std::function<void(TCheckTestComponent&)> Set;
        const char* Text;
        bool Checked;
    };
    // Any nonzero value of the wider types counts as true: 255, 1 and -7 all read "True" and get
    // the checked glyph.
    const TCase cases[] = {
        { "Visible", [](auto& c) { c.FVisible = false; }, "False", false },
        { "Visible", [](auto& c) { c.FVisible = true; }, "True", true },
        { "ByteFlag", [](auto& c) { c.FByteFlag = 0; }, "False", false },
        { "ByteFlag", [](auto& c) { c.FByteFlag = 255; }, "True", true },
        { "WordFlag", [](auto& c) { c.FWordFlag = 0; }, "False", false },
        { "WordFlag", [](auto& c) { c.FWordFlag = 1; }, "True", true },
        { "LongFlag", [](auto& c) { c.FLongFlag = 0; }, "False", false },
        { "LongFlag", [](auto& c) { c.FLongFlag = -7; }, "True", true },
    };
    const vcl::TRect rect = vcl::Rect(0, 0, 200, 16);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " " + c.Text);
        c.Set(FComponent);
        std::unique_ptr<dsgn::TPropertyEditor> editor;
        // The plain Boolean and the sized ones have separate editor classes, the same pairing that
        // the registration test expects from Register.
        if (std::string(c.Property) == "Visible")
            editor = MakeEditor<TBooleanPropertyEx>(FDesigner, { &FComponent }, c.Property);
        else
            editor = MakeEditor<TBoolPropertyEx>(FDesigner, { &FComponent }, c.Property);
        TCell cell(200, 16);
        editor->PropDrawValue(cell.Canvas(), rect, false);

        ExpectSamePixels(cell.Bitmap, 1, 1, c.Checked ? Checked() : Unchecked(), 0, 0, 12, 12);
        EXPECT_TRUE(SameImage(cell.Bitmap, Expected(rect, 200, 16, c.Text, c.Checked)->Bitmap));
        // The text starts exactly at glyph width + 2: one pixel either way
        // would be another picture.
        for (int32_t shift : { -1, 1 })
            EXPECT_FALSE(SameImage(cell.Bitmap, Expected(rect, 200, 16, c.Text, c.Checked, shift)->Bitmap)) << shift;
        // The top row and the left column keep the brush.
        for (int32_t y = 0; y < 16; ++y)
            EXPECT_EQ(cell.Bitmap.GetPixel(0, y), vcl::clWhite);
        for (int32_t x = 0; x < 200; ++x)
            EXPECT_EQ(cell.Bitmap.GetPixel(x, 0), vcl::clWhite);
    }
}

TEST_F(DrawValueTest, OnlyTheExactFalseIdentifierIsUnchecked)
{
    auto editor = MakeEditor<TTextBooleanProperty>(FDesigner, { &FComponent }, "Visible");
    const vcl::TRect rect = vcl::Rect(0, 0, 120, 16);
    // The glyph follows the text, compared with its case: everything but exactly "False" is drawn
    // checked, including the empty text and "0".
    for (const auto& [text, checked] : std::vector<std::pair<std::string, bool>> { { "False", false },
             { "false", true }, { "FALSE", true }, { "", true }, { "True", true }, { "0", true } }) {
        SCOPED_TRACE("'" + text + "'");
        editor->FText = text;
        TCell cell(120, 16);
        editor->PropDrawValue(cell.Canvas(), rect, false);
        EXPECT_TRUE(SameImage(cell.Bitmap, Expected(rect, 120, 16, text, checked)->Bitmap));
    }
}

TEST_F(DrawValueTest, AFailingValueDrawsNothing)
{
    auto editor = MakeEditor<TTextBooleanProperty>(FDesigner, { &FComponent }, "Visible");
    editor->FFails = true;
    TCell cell(60, 16);
    EXPECT_THROW(editor->PropDrawValue(cell.Canvas(), vcl::Rect(0, 0, 60, 16), false), vcl::EPropertyError);
    // The value is read before anything is painted, so an exception leaves the row as it was, down
    // to its background.
    for (int32_t x = 0; x < 60; ++x)
        EXPECT_EQ(cell.Bitmap.GetPixel(x, 5), Sentinel);
}

TEST_F(DrawValueTest, ANarrowCellClipsTheTextButKeepsTheGlyph)
{
    FComponent.FVisible = true;
    auto editor = MakeEditor<TBooleanPropertyEx>(FDesigner, { &FComponent }, "Visible");
    // The cell spans x 10 to 39 and y 2 to 17. Its glyph starts at (11, 3) and its text at 10 + 12
    // + 2 = 24, which leaves 16 columns for the text. Some of them must carry ink, and no pixel
    // outside the cell may change.
    const vcl::TRect rect = vcl::Rect(10, 2, 40, 18);
    TCell cell(100, 24);
    editor->PropDrawValue(cell.Canvas(), rect, false);

    ExpectSamePixels(cell.Bitmap, 11, 3, Checked(), 0, 0, 12, 12);
    bool inked = false;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const bool inside = x >= 10 && x < 40 && y >= 2 && y < 18;
            if (!inside)
                EXPECT_EQ(cell.Bitmap.GetPixel(x, y), Sentinel) << x << ", " << y;
            else if (x >= 24 && cell.Bitmap.GetPixel(x, y) != vcl::clWhite)
                inked = true;
        }
    EXPECT_TRUE(inked);
}

TEST_F(DrawValueTest, ASelectedRowDiffersOnlyByTheCanvasColours)
{
    FComponent.FVisible = false;
    auto editor = MakeEditor<TBooleanPropertyEx>(FDesigner, { &FComponent }, "Visible");
    const vcl::TRect rect = vcl::Rect(0, 0, 120, 16);
    TCell plain(120, 16);
    TCell selected(120, 16);
    editor->PropDrawValue(plain.Canvas(), rect, false);
    // The selected flag alone changes nothing in the picture. A highlighted row looks different
    // because the caller has set other colours on the canvas, as the third cell shows.
    editor->PropDrawValue(selected.Canvas(), rect, true);
    EXPECT_TRUE(SameImage(plain.Bitmap, selected.Bitmap));

    TCell highlighted(120, 16, vcl::clNavy, vcl::clWhite);
    editor->PropDrawValue(highlighted.Canvas(), rect, true);
    ExpectSamePixels(highlighted.Bitmap, 1, 1, Unchecked(), 0, 0, 12, 12);
    EXPECT_EQ(highlighted.Bitmap.GetPixel(0, 0), vcl::clNavy);
    EXPECT_EQ(highlighted.Bitmap.GetPixel(119, 15), vcl::clNavy);
}

TEST_F(DrawValueTest, TwoSelectedComponentsShowTheFirstValue)
{
    TCheckTestComponent second;
    // The two values differ in both rounds, so the glyph can match only if it follows the first
    // component, whichever value that one has.
    for (bool first : { false, true }) {
        FComponent.FVisible = first;
        second.FVisible = !first;
        auto editor = MakeEditor<TBooleanPropertyEx>(FDesigner, { &FComponent, &second }, "Visible");
        TCell cell(120, 16);
        editor->PropDrawValue(cell.Canvas(), vcl::Rect(0, 0, 120, 16), false);
        ExpectSamePixels(cell.Bitmap, 1, 1, first ? Checked() : Unchecked(), 0, 0, 12, 12);
    }
}

TEST_F(DrawValueTest, WithoutGlyphsDrawingIsAnInternalError)
{
    // Takes back the start made by SetUp, so the count falls to zero and the glyphs are gone. The
    // Initialization at the end restores it for TearDown.
    Finalization();
    auto editor = MakeEditor<TBooleanPropertyEx>(FDesigner, { &FComponent }, "Visible");
    TCell cell(60, 16);
    try {
        editor->PropDrawValue(cell.Canvas(), vcl::Rect(0, 0, 60, 16), false);
        ADD_FAILURE() << "no exception";
    } catch (const vcl::Exception& error) {
        // Finding the text at position 0 with rfind means that the message begins with it.
        EXPECT_EQ(error.Message().rfind("Internal error", 0), 0u) << error.Message();
    }
    EXPECT_EQ(cell.Bitmap.GetPixel(5, 5), Sentinel);
    Initialization();
}

TEST_F(DrawValueTest, CoordinatesThatOverflowRaiseTheOverflowError)
{
    auto editor = MakeEditor<TBooleanPropertyEx>(FDesigner, { &FComponent }, "Visible");
    TCell cell(60, 16);
    // In the first cell the text position overflows: INT32_MAX - 5 + 12 + 2 exceeds the range. In
    // the second it is the top edge plus 1. Both must raise an error and not wrap round to a
    // negative coordinate.
    EXPECT_THROW(
        editor->PropDrawValue(cell.Canvas(), vcl::Rect(INT32_MAX - 5, 0, INT32_MAX, 16), false), vcl::EIntOverflow);
    EXPECT_THROW(
        editor->PropDrawValue(cell.Canvas(), vcl::Rect(0, INT32_MAX, 60, INT32_MAX), false), vcl::EIntOverflow);
}

// ---- Registration -------------------------------------------------------------

TEST(BoolPropRegisterTest, BindsTheBooleanTypesToTheCheckBoxEditors)
{
    // Held in an optional so that the group can be ended in the middle of the test. Its bindings
    // last as long as it does.
    auto registrations = std::make_optional<dsgn::TRegistrationGroup>();
    Register();
    registrations->Close();
    const vcl::TClassInfo& componentClass = TCheckTestComponent::StaticClass();
    struct TCase {
        const char* Property;
        const vcl::TClassInfo* Editor;
    };
    // Register leaves set properties with the stock editor. For that reason the fixture for the
    // drop-down tests registers TSetPropertyEx itself.
    for (const TCase& c : { TCase { "Visible", &TBooleanPropertyEx::StaticClass() },
             TCase { "ByteFlag", &TBoolPropertyEx::StaticClass() },
             TCase { "WordFlag", &TBoolPropertyEx::StaticClass() },
             TCase { "LongFlag", &TBoolPropertyEx::StaticClass() },
             TCase { "Options", &dsgn::TSetProperty::StaticClass() } }) {
        SCOPED_TRACE(c.Property);
        const dsgn::TPropertyEditorClass editor
            = dsgn::GetEditorClass(vcl::GetPropInfo(componentClass, c.Property), componentClass);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor.Info, c.Editor);
    }
    // Once the group is gone, Visible falls back to the stock editor for enumerations.
    registrations.reset();
    EXPECT_EQ(dsgn::GetEditorClass(vcl::GetPropInfo(componentClass, "Visible"), componentClass).Info,
        &dsgn::TEnumProperty::StaticClass());
}

// ---- The set drop-down ----------------------------------------------------------

class SetPropertyExTest : public DrawValueTest {
protected:
    std::optional<dsgn::TRegistrationGroup> FRegistrations;
    std::unique_ptr<dsgn::TPropertyEditor> FEditor;

    void SetUp() override
    {
        // The order matters: glyphs first, then the registrations, and the editor last, because
        // its class is chosen from the registrations in force when it is made.
        DrawValueTest::SetUp();
        FRegistrations.emplace();
        dsgn::RegisterPropertyEditor(
            TypeInfo_TTestOptions(), &TCheckTestComponent::StaticClass(), "", dsgn::EditorClass<TSetPropertyEx>());
        dsgn::RegisterPropertyEditor(
            TypeInfo_TWideOptions(), &TCheckTestComponent::StaticClass(), "", dsgn::EditorClass<TSetPropertyEx>());
        FRegistrations->Close();
        // Bits 0 and 2 are set, so toAlpha and toGamma are the members at the start of each test.
        FComponent.FOptions = 0b0101;
        FEditor = EditorFor("Options");
        ASSERT_NE(FEditor, nullptr);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the editor goes before the registration of its class and
        // before the glyphs it draws.
        FEditor.reset();
        FRegistrations.reset();
        DrawValueTest::TearDown();
    }

    std::unique_ptr<dsgn::TPropertyEditor> EditorFor(const std::string& name)
    {
        std::unique_ptr<dsgn::TPropertyEditor> found;
        // The callback receives ownership of an editor for each property. The one with the wanted
        // name is kept, the others die when the callback returns, and the result is null if no
        // name matches.
        dsgn::GetComponentProperties(FDesigner, { &FComponent }, [&](std::unique_ptr<dsgn::TPropertyEditor> editor) {
            if (editor->GetName() == name)
                found = std::move(editor);
        });
        return found;
    }

    std::vector<std::string> Values()
    {
        std::vector<std::string> values;
        FEditor->GetValues([&](const std::string& value) { values.push_back(value); });
        return values;
    }
};

TEST_F(SetPropertyExTest, IsTheRegisteredEditorAndOffersASortedValueList)
{
    EXPECT_EQ(&FEditor->ClassType(), &TSetPropertyEx::StaticClass());
    // The stock editor on the same property serves as the baseline, so the check covers just the
    // attribute bits the new class adds.
    dsgn::TSetProperty stock(&FDesigner, 1);
    stock.SetPropEntry(0, &FComponent, vcl::GetPropInfo(&FComponent, "Options"));
    stock.Initialize();
    EXPECT_EQ(FEditor->GetAttributes(), stock.GetAttributes() | 0x21);
    EXPECT_EQ(FEditor->GetValue(), "[toAlpha,toGamma]");
}

TEST_F(SetPropertyExTest, ListsTheElementNamesInOrdinalOrder)
{
    // In alphabetical order toDelta would come before toGamma, so this list tells the two orders
    // apart. The editor delivers ordinal order whatever its attributes say about sorting.
    EXPECT_EQ(Values(), (std::vector<std::string> { "toAlpha", "toBeta", "toGamma", "toDelta" }));
}

TEST_F(SetPropertyExTest, MakesOneCheckBoxRowPerElement)
{
    std::vector<std::unique_ptr<dsgn::TPropertyEditor>> rows;
    // Each row is handed over with its ownership and stays usable after the callback. Row i shows
    // bit i, so with 0b0101 rows 0 and 2 read "True".
    FEditor->GetProperties([&](std::unique_ptr<dsgn::TPropertyEditor> row) { rows.push_back(std::move(row)); });
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> names = Values();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(&rows[i]->ClassType(), &TSetElementPropertyEx::StaticClass());
        EXPECT_EQ(rows[i]->GetName(), names[i]);
        const bool member = ((FComponent.FOptions >> i) & 1) != 0;
        EXPECT_EQ(rows[i]->GetValue(), vcl::BooleanIdents()[member ? 1 : 0]);
        TCell cell(120, 16);
        rows[i]->PropDrawValue(cell.Canvas(), vcl::Rect(0, 0, 120, 16), false);
        EXPECT_TRUE(
            SameImage(cell.Bitmap, Expected(vcl::Rect(0, 0, 120, 16), 120, 16, rows[i]->GetValue(), member)->Bitmap));
    }
    // An element row writes through its parent's property.
    rows[1]->SetValue("True");
    EXPECT_EQ(FComponent.FOptions, 0b0111u);
}

TEST_F(SetPropertyExTest, PickingANameTogglesOnlyItsElement)
{
    const std::vector<std::string> names = Values();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const uint32_t before = FComponent.FOptions;
        FEditor->SetValue(names[i]);
        // Setting a name flips its bit and leaves the others alone. For toBeta 0b0101 becomes
        // 0b0111, and the same call again brings 0b0101 back, so each round starts from the same
        // value.
        EXPECT_EQ(FComponent.FOptions, before ^ (1u << i));
        FEditor->SetValue(names[i]);
        EXPECT_EQ(FComponent.FOptions, before);
    }
    const int32_t modified = FDesigner.ModifiedCount();
    // toDelta is bit 3, so 0b0101 becomes 0b1101. The designer has to hear of the change as well.
    FEditor->SetValue("toDelta");
    EXPECT_EQ(FComponent.FOptions, 0b1101u);
    EXPECT_GT(FDesigner.ModifiedCount(), modified);
}

TEST_F(SetPropertyExTest, ANameThatIsNoElementIsARangeErrorButDrawsUnchecked)
{
    const int32_t modified = FDesigner.ModifiedCount();
    // A text is taken as one element name, so a list such as "toAlpha,toBeta" is refused too. A
    // refused text changes neither the set nor the modification count, whereas drawing it raises
    // no error and shows an empty box.
    for (const char* text : { "toNone", "", "toAlpha,toBeta", "0" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(FEditor->SetValue(text), vcl::ERangeError);
        EXPECT_EQ(FComponent.FOptions, 0b0101u);

        const vcl::TRect rect = vcl::Rect(0, 0, 120, 16);
        TCell cell(120, 16);
        FEditor->ListDrawValue(text, cell.Canvas(), rect, false);
        EXPECT_TRUE(SameImage(cell.Bitmap, Expected(rect, 120, 16, text, false)->Bitmap));
    }
    EXPECT_EQ(FDesigner.ModifiedCount(), modified);
}

TEST_F(SetPropertyExTest, DrawsEachListEntryCheckedExactlyForTheMembers)
{
    const std::vector<std::string> names = Values();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // The entry starts at y = 16 in a taller bitmap, as a row further down a list does. Its
        // glyph belongs at (1, 17), and rows 15 and 39 lie outside it and must keep the sentinel.
        const vcl::TRect rect = vcl::Rect(0, 16, 100, 32);
        TCell cell(100, 40, vcl::clNavy, vcl::clWhite);
        FEditor->ListDrawValue(names[i], cell.Canvas(), rect, i == 0);
        const bool member = ((FComponent.FOptions >> i) & 1) != 0;
        ExpectSamePixels(cell.Bitmap, 1, 17, member ? Checked() : Unchecked(), 0, 0, 12, 12);
        const auto expected = Expected(rect, 100, 40, names[i], member);
        EXPECT_EQ(cell.Bitmap.GetPixel(0, 16), vcl::clNavy);
        EXPECT_EQ(cell.Bitmap.GetPixel(50, 39), Sentinel);
        EXPECT_EQ(cell.Bitmap.GetPixel(50, 15), Sentinel);
        // Same layout as the Boolean cell, in the row's own colours.
        ExpectSamePixels(cell.Bitmap, 1, 17, expected->Bitmap, 1, 17, 12, 12);
    }
}

TEST_F(SetPropertyExTest, WidensEntriesByTheGlyphAndMakesThemAtLeastGlyphHigh)
{
    TCell cell(10, 10);
    for (const std::string& name : Values()) {
        int32_t width = cell.Canvas().TextWidth(name);
        const int32_t measured = width;
        // The width is passed in holding the measured text and comes back larger by the glyph's 12
        // pixels and the gap of 2.
        FEditor->ListMeasureWidth(name, cell.Canvas(), width);
        EXPECT_EQ(width, measured + 12 + 2);
    }
    struct TCase {
        int32_t Preset, Expected;
    };
    // The height becomes the larger of the preset and the glyph height of 12: 5 rises to 12, while
    // 13 and 30 stay.
    for (const TCase& c : { TCase { 0, 12 }, TCase { 5, 12 }, TCase { 12, 12 }, TCase { 13, 13 }, TCase { 30, 30 } }) {
        int32_t height = c.Preset;
        FEditor->ListMeasureHeight("toBeta", cell.Canvas(), height);
        EXPECT_EQ(height, c.Expected) << "preset " << c.Preset;
    }
    // Adding 14 to this width passes INT32_MAX, which has to raise the overflow error and not give
    // a negative width.
    int32_t width = INT32_MAX - 3;
    EXPECT_THROW(FEditor->ListMeasureWidth("toBeta", cell.Canvas(), width), vcl::EIntOverflow);
}

TEST_F(SetPropertyExTest, ElementsBeyondThirtyOneAreARangeErrorBeforeAnythingIsMade)
{
    auto wide = EditorFor("Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(&wide->ClassType(), &TSetPropertyEx::StaticClass());
    int32_t made = 0;
    // The type has elements 0 to 39 but the value has room for 0 to 31. The range is checked
    // before the first callback, so the caller gets no partial list and the counter stays at zero.
    EXPECT_THROW(wide->GetProperties([&](std::unique_ptr<dsgn::TPropertyEditor>) { ++made; }), vcl::ERangeError);
    EXPECT_THROW(wide->GetValues([&](const std::string&) { ++made; }), vcl::ERangeError);
    EXPECT_EQ(made, 0);
    // wo35 is a real name of the type, yet its bit lies beyond the 32 available. It must be
    // refused and not wrap round to some lower bit.
    EXPECT_THROW(wide->SetValue("wo35"), vcl::ERangeError);
    EXPECT_EQ(FComponent.FWide, 0u);
}

TEST_F(SetPropertyExTest, OnANonSetPropertyInitializeRefuses)
{
    // Made directly, since the registrations would not pick this class for a Boolean property.
    // Initialize refuses it, and asking the same editor for values afterwards fails with an
    // exception as well.
    TSetPropertyEx editor(&FDesigner, 1);
    editor.SetPropEntry(0, &FComponent, vcl::GetPropInfo(&FComponent, "Visible"));
    EXPECT_THROW(editor.Initialize(), vcl::Exception);
    EXPECT_THROW(editor.GetValues([](const std::string&) {}), vcl::Exception);
}

}
