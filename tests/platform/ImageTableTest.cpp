#include "platform/Graphics.h"
#include "platform/ui/SystemImage.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

// An entry put in by code without pixels of its own: the bitmap that takes
// it has its size at once and its pixels only when they are read.
TEST(ImageTableTest, APendingEntryIsDrawnOnceWhenItsPixelsAreNeeded)
{
    int draws = 0;
    const uintptr_t handle = RegisterPendingImage(3, 2, [&draws] {
        ++draws;
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(qRgb(0x10, 0x20, 0x30));
        return SystemImageEntry(std::move(image));
    });
    ASSERT_NE(handle, 0u);

    TBitmap bitmap;
    bitmap.SetHandle(handle);
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 2);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0x302010);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x302010);
    EXPECT_EQ(draws, 1);
    // Taken over: the handle is gone from the table.
    TBitmap other;
    EXPECT_THROW(other.SetHandle(handle), EInvalidGraphic);
}

TEST(ImageTableTest, APendingEntryThatDrawsNothingIsWhiteAtItsSize)
{
    EXPECT_EQ(RegisterPendingImage(0, 4, [] { return std::unique_ptr<TTableImage>(); }), 0u);
    const uintptr_t handle = RegisterPendingImage(4, 4, [] { return std::unique_ptr<TTableImage>(); });
    TBitmap bitmap;
    bitmap.SetHandle(handle);
    EXPECT_EQ(bitmap.GetPixel(3, 3), clWhite);
    EXPECT_EQ(bitmap.GetWidth(), 4);

    const uintptr_t dropped = RegisterPendingImage(2, 2, nullptr);
    EXPECT_TRUE(ReleaseSystemImage(dropped));
    EXPECT_FALSE(ReleaseSystemImage(dropped));
}
