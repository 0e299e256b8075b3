// A program that links the class library alone, as a script run does: its
// bitmaps and canvases load the widget set the first time they need
// pixels, and draw through it as they would in the window.

#include "platform/Graphics.h"
#include "platform/WidgetSet.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace vcl;

TEST(WidgetSetLoad, BitmapsLoadItOnlyOnceTheyHavePixels)
{
    ASSERT_FALSE(WidgetSetLoaded());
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

    bitmap.SetWidth(4);
    bitmap.SetHeight(3);
    EXPECT_TRUE(WidgetSetLoaded());
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Rect(1, 1, 3, 2));
    copy.Assign(bitmap);
    for (const auto& [x, y, color] : { std::tuple { 1, 1, clRed }, std::tuple { 2, 1, clRed },
             std::tuple { 3, 1, clWhite }, std::tuple { 1, 2, clWhite }, std::tuple { 0, 0, clWhite } }) {
        EXPECT_EQ(bitmap.GetPixel(x, y), color) << x << "," << y;
        EXPECT_EQ(copy.GetPixel(x, y), color) << x << "," << y;
    }
}

}
