// A program that links the class library alone, as a script run does: its
// bitmaps and canvases load the widget set the first time they need
// pixels, and draw through it as they would in the window.

#include "platform/Graphics.h"
#include "platform/ui/SystemImage.h"
#include "platform/WidgetSet.h"

#include <QImage>
#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace vcl;

// The widget set is never unloaded: each test needs a process of its own,
// as CTest runs them.
#define SKIP_ONCE_LOADED()                                                                                            \
    if (WidgetSetLoaded())                                                                                             \
    GTEST_SKIP() << "the widget set was loaded by an earlier test of this process"

TEST(WidgetSetLoad, BitmapsLoadItOnlyOnceTheyHavePixels)
{
    SKIP_ONCE_LOADED();
    TBitmap bitmap;
    TBitmap copy;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.GetPixel(0, 0), -1);
    EXPECT_EQ(bitmap.GetHandle(), 0u);
    EXPECT_THROW(bitmap.SaveToFile("never-written.bmp"), EInvalidGraphic);
    bitmap.SetHandle(0);
    copy.Assign(bitmap);
    EXPECT_TRUE(copy.Empty());
    EXPECT_FALSE(WidgetSetLoaded());

    // A size alone is white pixels to be; the first drawing needs them.
    bitmap.SetWidth(4);
    bitmap.SetHeight(3);
    EXPECT_EQ(bitmap.GetWidth(), 4);
    EXPECT_FALSE(WidgetSetLoaded());
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Rect(1, 1, 3, 2));
    EXPECT_TRUE(WidgetSetLoaded());
    copy.Assign(bitmap);
    for (const auto& [x, y, color] : { std::tuple { 1, 1, clRed }, std::tuple { 2, 1, clRed },
             std::tuple { 3, 1, clWhite }, std::tuple { 1, 2, clWhite }, std::tuple { 0, 0, clWhite } }) {
        EXPECT_EQ(bitmap.GetPixel(x, y), color) << x << "," << y;
        EXPECT_EQ(copy.GetPixel(x, y), color) << x << "," << y;
    }
}

// As a package cuts its glyphs out of the system's check boxes when it
// starts: the image stays undrawn and the widget set unloaded until a
// glyph's pixels are read; then the image is drawn once for both glyphs.
TEST(WidgetSetLoad, CopiesBetweenBitmapsWithoutPixelsWaitForThem)
{
    SKIP_ONCE_LOADED();
    int draws = 0;
    const uintptr_t handle = RegisterPendingImage(8, 6, [&draws] {
        ++draws;
        QImage image(8, 6, QImage::Format_ARGB32);
        image.fill(qRgb(0, 0, 0xFF));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, qRgb(0xFF, 0, 0));
        return SystemImageEntry(std::move(image));
    });
    TBitmap left;
    TBitmap right;
    {
        TBitmap grid;
        grid.SetHandle(handle);
        ASSERT_EQ(grid.GetWidth(), 8);
        for (TBitmap* glyph : { &left, &right }) {
            glyph->SetHeight(5);
            glyph->SetWidth(3);
        }
        left.Canvas().CopyRect(Rect(0, 0, 4, 6), grid.Canvas(), Rect(0, 0, 4, 6));
        right.Canvas().CopyRect(Rect(1, 1, 5, 7), grid.Canvas(), Rect(4, 0, 8, 6));
    }
    EXPECT_EQ(left.GetWidth(), 3);
    EXPECT_EQ(left.GetHeight(), 5);
    EXPECT_FALSE(WidgetSetLoaded());
    EXPECT_EQ(draws, 0);

    for (const auto& [x, y, color] : { std::tuple { 0, 0, clRed }, std::tuple { 2, 4, clRed } })
        EXPECT_EQ(left.GetPixel(x, y), color) << x << "," << y;
    EXPECT_TRUE(WidgetSetLoaded());
    for (const auto& [x, y, color] :
        { std::tuple { 0, 0, clWhite }, std::tuple { 2, 0, clWhite }, std::tuple { 1, 1, clBlue },
            std::tuple { 2, 4, clBlue } })
        EXPECT_EQ(right.GetPixel(x, y), color) << x << "," << y;
    EXPECT_EQ(draws, 1);
}

}
