#pragma once

// The reading, writing and scaled drawing of QImages through the widget
// set's image codec, for the class library's sources that still hold a
// QImage of their own (the bitmap's). Private to the class library; it
// goes once they have moved into the widget set, which uses
// platform/ui/QtImage.h directly.

#include "ImageCodec.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/QtImage.h"

namespace vcl::detail {

// As TImageCodec::Decode; no data gives a null image, with no widget set
// needed.
inline QImage DecodeImage(const QByteArray& data, const std::string& source, QByteArray* format = nullptr)
{
    if (data.isEmpty())
        return QImage();
    const std::shared_ptr<const TImagePixels> pixels = ImageCodec().Decode(data, source, format);
    return pixels ? QImageOf(*pixels) : QImage();
}

inline QByteArray EncodeImage(const QImage& image, const char* format)
{
    return ImageCodec().Encode(TQtImagePixels(image), format);
}

inline void DrawScaledImage(TCanvas& canvas, const TRect& rect, const QImage& image, TScaledImage& cache)
{
    if (!image.isNull())
        ImageCodec().Draw(canvas, rect, TQtImagePixels(image), cache);
}

}
