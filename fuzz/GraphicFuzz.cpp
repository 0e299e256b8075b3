// Feeds arbitrary bytes to the loading of graphics. The first byte picks
// the way in: a bitmap, an icon or a PNG/JPEG image read from a stream, a
// picture's form data (a graphic class name, then that graphic's data), or
// a form whose sample component holds the rest as its Glyph and Picture
// data in braces. Every failure must be one of the class library's
// exceptions and must leave the graphic as it was; whatever is read must be
// written and read back to the same size and the same pixels. Anything else
// ends the run as a crash.
//
// The first corpus directory gets seeds written into it unless it has them
// (files "made-N"): small images of each format made here with Qt's image
// writers, so that no image file of unknown origin is kept with the sources.

#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"
#include "platform/Picture.h"
#include "platform/Streams.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

constexpr int64_t MaxWrittenPixels = int64_t { 1 } << 20;

enum class TWay : uint8_t { Bitmap, Icon, Image, PictureData, Form, Count };

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "graphic_fuzz: %s\n", what);
    std::abort();
}

std::unique_ptr<TGraphic> NewOf(TWay way)
{
    switch (way) {
    case TWay::Bitmap:
        return std::make_unique<TBitmap>();
    case TWay::Icon:
        return std::make_unique<TIcon>();
    default:
        return std::make_unique<TCompressedImage>();
    }
}

// A 2 x 2 graphic of the class, so a failed load can be seen to keep it.
std::unique_ptr<TGraphic> Held(TWay way)
{
    TBitmap pixels;
    pixels.SetWidth(2);
    pixels.SetHeight(2);
    pixels.SetPixel(1, 1, clRed);
    std::unique_ptr<TGraphic> graphic = NewOf(way);
    AssignGraphicFrom(*graphic, &pixels);
    return graphic;
}

// The pixel as the graphic gives it: $00BBGGRR, -1 for a transparent one
// of an icon or an image.
TColor PixelOf(const TGraphic& graphic, int32_t x, int32_t y)
{
    if (graphic.Is<TBitmap>())
        return static_cast<const TBitmap&>(graphic).GetPixel(x, y);
    return static_cast<const TImageGraphic&>(graphic).GetPixel(x, y);
}

// Whether two graphics of one size hold the same pixels: every one of a
// small graphic, those of a grid across a larger one.
bool SamePixels(const TGraphic& first, const TGraphic& second)
{
    const int32_t width = first.GetWidth();
    const int32_t height = first.GetHeight();
    const int32_t stepX = std::max(1, width / 64);
    const int32_t stepY = std::max(1, height / 64);
    for (int32_t y = 0; y < height; y += stepY) {
        for (int32_t x = 0; x < width; x += stepX) {
            if (PixelOf(first, x, y) != PixelOf(second, x, y)) {
                std::fprintf(stderr, "graphic_fuzz: pixel (%d, %d) was $%06X, reads back as $%06X\n", x, y,
                    static_cast<unsigned>(PixelOf(first, x, y)), static_cast<unsigned>(PixelOf(second, x, y)));
                return false;
            }
        }
    }
    return true;
}

void ReadGraphic(TWay way, const uint8_t* data, size_t size)
{
    std::unique_ptr<TGraphic> graphic = Held(way);
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int32_t>(size));
    stream.SetPosition(0);
    try {
        graphic->LoadFromStream(stream);
    } catch (const Exception&) {
        if (graphic->GetWidth() != 2 || graphic->GetHeight() != 2)
            Fail("a failed load changed the graphic");
        return;
    }
    if (int64_t { graphic->GetWidth() } * graphic->GetHeight() > MaxWrittenPixels)
        return;
    // What was read draws, writes, and reads back to the same size.
    TBitmap target;
    target.SetWidth(7);
    target.SetHeight(5);
    target.Canvas().StretchDraw(Rect(0, 0, 7, 5), *graphic);
    TMemoryStream written;
    graphic->SaveToStream(written);
    written.SetPosition(0);
    std::unique_ptr<TGraphic> again = NewOf(way);
    try {
        again->LoadFromStream(written);
    } catch (const Exception&) {
        Fail("a graphic's own data cannot be read back");
    }
    if (again->GetWidth() != graphic->GetWidth() || again->GetHeight() != graphic->GetHeight())
        Fail("a graphic read back has another size");
    if (!SamePixels(*graphic, *again))
        Fail("a graphic read back has other pixels");
}

void ReadPictureData(const uint8_t* data, size_t size)
{
    TPicture picture;
    picture.SetGraphic(Held(TWay::Icon).get());
    try {
        picture.ReadBinaryProperty("Data", std::vector<uint8_t>(data, data + size));
    } catch (const Exception&) {
        if (!picture.GetGraphic() || !picture.GetGraphic()->Is<TIcon>() || picture.GetWidth() != 2)
            Fail("failed picture data changed the picture");
        return;
    }
    TPicture again;
    picture.WriteBinaryProperties([&](const std::string& name, const std::vector<uint8_t>& bytes) {
        try {
            again.ReadBinaryProperty(name, bytes);
        } catch (const Exception&) {
            Fail("a picture's own data cannot be read back");
        }
    });
    const bool empty = !picture.GetGraphic() || picture.GetGraphic()->Empty();
    if (!empty
        && (!again.GetGraphic() || &again.GetGraphic()->ClassType() != &picture.GetGraphic()->ClassType()
            || again.GetWidth() != picture.GetWidth() || again.GetHeight() != picture.GetHeight()
            || !SamePixels(*picture.GetGraphic(), *again.GetGraphic())))
        Fail("a picture read back differs");
}

std::string Hex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// The bytes as Sample1's glyph, then (with its class name first) as its
// picture.
void ReadForm(const uint8_t* data, size_t size)
{
    const std::string hex = Hex(data, size);
    const std::string forms[] = {
        "object Sample1: TSampleComponent\n  Glyph.Data = {" + hex + "}\nend\n",
        "object Sample1: TSampleComponent\n  Picture.Data = {" + hex + "}\nend\n",
    };
    for (const std::string& form : forms) {
        std::unique_ptr<TComponent> read;
        try {
            read = ReadComponentText(form);
        } catch (const Exception&) {
            continue;
        }
        // A few bytes of PNG can make millions of pixels, which a bitmap
        // writes out in full: only forms of moderate size are written back.
        const TBitmap& glyph = *static_cast<const inspector::TSampleComponent&>(*read).GetGlyph();
        if (int64_t { glyph.GetWidth() } * glyph.GetHeight() > MaxWrittenPixels)
            continue;
        try {
            // Written anew, so the graphic writes its own data.
            ReadComponentText(WriteComponentText(*read, TFormLayout::flOrdinary));
        } catch (const Exception&) {
            Fail("a form written from a read form cannot be read back");
        }
    }
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// The seeds: each way in with a small image.
void WriteSeeds(const QString& directory)
{
    QImage image(6, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 50, 90, x == y ? 0 : 255));
    const QByteArray ico = Encoded(image, "ico");
    const QByteArray png = Encoded(image, "png");
    const QByteArray seeds[] = {
        char(TWay::Bitmap) + Encoded(image, "bmp"),
        char(TWay::Icon) + ico,
        char(TWay::Image) + png,
        char(TWay::Image) + Encoded(image.convertToFormat(QImage::Format_RGB32), "jpeg"),
        char(TWay::PictureData) + QByteArray("\x05TIcon") + ico,
        char(TWay::PictureData) + QByteArray("\x10TCompressedImage") + png,
        char(TWay::Form) + Encoded(image, "bmp"),
    };
    int index = 0;
    for (const QByteArray& seed : seeds) {
        QFile file(QDir(directory).filePath(QStringLiteral("made-%1").arg(index++)));
        if (file.open(QIODevice::WriteOnly))
            file.write(seed);
    }
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Bitmaps draw through Qt's painter, which wants the GUI application.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    inspector::RegisterInspectorClasses();
    for (int i = 1; i < *argc; ++i) {
        const QString arg = QString::fromLocal8Bit((*argv)[i]);
        if (arg.startsWith('-'))
            continue;
        const QDir directory(arg);
        if (directory.exists() && directory.entryList({ QStringLiteral("made-*") }, QDir::Files).isEmpty())
            WriteSeeds(arg);
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto way = static_cast<TWay>(data[0] % static_cast<uint8_t>(TWay::Count));
    ++data;
    --size;
    switch (way) {
    case TWay::PictureData:
        ReadPictureData(data, size);
        break;
    case TWay::Form:
        ReadForm(data, size);
        break;
    default:
        ReadGraphic(way, data, size);
        break;
    }
    return 0;
}
