// Bitmaps over a QImage of 32-bit pixels.

#include "platform/ui/CanvasSurface.h"
#include "GraphicImage.h"
#include "Graphics.h"
#include "ImageTable.h"
#include "platform/ui/QtBridge.h"

#include <QFileInfo>
#include <QImageWriter>

#include <cstring>

namespace vcl {

namespace {

constexpr QImage::Format PixelFormat = QImage::Format_ARGB32;

// Ends the painter a pass over the bitmap's canvas keeps open, before the
// image it paints on is replaced; the pass goes on with a painter on the
// new image.
void EndPainterOf(TCanvas* canvas);
bool PainterOpenOn(TCanvas* canvas);

// Small images, such as glyphs, get a copy for drawing.
constexpr int64_t MaxDrawCopyPixels = 256 * 256;

// Why a bitmap cannot have the size, naming the side at fault.
std::string SizeFault(int32_t width, int32_t height)
{
    for (const auto& [name, side] : { std::pair { "width", width }, std::pair { "height", height } }) {
        if (side < 0)
            return Format("Invalid bitmap %s %d: it cannot be negative", { name, side });
        if (side > detail::MaxImageSide)
            return Format(
                "Invalid bitmap %s %d: a side may be at most %d pixels", { name, side, detail::MaxImageSide });
    }
    return Format("Invalid bitmap size %d x %d: a bitmap may have at most %d pixels",
        { width, height, static_cast<int32_t>(detail::MaxImagePixels) });
}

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

}

struct TBitmap::Impl {
    // Null while either side is 0, or while the pixels are deferred.
    QImage Image;
    // Pixels not drawn yet: Pixels() draws them.
    std::shared_ptr<TDeferredImage> Deferred;
    int32_t Width = 0;
    int32_t Height = 0;
    uintptr_t Handle = NewHandleValue();
    std::unique_ptr<TCanvas> Canvas;
    // A small opaque image as RGB32, which Qt copies onto a 32-bit image
    // about ten times faster than it blends the same ARGB32 pixels; made
    // again when the pixels change (their cache key changes then).
    QImage DrawCopy;
    qint64 DrawCopyKey = 0;

    bool Empty() const { return Width == 0 || Height == 0; }
    // The image, drawn first where it was deferred.
    QImage& Pixels();
    void Resize(int32_t width, int32_t height);
    void Take(QImage image);
    void TakeDeferred(int32_t width, int32_t height, std::shared_ptr<TDeferredImage> deferred);
    // Runs `step` on the pixels once they are drawn, after what is deferred
    // already.
    void Defer(std::function<void(QImage&)> step);
    const QImage& ForDrawing();
};

QImage& TBitmap::Impl::Pixels()
{
    if (Deferred) {
        QImage drawn = std::exchange(Deferred, nullptr)->Image();
        // What could not be drawn leaves the bitmap white, at its size.
        if (drawn.size() != QSize(Width, Height)) {
            drawn = QImage(Width, Height, PixelFormat);
            drawn.fill(0xFFFFFFFFu);
        }
        Image = drawn.format() == PixelFormat ? std::move(drawn) : drawn.convertToFormat(PixelFormat);
    }
    return Image;
}

void TBitmap::Impl::TakeDeferred(int32_t width, int32_t height, std::shared_ptr<TDeferredImage> deferred)
{
    EndPainterOf(Canvas.get());
    Image = QImage();
    Deferred = std::move(deferred);
    Width = width;
    Height = height;
}

void TBitmap::Impl::Defer(std::function<void(QImage&)> step)
{
    EndPainterOf(Canvas.get());
    std::function<QImage()> before;
    if (Deferred)
        before = [deferred = std::exchange(Deferred, nullptr)] { return deferred->Image(); };
    else
        before = [image = std::exchange(Image, QImage())] { return image; };
    Deferred = std::make_shared<TDeferredImage>([before = std::move(before), step = std::move(step)] {
        QImage image = before();
        if (!image.isNull())
            step(image);
        return image;
    });
}

const QImage& TBitmap::Impl::ForDrawing()
{
    Pixels();
    // An open painter may still change the pixels without a new key.
    if (Image.isNull() || int64_t { Width } * Height > MaxDrawCopyPixels || PainterOpenOn(Canvas.get()))
        return Image;
    if (Image.cacheKey() != DrawCopyKey) {
        DrawCopyKey = Image.cacheKey();
        DrawCopy = Opaque(Image) ? Image.convertToFormat(QImage::Format_RGB32) : QImage();
    }
    return DrawCopy.isNull() ? Image : DrawCopy;
}

void TBitmap::Impl::Resize(int32_t width, int32_t height)
{
    // Larger images are refused rather than left to fail an allocation.
    if (!detail::ImageSizeAllowed(width, height))
        throw EInvalidGraphic(SizeFault(width, height));
    if (width == Width && height == Height)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, PixelFormat);
        if (resized.isNull())
            throw EInvalidGraphic(Format("Not enough memory for a bitmap of %d x %d", { width, height }));
        resized.fill(0xFFFFFFFFu);
        Pixels();
        const int rows = std::min(height, Image.isNull() ? 0 : Image.height());
        const int columns = std::min(width, Image.isNull() ? 0 : Image.width());
        for (int y = 0; y < rows; ++y)
            std::memcpy(resized.scanLine(y), Image.constScanLine(y), static_cast<size_t>(columns) * 4);
    }
    EndPainterOf(Canvas.get());
    Image = std::move(resized);
    Width = width;
    Height = height;
}

void TBitmap::Impl::Take(QImage image)
{
    if (!image.isNull() && image.format() != PixelFormat)
        image = image.convertToFormat(PixelFormat);
    Width = image.isNull() ? 0 : image.width();
    Height = image.isNull() ? 0 : image.height();
    EndPainterOf(Canvas.get());
    Deferred.reset();
    Image = std::move(image);
}

VCL_CLASS_INFO(TBitmap, TGraphic)

TBitmap::TBitmap()
    : FImpl(std::make_unique<Impl>())
{
}

TBitmap::~TBitmap() = default;

bool TBitmap::Empty() const
{
    return FImpl->Empty();
}
int32_t TBitmap::GetWidth() const
{
    return FImpl->Width;
}
int32_t TBitmap::GetHeight() const
{
    return FImpl->Height;
}
void TBitmap::SetWidth(int32_t width)
{
    if (width == FImpl->Width)
        return;
    FImpl->Resize(width, FImpl->Height);
    Changed();
}
void TBitmap::SetHeight(int32_t height)
{
    if (height == FImpl->Height)
        return;
    FImpl->Resize(FImpl->Width, height);
    Changed();
}

uintptr_t TBitmap::GetHandle() const
{
    return FImpl->Empty() ? 0 : FImpl->Handle;
}

void TBitmap::SetHandle(uintptr_t handle)
{
    if (handle == 0) {
        if (!Empty() || FImpl->Width != 0 || FImpl->Height != 0) {
            FImpl->Take(QImage());
            Changed();
        }
        return;
    }
    if (handle == GetHandle())
        return;
    TSystemImage image;
    if (!TakeSystemImage(handle, image))
        throw EInvalidGraphic("Invalid bitmap handle");
    if (image.Deferred)
        FImpl->TakeDeferred(image.Width, image.Height, std::move(image.Deferred));
    else
        FImpl->Take(std::move(image.Pixels));
    Changed();
}

TCanvas& TBitmap::Canvas()
{
    if (!FImpl->Canvas)
        FImpl->Canvas = std::make_unique<TCanvas>(TCanvasSurface::ForBitmap(*this));
    return *FImpl->Canvas;
}

TColor TBitmap::GetPixel(int32_t x, int32_t y) const
{
    const QImage& image = FImpl->Pixels();
    if (image.isNull() || !image.valid(x, y))
        return -1;
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor color)
{
    QImage& image = FImpl->Pixels();
    if (image.isNull() || !image.valid(x, y))
        return;
    EndPainterOf(FImpl->Canvas.get());
    image.setPixel(x, y, detail::ToQRgb(ColorToRGB(color)));
    Changed();
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    if (FImpl->Pixels().isNull())
        throw EInvalidGraphic("Cannot save an empty bitmap");
    const QByteArray suffix = QFileInfo(QString::fromStdString(fileName)).suffix().toLower().toLatin1();
    const bool known = suffix != "bmp" && QImageWriter::supportedImageFormats().contains(suffix);
    detail::WriteImageFile(fileName, detail::EncodeImage(FImpl->Image, known ? suffix.constData() : "bmp"));
}

void TBitmap::ReadData(const std::vector<uint8_t>& data, const std::string& source)
{
    QImage image = detail::DecodeImage(detail::ToByteArray(data), source);
    FImpl->Take(std::move(image));
    Changed();
}

std::vector<uint8_t> TBitmap::WriteData() const
{
    if (FImpl->Pixels().isNull())
        return {};
    return detail::FromByteArray(detail::EncodeImage(FImpl->Image, "bmp"));
}

void TBitmap::Assign(const TPersistent& source)
{
    if (&source == this)
        return;
    if (source.Is<TBitmap>()) {
        const auto& bitmap = static_cast<const TBitmap&>(source);
        EndPainterOf(FImpl->Canvas.get());
        FImpl->Image = bitmap.FImpl->Image;
        FImpl->Deferred = bitmap.FImpl->Deferred;
        FImpl->Width = bitmap.FImpl->Width;
        FImpl->Height = bitmap.FImpl->Height;
        Changed();
        return;
    }
    if (!source.Is<TGraphic>()) {
        TGraphic::Assign(source);
        return;
    }
    const auto& graphic = static_cast<const TGraphic&>(source);
    TBitmap drawn;
    if (!graphic.Empty()) {
        drawn.SetWidth(graphic.GetWidth());
        drawn.SetHeight(graphic.GetHeight());
        drawn.Canvas().Draw(0, 0, graphic);
    }
    FImpl->Take(std::move(drawn.FImpl->Pixels()));
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const
{
    // A bitmap drawn onto itself is read from a copy of its pixels.
    const QImage image = TCanvasSurface::Of(canvas).Shows(*this) ? FImpl->Pixels().copy() : FImpl->ForDrawing();
    detail::DrawScaledImage(canvas, rect, image, ScaledCopy());
}

// ---- The bitmap surface ---------------------------------------------------

namespace {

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

}

namespace {

void EndPainterOf(TCanvas* canvas)
{
    if (canvas)
        static_cast<TBitmapSurface&>(TCanvasSurface::Of(*canvas)).EndPainter();
}

bool PainterOpenOn(TCanvas* canvas)
{
    return canvas && static_cast<TBitmapSurface&>(TCanvasSurface::Of(*canvas)).PainterOpen();
}

}

QImage& TCanvasSurface::ImageOf(TBitmap& bitmap)
{
    return bitmap.FImpl->Pixels();
}
const QImage& TCanvasSurface::ImageOf(const TBitmap& bitmap)
{
    return bitmap.FImpl->Pixels();
}

QSize TCanvasSurface::SizeOf(const TBitmap& bitmap)
{
    return bitmap.FImpl->Empty() ? QSize(0, 0) : QSize(bitmap.FImpl->Width, bitmap.FImpl->Height);
}

std::shared_ptr<TDeferredImage> TCanvasSurface::DeferredOf(const TBitmap& bitmap)
{
    return bitmap.FImpl->Deferred;
}

void TCanvasSurface::DeferOn(TBitmap& bitmap, std::function<void(QImage&)> step)
{
    bitmap.FImpl->Defer(std::move(step));
}

std::unique_ptr<TCanvasSurface> TCanvasSurface::ForBitmap(TBitmap& bitmap)
{
    return std::make_unique<TBitmapSurface>(bitmap);
}

}
