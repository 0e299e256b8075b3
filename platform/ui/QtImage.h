#pragma once

// The widget set's side of the class library's images: decoded pixels as
// QImage, their scaled copies, and the reading, writing and drawing of
// them. Private to the widget set and the code that links it.

#include "platform/ImageCodec.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <cstdint>
#include <string>
#include <utility>

namespace vcl {

struct TQtImagePixels final : TImagePixels {
    explicit TQtImagePixels(QImage image)
        : Image(std::move(image))
    {
    }
    int32_t Width() const override { return Image.width(); }
    int32_t Height() const override { return Image.height(); }
    TColor Pixel(int32_t x, int32_t y) const override
    {
        if (!Image.valid(x, y))
            return -1;
        const QRgb pixel = Image.pixel(x, y);
        if (qAlpha(pixel) == 0)
            return -1;
        return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
    }

    QImage Image;
};

// The QImage behind pixels the widget set made.
inline const QImage& QImageOf(const TImagePixels& pixels)
{
    return static_cast<const TQtImagePixels&>(pixels).Image;
}

struct TQtScaledImage final : TScaledImage {
    QImage Image;
    QSize Size;
    int64_t SourceKey = 0;

    // The source scaled to `size` by area averaging, made anew only when
    // the source's pixels or the size differ from the last call.
    const QImage& For(const QImage& source, QSize size);
};

namespace detail {

// The formats every graphic reads, whatever its class: "bmp", "ico",
// "png" and "jpeg".
const QList<QByteArray>& AcceptedImageFormats();
// As TImageCodec::Decode; a null image for no data.
QImage DecodeQImage(const QByteArray& data, const std::string& source, QByteArray* format = nullptr);
// As TImageCodec::Encode.
QByteArray EncodeQImage(const QImage& image, const char* format);
// As TImageCodec::Draw; `cache` is a TQtScaledImage.
void DrawQImageScaled(TCanvas& canvas, const TRect& rect, const QImage& image, TScaledImage& cache);

}

}
