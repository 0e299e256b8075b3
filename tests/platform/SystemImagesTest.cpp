/*
 * Checks the check-box bitmap that LoadImageA gives for OBM_CHECKBOXES: its size, its cell
 * pictures, its background colour, and the last error when no bitmap can be given. The tests hand
 * the returned handle to a TBitmap and read pixels from it. The bitmap size is a setting that
 * outlives a single test, so the tests that change it hold a guard that puts 52 by 39 back.
 */
#include "platform/SystemImages.h"

#include "platform/Exceptions.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace vcl;

namespace {

// LR_LOADMAP3DCOLORS makes the background follow clBtnFace; a call with LR_SHARED alone gets plain
// grey.
constexpr uint32_t CheckBoxFlags = LR_SHARED | LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS | LR_DEFAULTSIZE;

// Restores the size in the destructor, so it also happens when an ASSERT leaves the test early.
struct TBitmapSizeGuard {
    ~TBitmapSizeGuard() { SetCheckBoxBitmapSize(52, 39); }
};

// Compares two cells of the top row only, since y gets no row offset. With cell 13, index 3 covers
// x from 39 to 51.
bool SameCell(const TBitmap& grid, int32_t a, int32_t b, int32_t cell)
{
    for (int32_t y = 0; y < cell; ++y)
        for (int32_t x = 0; x < cell; ++x)
            if (grid.GetPixel(a * cell + x, y) != grid.GetPixel(b * cell + x, y))
                return false;
    return true;
}

TEST(SystemImagesTest, TheCheckBoxBitmapIsAGridOfStyleDrawnCells)
{
    TBitmap grid;
    grid.SetHandle(LoadImageA(0, OBM_CHECKBOXES, IMAGE_BITMAP, 0, 0, CheckBoxFlags));
    ASSERT_EQ(grid.GetWidth(), 52);
    ASSERT_EQ(grid.GetHeight(), 39);
    // Each cell's last column and row are background, in the current
    // button-face colour.
    const TColor face = ColorToRGB(clBtnFace);
    // Cells are 13 pixels wide, so the first ends at x = 12 and the fourth at 3 * 13 + 12 = 51.
    for (int32_t i = 0; i < 39; ++i) {
        EXPECT_EQ(grid.GetPixel(12, i), face);
        EXPECT_EQ(grid.GetPixel(51, i), face);
    }
    for (int32_t x = 0; x < 52; ++x)
        EXPECT_EQ(grid.GetPixel(x, 12), face);
    // Unchecked and checked look different.
    EXPECT_FALSE(SameCell(grid, 0, 1, 13));
    EXPECT_FALSE(SameCell(grid, 0, 3, 13));
}

TEST(SystemImagesTest, WithoutColourMappingTheBackgroundIsPlainGrey)
{
    TBitmap grid;
    grid.SetHandle(LoadImageA(0, OBM_CHECKBOXES, IMAGE_BITMAP, 0, 0, LR_SHARED));
    EXPECT_EQ(grid.GetPixel(12, 0), 0xC0C0C0);
}

TEST(SystemImagesTest, EveryCallGivesANewHandleOfTheSamePicture)
{
    const uintptr_t first = LoadImageA(0, OBM_CHECKBOXES, IMAGE_BITMAP, 0, 0, CheckBoxFlags);
    const uintptr_t second = LoadImageA(0, OBM_CHECKBOXES, IMAGE_BITMAP, 0, 0, CheckBoxFlags);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // Both handles are held before either goes to a bitmap, so the second cannot be a reused value
    // of the first.
    EXPECT_NE(first, second);
    TBitmap a;
    TBitmap b;
    a.SetHandle(first);
    b.SetHandle(second);
    for (int32_t y = 0; y < 39; ++y)
        for (int32_t x = 0; x < 52; ++x)
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << ", " << y;
}

TEST(SystemImagesTest, SizesFollowTheSettingAndTheDesiredSize)
{
    const TBitmapSizeGuard guard;
    // 54 / 4 and 40 / 3 both give 13 in whole numbers, which leaves two columns and one row over.
    SetCheckBoxBitmapSize(54, 40);
    EXPECT_EQ(CheckBoxBitmapWidth(), 54);
    EXPECT_EQ(CheckBoxBitmapHeight(), 40);
    TBitmap grid;
    grid.SetHandle(LoadImageA(0, OBM_CHECKBOXES, IMAGE_BITMAP, 0, 0, CheckBoxFlags));
    EXPECT_EQ(grid.GetWidth(), 54);
    EXPECT_EQ(grid.GetHeight(), 40);
    // The remainder beyond the last cell stays background.
    EXPECT_EQ(grid.GetPixel(53, 5), ColorToRGB(clBtnFace));

    // A desired size of 0 takes the setting, for each direction by itself: the width becomes 27,
    // the height stays 40.
    grid.SetHandle(LoadImageA(0, OBM_CHECKBOXES, IMAGE_BITMAP, 27, 0, CheckBoxFlags));
    EXPECT_EQ(grid.GetWidth(), 27);
    EXPECT_EQ(grid.GetHeight(), 40);

    // A refused size changes nothing, so the width is still 54 afterwards.
    EXPECT_THROW(SetCheckBoxBitmapSize(-1, 39), EInvalidGraphic);
    EXPECT_THROW(SetCheckBoxBitmapSize(52, 32768), EInvalidGraphic);
    EXPECT_EQ(CheckBoxBitmapWidth(), 54);
}

TEST(SystemImagesTest, WhatCannotBeGivenIsZeroWithTheLastError)
{
    const TBitmapSizeGuard guard;
    // Each case differs from a working call in one argument, which ties the error code to that
    // argument.
    struct TCase {
        const char* What;
        uintptr_t Instance;
        uintptr_t Resource;
        uint32_t Type;
        int32_t Cx;
        uint32_t Flags;
        int Error;
    };
    const TCase cases[] = {
        { "a module's resource", 0x400000, OBM_CHECKBOXES, IMAGE_BITMAP, 0, CheckBoxFlags, EBADF },
        { "another resource", 0, OBM_CHECKBOXES + 1, IMAGE_BITMAP, 0, CheckBoxFlags, ENOENT },
        { "an icon", 0, OBM_CHECKBOXES, 1, 0, CheckBoxFlags, EINVAL },
        { "an unknown flag", 0, OBM_CHECKBOXES, IMAGE_BITMAP, 0, CheckBoxFlags | 0x1, EINVAL },
        { "a negative size", 0, OBM_CHECKBOXES, IMAGE_BITMAP, -1, CheckBoxFlags, EINVAL },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Cleared first, so that the code read below must come from this call.
        SetLastError(0);
        EXPECT_EQ(LoadImageA(c.Instance, c.Resource, c.Type, c.Cx, 0, c.Flags), 0u);
        EXPECT_EQ(GetLastError(), static_cast<uint32_t>(c.Error));
    }

    // The setter accepts a width of 0, but then there is no bitmap to give and LoadImageA reports
    // ENOENT.
    SetCheckBoxBitmapSize(0, 39);
    SetLastError(0);
    EXPECT_EQ(LoadImageA(0, OBM_CHECKBOXES, IMAGE_BITMAP, 0, 0, CheckBoxFlags), 0u);
    try {
        RaiseLastWin32Error();
    } catch (const EOSError& error) {
        EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ENOENT));
        EXPECT_NE(error.Message().find(SysErrorMessage(ENOENT)), std::string::npos) << error.Message();
    }
}

}
