#pragma once

// The entries of the system's image table that hold QImages, made and
// taken by the widget set's own sources.

#include "platform/ImageTable.h"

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
struct TSystemImage final : TTableImage {
    QImage Pixels;
    std::shared_ptr<TDeferredImage> Deferred;
};

// An entry of the image's pixels; nullptr for a null image.
inline std::unique_ptr<TTableImage> SystemImageEntry(QImage image)
{
    if (image.isNull())
        return nullptr;
    auto entry = std::make_unique<TSystemImage>();
    entry->Width = image.width();
    entry->Height = image.height();
    entry->Pixels = std::move(image);
    return entry;
}

// Puts the image into the table; 0 for a null image.
inline uintptr_t RegisterSystemImage(QImage image)
{
    return RegisterTableImage(SystemImageEntry(std::move(image)));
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
    if (auto* pending = dynamic_cast<TPendingImage*>(entry.get())) {
        image = TSystemImage();
        image.Width = pending->Width;
        image.Height = pending->Height;
        image.Deferred = std::make_shared<TDeferredImage>([draw = std::move(pending->Draw)] {
            const std::unique_ptr<TTableImage> drawn = draw ? draw() : nullptr;
            return drawn ? std::move(static_cast<TSystemImage&>(*drawn).Pixels) : QImage();
        });
        return true;
    }
    // Every other entry is a TSystemImage: nothing else puts one in.
    image = std::move(static_cast<TSystemImage&>(*entry));
    return true;
}

}
