// Bitmaps' pixels: a QImage of 32-bit pixels, or pixels of a known size
// not drawn yet.

#include "platform/ui/BitmapPixels.h"

#include "platform/GraphicImage.h"
#include "platform/ui/SystemImage.h"
#include "platform/ui/CanvasSurface.h"
#include "platform/ui/QtBridge.h"

#include <QFileInfo>
#include <QImageWriter>

#include <cstring>

namespace vcl::detail {

namespace {

constexpr QImage::Format PixelFormat = QImage::Format_ARGB32;

// Small images, such as glyphs, get a copy for drawing.
constexpr int64_t MaxDrawCopyPixels = 256 * 256;

bool Opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// The surface of a bitmap's canvas.
class TBitmapSurface final : public TCanvasSurface {
public:
    explicit TBitmapSurface(TBitmap& bitmap)
        : FBitmap(bitmap)
    {
    }

    // Opening a painter costs more than most drawing calls, so a pass
    // keeps it open until its end or until the image is replaced.
    QPainter* BeginPaint() override
    {
        if (FPainter.isActive())
            return &FPainter;
        QImage& image = ImageOf(FBitmap);
        if (image.isNull() || !FPainter.begin(&image))
            return nullptr;
        return &FPainter;
    }
    void EndPaint(QPainter& painter) override
    {
        if (FPasses == 0)
            painter.end();
    }
    void BeginPass() override { ++FPasses; }
    void EndPass() override
    {
        if (--FPasses == 0 && FPainter.isActive())
            FPainter.end();
    }
    bool PainterOpen() const { return FPainter.isActive(); }
    void EndPainter()
    {
        if (FPainter.isActive())
            FPainter.end();
    }

    // The size is known before deferred pixels are drawn.
    QSize Size() const override { return SizeOf(FBitmap); }
    QImage Grab(const QRect& rect) const override { return ImageOf(FBitmap).copy(rect); }

    QPaintDevice* Device() override
    {
        QImage& image = ImageOf(FBitmap);
        return image.isNull() ? nullptr : &image;
    }

    bool Shows(const TBitmap& bitmap) const override { return &bitmap == &FBitmap; }
    std::shared_ptr<TDeferredImage> Deferred() const override { return DeferredOf(FBitmap); }
    bool Defer(std::function<void(QImage&)> step) override
    {
        // An empty bitmap has nothing to draw on, now or later.
        if (!SizeOf(FBitmap).isEmpty())
            DeferOn(FBitmap, std::move(step));
        return true;
    }

private:
    TBitmap& FBitmap;
    QPainter FPainter;
    int32_t FPasses = 0;
};

class TQtBitmapPixels final : public TBitmapPixels {
public:
    explicit TQtBitmapPixels(TBitmap& owner)
        : FOwner(owner)
    {
    }

    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    void Resize(int32_t width, int32_t height) override;
    void Clear() override { Take(QImage()); }
    void TakeSystemImage(const TTableImage& entry) override;
    TColor GetPixel(int32_t x, int32_t y) override;
    bool SetPixel(int32_t x, int32_t y, TColor color) override;
    void SaveToFile(const std::string& fileName) override;
    void ReadData(const std::vector<uint8_t>& data, const std::string& source) override;
    std::vector<uint8_t> WriteData() override;
    void Assign(TBitmapPixels& source) override;
    void Take(TBitmapPixels& source) override { Take(std::move(static_cast<TQtBitmapPixels&>(source).Pixels())); }
    void Draw(const TBitmap& owner, TCanvas& canvas, const TRect& rect, TScaledImage& scaled) override;
    QImage& Image() override { return Pixels(); }
    std::shared_ptr<TDeferredImage> Deferred() const override { return FDeferred; }
    void Defer(std::function<void(QImage&)> step) override;

private:
    TBitmap& FOwner;
    // Null while either side is 0, or while the pixels are deferred.
    QImage FImage;
    // Pixels not drawn yet: Pixels() draws them.
    std::shared_ptr<TDeferredImage> FDeferred;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    // A small opaque image as RGB32, which Qt copies onto a 32-bit image
    // about ten times faster than it blends the same ARGB32 pixels; made
    // again when the pixels change (their cache key changes then).
    QImage FDrawCopy;
    qint64 FDrawCopyKey = 0;

    // The image, drawn first where it was deferred.
    QImage& Pixels();
    void Take(QImage image);
    void TakeDeferred(int32_t width, int32_t height, std::shared_ptr<TDeferredImage> deferred);
    const QImage& ForDrawing();
    // Ends the painter a pass over the canvas keeps open, before the image
    // it paints on is replaced; the pass goes on with a painter on the new
    // image.
    void EndPainter()
    {
        if (TCanvasSurface* surface = TCanvasSurface::ExistingOf(FOwner))
            static_cast<TBitmapSurface*>(surface)->EndPainter();
    }
    bool PainterOpen() const
    {
        const TCanvasSurface* surface = TCanvasSurface::ExistingOf(FOwner);
        return surface && static_cast<const TBitmapSurface*>(surface)->PainterOpen();
    }
};

QImage& TQtBitmapPixels::Pixels()
{
    if (FDeferred) {
        QImage drawn = std::exchange(FDeferred, nullptr)->Image();
        // What could not be drawn leaves the bitmap white, at its size.
        if (drawn.size() != QSize(FWidth, FHeight)) {
            drawn = QImage(FWidth, FHeight, PixelFormat);
            drawn.fill(0xFFFFFFFFu);
        }
        FImage = drawn.format() == PixelFormat ? std::move(drawn) : drawn.convertToFormat(PixelFormat);
    }
    return FImage;
}

void TQtBitmapPixels::TakeDeferred(int32_t width, int32_t height, std::shared_ptr<TDeferredImage> deferred)
{
    EndPainter();
    FImage = QImage();
    FDeferred = std::move(deferred);
    FWidth = width;
    FHeight = height;
}

void TQtBitmapPixels::Defer(std::function<void(QImage&)> step)
{
    EndPainter();
    std::function<QImage()> before;
    if (FDeferred)
        before = [deferred = std::exchange(FDeferred, nullptr)] { return deferred->Image(); };
    else
        before = [image = std::exchange(FImage, QImage())] { return image; };
    FDeferred = std::make_shared<TDeferredImage>([before = std::move(before), step = std::move(step)] {
        QImage image = before();
        if (!image.isNull())
            step(image);
        return image;
    });
}

const QImage& TQtBitmapPixels::ForDrawing()
{
    Pixels();
    // An open painter may still change the pixels without a new key.
    if (FImage.isNull() || int64_t { FWidth } * FHeight > MaxDrawCopyPixels || PainterOpen())
        return FImage;
    if (FImage.cacheKey() != FDrawCopyKey) {
        FDrawCopyKey = FImage.cacheKey();
        FDrawCopy = Opaque(FImage) ? FImage.convertToFormat(QImage::Format_RGB32) : QImage();
    }
    return FDrawCopy.isNull() ? FImage : FDrawCopy;
}

void TQtBitmapPixels::Resize(int32_t width, int32_t height)
{
    if (width == FWidth && height == FHeight)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, PixelFormat);
        if (resized.isNull())
            throw EInvalidGraphic(Format("Not enough memory for a bitmap of %d x %d", { width, height }));
        resized.fill(0xFFFFFFFFu);
        Pixels();
        const int rows = std::min(height, FImage.isNull() ? 0 : FImage.height());
        const int columns = std::min(width, FImage.isNull() ? 0 : FImage.width());
        for (int y = 0; y < rows; ++y)
            std::memcpy(resized.scanLine(y), FImage.constScanLine(y), static_cast<size_t>(columns) * 4);
    }
    EndPainter();
    FImage = std::move(resized);
    FWidth = width;
    FHeight = height;
}

void TQtBitmapPixels::Take(QImage image)
{
    if (!image.isNull() && image.format() != PixelFormat)
        image = image.convertToFormat(PixelFormat);
    FWidth = image.isNull() ? 0 : image.width();
    FHeight = image.isNull() ? 0 : image.height();
    EndPainter();
    FDeferred.reset();
    FImage = std::move(image);
}

void TQtBitmapPixels::TakeSystemImage(const TTableImage& entry)
{
    // A pending entry is drawn by each bitmap that shares it, once it is
    // needed: bitmaps assigned from one that took it draw it again.
    if (const auto* pending = dynamic_cast<const TPendingImage*>(&entry)) {
        TakeDeferred(pending->Width, pending->Height, std::make_shared<TDeferredImage>([draw = pending->Draw] {
            const std::unique_ptr<TTableImage> drawn = draw ? draw() : nullptr;
            return drawn ? static_cast<TSystemImage&>(*drawn).Pixels : QImage();
        }));
        return;
    }
    // Every other entry is a system image.
    const auto& image = static_cast<const TSystemImage&>(entry);
    if (image.Deferred)
        TakeDeferred(image.Width, image.Height, image.Deferred);
    else
        Take(image.Pixels);
}

TColor TQtBitmapPixels::GetPixel(int32_t x, int32_t y)
{
    const QImage& image = Pixels();
    if (image.isNull() || !image.valid(x, y))
        return -1;
    return FromQRgb(image.pixel(x, y));
}

bool TQtBitmapPixels::SetPixel(int32_t x, int32_t y, TColor color)
{
    QImage& image = Pixels();
    if (image.isNull() || !image.valid(x, y))
        return false;
    EndPainter();
    image.setPixel(x, y, ToQRgb(ColorToRGB(color)));
    return true;
}

void TQtBitmapPixels::SaveToFile(const std::string& fileName)
{
    if (Pixels().isNull())
        throw EInvalidGraphic("Cannot save an empty bitmap");
    const QByteArray suffix = QFileInfo(QString::fromStdString(fileName)).suffix().toLower().toLatin1();
    const bool known = suffix != "bmp" && QImageWriter::supportedImageFormats().contains(suffix);
    WriteImageFile(fileName, EncodeImage(FImage, known ? suffix.constData() : "bmp"));
}

void TQtBitmapPixels::ReadData(const std::vector<uint8_t>& data, const std::string& source)
{
    Take(DecodeImage(ToByteArray(data), source));
}

std::vector<uint8_t> TQtBitmapPixels::WriteData()
{
    if (Pixels().isNull())
        return {};
    return FromByteArray(EncodeImage(FImage, "bmp"));
}

void TQtBitmapPixels::Assign(TBitmapPixels& source)
{
    const auto& pixels = static_cast<const TQtBitmapPixels&>(source);
    EndPainter();
    FImage = pixels.FImage;
    FDeferred = pixels.FDeferred;
    FWidth = pixels.FWidth;
    FHeight = pixels.FHeight;
}

void TQtBitmapPixels::Draw(const TBitmap& owner, TCanvas& canvas, const TRect& rect, TScaledImage& scaled)
{
    // A bitmap drawn onto itself is read from a copy of its pixels.
    const QImage image = TCanvasSurface::Of(canvas).Shows(owner) ? Pixels().copy() : ForDrawing();
    DrawScaledImage(canvas, rect, image, scaled);
}

}

std::unique_ptr<TBitmapPixels> NewQtBitmapPixels(TBitmap& owner)
{
    return std::make_unique<TQtBitmapPixels>(owner);
}

std::unique_ptr<TCanvasSurface> NewBitmapSurface(TBitmap& bitmap)
{
    return std::make_unique<TBitmapSurface>(bitmap);
}

}
