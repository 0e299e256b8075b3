#pragma once

// Reading and writing image files through Qt's image readers and writers,
// and drawing a graphic's pixels scaled. Private to the class library.

#include "Graphics.h"
#include "platform/ui/QtBridge.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

// The copy of a graphic's pixels scaled to the size last drawn, and what
// it was made from.
struct TScaledImage {
    QImage Image;
    QSize Size;
    int64_t SourceKey = 0;

    // The source scaled to `size` by area averaging, made anew only when
    // the source's pixels or the size differ from the last call.
    const QImage& For(const QImage& source, QSize size);
    void Clear()
    {
        // Cheap when there is nothing to drop, as after most changes.
        if (SourceKey != 0 || !Image.isNull() || Size.isValid())
            *this = TScaledImage();
    }
};

namespace detail {

// The largest image any graphic holds: every side at most MaxImageSide,
// at most MaxImagePixels pixels in all.
constexpr int32_t MaxImageSide = 32767;
constexpr int64_t MaxImagePixels = int64_t { 1 } << 26;

bool ImageSizeAllowed(int64_t width, int64_t height);

// The formats every graphic reads, whatever its class: "bmp", "ico",
// "png" and "jpeg".
const QList<QByteArray>& AcceptedImageFormats();
// The format of the image in `data` as its content shows it, in Qt's
// names; empty when no reader knows it.
QByteArray ImageFormatOf(const QByteArray& data);
// The image in `data` as 32-bit ARGB pixels, its format known by its
// content and one of AcceptedImageFormats, which goes to `format` when it
// is given. EInvalidGraphic "Cannot read SOURCE: ..." when the data is in
// another format, is cut short or damaged, or declares a size beyond the
// limits, which is refused before any pixel is allocated. No data gives a
// null image.
QImage DecodeImage(const QByteArray& data, const std::string& source, QByteArray* format = nullptr);
// The image in `format`; EInvalidGraphic when Qt cannot write it.
QByteArray EncodeImage(const QImage& image, const char* format);

// The whole file; EInvalidGraphic naming it when it cannot be read.
QByteArray ReadImageFile(const std::string& fileName);
// Writes beside the file and renames over it; EWriteError naming it.
void WriteImageFile(const std::string& fileName, const QByteArray& data);
// How an image file is named in errors: "the image file 'NAME'".
std::string ImageFileSource(const std::string& fileName);

// Draws `image` into `rect` of the canvas, over what is there. Drawn
// smaller it is area averaged, through the graphic's scaled copy; drawn
// at its size or larger its pixels are repeated.
void DrawScaledImage(TCanvas& canvas, const TRect& rect, const QImage& image, TScaledImage& cache);

}

}
