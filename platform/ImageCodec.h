#pragma once

// Reading and writing image files and drawing their pixels, which the
// widget set does: the class library keeps the files' bytes and hands
// them over. Private to the class library.

#include "Graphics.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// An image's pixels as 32-bit ARGB, held by the widget set; never empty
// (no pixels is no object). Shared, never changed once made.
struct TImagePixels {
    virtual ~TImagePixels() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // The pixel as $00BBGGRR; -1 outside the image or where it is fully
    // transparent.
    virtual TColor Pixel(int32_t x, int32_t y) const = 0;
};

// The copy of a graphic's pixels scaled to the size last drawn, held by the
// widget set.
struct TScaledImage {
    virtual ~TScaledImage() = default;
};

struct TImageCodec {
    virtual ~TImageCodec() = default;

    // The format of the image in `data` as its content shows it, in Qt's
    // names ("png"); empty when no reader knows it.
    virtual QByteArray FormatOf(const QByteArray& data) const = 0;
    // The image in `data`, its format known by its content and one of
    // "bmp", "ico", "png" and "jpeg", which goes to `format` when it is
    // given. EInvalidGraphic "Cannot read SOURCE: ..." when the data is in
    // another format, is cut short or damaged, or declares a size beyond
    // the limits, which is refused before any pixel is allocated. No data
    // gives nullptr.
    virtual std::shared_ptr<const TImagePixels> Decode(
        const QByteArray& data, const std::string& source, QByteArray* format) const = 0;
    // The image in `format`; EInvalidGraphic when it cannot be written so.
    virtual QByteArray Encode(const TImagePixels& image, const char* format) const = 0;
    // The bitmap's pixels, those of `transparentColor` made fully
    // transparent (clNone: none); nullptr for an empty bitmap.
    virtual std::shared_ptr<const TImagePixels> FromBitmap(const TBitmap& bitmap, TColor transparentColor) const = 0;

    virtual std::unique_ptr<TScaledImage> NewScaledImage() const = 0;
    // Draws the image into `rect` of the canvas, over what is there. Drawn
    // smaller it is area averaged, through `cache`; drawn at its size or
    // larger its pixels are repeated.
    virtual void Draw(TCanvas& canvas, const TRect& rect, const TImagePixels& image, TScaledImage& cache) const = 0;
};

void SetImageCodec(TImageCodec* codec);
// Loads the widget set when it is not yet loaded.
TImageCodec& ImageCodec();

namespace detail {

// The largest image any graphic holds: every side at most MaxImageSide,
// at most MaxImagePixels pixels in all.
constexpr int32_t MaxImageSide = 32767;
constexpr int64_t MaxImagePixels = int64_t { 1 } << 26;

bool ImageSizeAllowed(int64_t width, int64_t height);

// The whole file; EInvalidGraphic naming it when it cannot be read.
QByteArray ReadImageFile(const std::string& fileName);
// Writes beside the file and renames over it; EWriteError naming it.
void WriteImageFile(const std::string& fileName, const QByteArray& data);
// How an image file is named in errors: "the image file 'NAME'".
std::string ImageFileSource(const std::string& fileName);

inline QByteArray ImageBytes(const std::vector<uint8_t>& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

inline std::vector<uint8_t> ImageData(const QByteArray& bytes)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.constData());
    return std::vector<uint8_t>(begin, begin + bytes.size());
}

}

}
