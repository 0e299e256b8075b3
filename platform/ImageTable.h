#pragma once

// The system's table of loaded images, behind image handles: the image
// loader puts images in, a bitmap takes one over by its handle. Private to
// the class library.
//
// The table itself keeps its entries without knowing their pixels; what
// makes and takes entries of QImages (the image loader and the bitmap) is
// inline below, so only code that uses it refers to Qt's GUI module.

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace vcl {

// An entry of the table, of a kind known to those who put it in.
struct TTableImage {
    virtual ~TTableImage() = default;
};

// A fresh non-zero handle value; bitmaps and table entries share the
// sequence, so no two of them ever have the same handle.
uintptr_t NewHandleValue();

// Puts the entry into the table under a new handle; 0 for nullptr.
uintptr_t RegisterTableImage(std::unique_ptr<TTableImage> image);
// Moves the entry out of the table; nullptr when the handle names none.
std::unique_ptr<TTableImage> TakeTableImage(uintptr_t handle);
// Drops the entry without taking it; false when the handle names none.
bool ReleaseSystemImage(uintptr_t handle);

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
struct TSystemImage final : TTableImage {
    QImage Pixels;
    std::shared_ptr<TDeferredImage> Deferred;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Puts the image into the table; 0 for a null image.
inline uintptr_t RegisterSystemImage(QImage image)
{
    if (image.isNull())
        return 0;
    auto entry = std::make_unique<TSystemImage>();
    entry->Width = image.width();
    entry->Height = image.height();
    entry->Pixels = std::move(image);
    return RegisterTableImage(std::move(entry));
}

// Puts an image of `width` x `height` pixels (both above 0) that `draw`
// makes once they are needed into the table.
inline uintptr_t RegisterDeferredSystemImage(int32_t width, int32_t height, std::function<QImage()> draw)
{
    if (width <= 0 || height <= 0)
        return 0;
    auto entry = std::make_unique<TSystemImage>();
    entry->Deferred = std::make_shared<TDeferredImage>(std::move(draw));
    entry->Width = width;
    entry->Height = height;
    return RegisterTableImage(std::move(entry));
}

// Moves the entry out of the table; false when the handle names none.
inline bool TakeSystemImage(uintptr_t handle, TSystemImage& image)
{
    const std::unique_ptr<TTableImage> entry = TakeTableImage(handle);
    if (!entry)
        return false;
    // Every entry is a TSystemImage: nothing else puts one in.
    image = std::move(static_cast<TSystemImage&>(*entry));
    return true;
}

}
