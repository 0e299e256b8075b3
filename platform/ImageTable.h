#pragma once

// The system's table of loaded images, behind image handles: the image
// loader puts images in, a bitmap takes one over by its handle. Private to
// the class library.

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace vcl {

// Pixels drawn the first time they are needed, once, whoever shares them:
// an image of the system's that only the GUI application can draw, and
// copies made from one before that.
class TDeferredImage {
public:
    explicit TDeferredImage(std::function<QImage()> draw)
        : FDraw(std::move(draw))
    {
    }
    const QImage& Image()
    {
        if (FDraw)
            FImage = std::exchange(FDraw, nullptr)();
        return FImage;
    }

private:
    std::function<QImage()> FDraw;
    QImage FImage;
};

// An entry of the table: pixels there, or pixels of the size to draw.
struct TSystemImage {
    QImage Pixels;
    std::shared_ptr<TDeferredImage> Deferred;
    int32_t Width = 0;
    int32_t Height = 0;
};

// A fresh non-zero handle value; bitmaps and table entries share the
// sequence, so no two of them ever have the same handle.
uintptr_t NewHandleValue();

// Puts the image into the table; 0 for a null image.
uintptr_t RegisterSystemImage(QImage image);
// Puts an image of `width` x `height` pixels (both above 0) that `draw`
// makes once they are needed into the table.
uintptr_t RegisterDeferredSystemImage(int32_t width, int32_t height, std::function<QImage()> draw);
// Moves the entry out of the table; false when the handle names none.
bool TakeSystemImage(uintptr_t handle, TSystemImage& image);
// Drops the image without taking it; false when the handle names none.
bool ReleaseSystemImage(uintptr_t handle);

}
