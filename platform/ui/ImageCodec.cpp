// Reading and writing image files through Qt's image readers and writers,
// and drawing their pixels scaled: the widget set's image codec.

#include "platform/ui/QtImage.h"

#include "platform/ui/CanvasSurface.h"
#include "platform/ui/QtBridge.h"
#include "platform/SysUtils.h"
#include "platform/WidgetSet.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace vcl {

namespace {

// Qt's reader refuses to allocate more than this many megabytes for an
// image: enough for the largest image a graphic holds.
constexpr int AllocationLimitMB = static_cast<int>(detail::MaxImagePixels * 4 / (1024 * 1024));

// An uncompressed BMP file (BI_RGB or BI_BITFIELDS with a header of at
// least 40 bytes) shorter than its pixel rows: its offset to the pixels
// plus one padded row per line.
bool BmpRowsMissing(const QByteArray& data)
{
    const auto word = [&](int at, int bytes) {
        uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<uint8_t>(data[at + i]);
        return value;
    };
    constexpr int InfoEnd = 14 + 40;
    if (data.size() < InfoEnd || word(14, 4) < 40)
        return false;
    const uint64_t compression = word(30, 4);
    if (compression != 0 && compression != 3)
        return false;
    const uint64_t width = word(18, 4);
    const auto height = static_cast<int32_t>(word(22, 4));
    const uint64_t bitsPerPixel = word(28, 2);
    const uint64_t rows = height < 0 ? uint64_t { 0 } - static_cast<int64_t>(height) : static_cast<uint64_t>(height);
    const uint64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
    const uint64_t size = static_cast<uint64_t>(data.size());
    const uint64_t offset = word(10, 4);
    if (offset > size)
        return true;
    // Divided, so that a huge claim cannot overflow.
    return rows != 0 && (stride > (size - offset) / rows || stride * rows > size - offset);
}

// Qt's BMP and JPEG readers fill up the pixels of a file cut short rather
// than fail. A BMP file states its length in its header, and an
// uncompressed one needs all its rows (a tiny file cannot claim millions
// of pixels); a JPEG file ends with an end-of-image marker.
bool CutShort(const QByteArray& data, const QByteArray& format)
{
    if (format == "bmp" && data.size() >= 6) {
        const auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(data[i])); };
        const uint32_t stated = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
        return stated > static_cast<uint64_t>(data.size()) || BmpRowsMissing(data);
    }
    if (format == "jpeg")
        return !data.contains(QByteArray("\xFF\xD9", 2));
    return false;
}

[[noreturn]] void CannotRead(const std::string& source, const std::string& reason)
{
    throw EInvalidGraphic("Cannot read " + source + ": " + reason);
}

std::shared_ptr<const TImagePixels> Shared(QImage image)
{
    if (image.isNull())
        return nullptr;
    return std::make_shared<const TQtImagePixels>(std::move(image));
}

class TQtImageCodec final : public TImageCodec {
public:
    QByteArray FormatOf(const QByteArray& data) const override
    {
        QByteArray bytes = data;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).format();
    }

    std::shared_ptr<const TImagePixels> Decode(
        const QByteArray& data, const std::string& source, QByteArray* format) const override
    {
        return Shared(detail::DecodeQImage(data, source, format));
    }

    QByteArray Encode(const TImagePixels& image, const char* format) const override
    {
        return detail::EncodeQImage(QImageOf(image), format);
    }

    std::shared_ptr<const TImagePixels> FromBitmap(const TBitmap& bitmap, TColor transparentColor) const override
    {
        QImage image = TCanvasSurface::ImageOf(bitmap).convertToFormat(QImage::Format_ARGB32);
        if (transparentColor != clNone && !image.isNull()) {
            const QRgb key = detail::ToQColor(transparentColor).rgb() & 0xFFFFFFu;
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if ((line[x] & 0xFFFFFFu) == key)
                        line[x] = 0;
                }
            }
        }
        return Shared(std::move(image));
    }

    std::unique_ptr<TScaledImage> NewScaledImage() const override { return std::make_unique<TQtScaledImage>(); }

    void Draw(TCanvas& canvas, const TRect& rect, const TImagePixels& image, TScaledImage& cache) const override
    {
        detail::DrawQImageScaled(canvas, rect, QImageOf(image), cache);
    }
};

TQtImageCodec GCodec;
const TWidgetSetRegistration GRegistration { [] { SetImageCodec(&GCodec); } };

}

const QImage& TQtScaledImage::For(const QImage& source, QSize size)
{
    if (Image.isNull() || Size != size || SourceKey != source.cacheKey()) {
        Image = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Size = size;
        SourceKey = source.cacheKey();
    }
    return Image;
}

namespace detail {

const QList<QByteArray>& AcceptedImageFormats()
{
    static const QList<QByteArray> formats { "bmp", "ico", "png", "jpeg" };
    return formats;
}

QImage DecodeQImage(const QByteArray& data, const std::string& source, QByteArray* formatRead)
{
    if (data.isEmpty())
        return QImage();
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(AllocationLimitMB);
    // Known by its content alone: the name a file has says nothing.
    const QByteArray format = reader.format();
    if (format.isEmpty())
        CannotRead(source, "it is no image in a known format (BMP, ICO, PNG or JPEG)");
    if (!AcceptedImageFormats().contains(format))
        CannotRead(source,
            "it is a " + format.toUpper().toStdString() + " image; the formats read are BMP, ICO, PNG and JPEG");
    const QSize declared = reader.size();
    if (declared.isValid() && !ImageSizeAllowed(declared.width(), declared.height()))
        CannotRead(source, Format("the image of %d x %d pixels is too large", { declared.width(), declared.height() }));
    QImage image;
    if (CutShort(data, format))
        CannotRead(source, "the file is cut short");
    if (!reader.read(&image) || image.isNull())
        CannotRead(source, reader.errorString().toStdString());
    if (!ImageSizeAllowed(image.width(), image.height()))
        CannotRead(source, Format("the image of %d x %d pixels is too large", { image.width(), image.height() }));
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        CannotRead(source, "not enough memory for its pixels");
    if (formatRead != nullptr)
        *formatRead = format;
    return image;
}

QByteArray EncodeQImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw EInvalidGraphic(
            std::string("Cannot write the image as ") + format + ": " + writer.errorString().toStdString());
    return bytes;
}

void DrawQImageScaled(TCanvas& canvas, const TRect& rect, const QImage& image, TScaledImage& cache)
{
    const QRect target = ToQRect(rect);
    if (image.isNull() || target.isEmpty())
        return;
    const bool smaller
        = target.width() <= image.width() && target.height() <= image.height() && target.size() != image.size();
    if (!smaller) {
        TCanvasSurface::Of(canvas).Paint([&](QPainter& painter) { painter.drawImage(target, image); });
        return;
    }
    const QImage& scaled = static_cast<TQtScaledImage&>(cache).For(image, target.size());
    TCanvasSurface::Of(canvas).Paint([&](QPainter& painter) { painter.drawImage(target.topLeft(), scaled); });
}

}

}
