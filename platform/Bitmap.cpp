// Bitmaps over a QImage of 32-bit pixels.

#include "CanvasSurface.h"
#include "Graphics.h"
#include "ImageTable.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cstring>

namespace vcl {

namespace {

constexpr QImage::Format PixelFormat = QImage::Format_ARGB32;
// Larger images are refused rather than left to fail an allocation.
constexpr int32_t MaxSide = 32767;
constexpr int64_t MaxPixels = int64_t { 1 } << 26;

QString FileNameToQt(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

}

struct TBitmap::Impl {
    // Null while either side is 0.
    QImage Image;
    int32_t Width = 0;
    int32_t Height = 0;
    uintptr_t Handle = NewHandleValue();
    std::unique_ptr<TCanvas> Canvas;

    void Resize(int32_t width, int32_t height);
    void Take(QImage image);
};

void TBitmap::Impl::Resize(int32_t width, int32_t height)
{
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide || int64_t { width } * height > MaxPixels)
        throw EInvalidGraphic(Format("Invalid bitmap size %d x %d", { width, height }));
    if (width == Width && height == Height)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, PixelFormat);
        if (resized.isNull())
            throw EInvalidGraphic(Format("Not enough memory for a bitmap of %d x %d", { width, height }));
        resized.fill(0xFFFFFFFFu);
        const int rows = std::min(height, Image.isNull() ? 0 : Image.height());
        const int columns = std::min(width, Image.isNull() ? 0 : Image.width());
        for (int y = 0; y < rows; ++y)
            std::memcpy(resized.scanLine(y), Image.constScanLine(y), static_cast<size_t>(columns) * 4);
    }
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
    Image = std::move(image);
}

VCL_CLASS_INFO(TGraphic, TPersistent)

VCL_CLASS_INFO(TBitmap, TGraphic)

TBitmap::TBitmap()
    : FImpl(std::make_unique<Impl>())
{
}

TBitmap::~TBitmap() = default;

bool TBitmap::Empty() const
{
    return FImpl->Image.isNull();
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
    FImpl->Resize(width, FImpl->Height);
}
void TBitmap::SetHeight(int32_t height)
{
    FImpl->Resize(FImpl->Width, height);
}

uintptr_t TBitmap::GetHandle() const
{
    return FImpl->Image.isNull() ? 0 : FImpl->Handle;
}

void TBitmap::SetHandle(uintptr_t handle)
{
    if (handle == 0) {
        FImpl->Take(QImage());
        return;
    }
    if (handle == GetHandle())
        return;
    QImage image;
    if (!TakeSystemImage(handle, image))
        throw EInvalidGraphic("Invalid bitmap handle");
    FImpl->Take(std::move(image));
}

TCanvas& TBitmap::Canvas()
{
    if (!FImpl->Canvas)
        FImpl->Canvas = std::make_unique<TCanvas>(TCanvasSurface::ForBitmap(*this));
    return *FImpl->Canvas;
}

TColor TBitmap::GetPixel(int32_t x, int32_t y) const
{
    const QImage& image = FImpl->Image;
    if (image.isNull() || !image.valid(x, y))
        return -1;
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor color)
{
    QImage& image = FImpl->Image;
    if (image.isNull() || !image.valid(x, y))
        return;
    image.setPixel(x, y, ToQColor(color).rgb());
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    if (FImpl->Image.isNull())
        throw EInvalidGraphic("Cannot save an empty bitmap");
    QImageWriter writer(FileNameToQt(fileName), "png");
    if (!writer.write(FImpl->Image))
        throw EWriteError(
            Format("Cannot write the image file '%s': %s", { fileName, writer.errorString().toStdString() }));
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    QImageReader reader(FileNameToQt(fileName));
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(
            Format("Cannot read the image file '%s': %s", { fileName, reader.errorString().toStdString() }));
    if (image.width() > MaxSide || image.height() > MaxSide)
        throw EInvalidGraphic(Format("The image file '%s' is too large", { fileName }));
    FImpl->Take(std::move(image));
}

void TBitmap::Assign(const TPersistent& source)
{
    if (!source.Is<TBitmap>()) {
        TGraphic::Assign(source);
        return;
    }
    const auto& bitmap = static_cast<const TBitmap&>(source);
    if (&bitmap == this)
        return;
    FImpl->Image = bitmap.FImpl->Image;
    FImpl->Width = bitmap.FImpl->Width;
    FImpl->Height = bitmap.FImpl->Height;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const
{
    // A bitmap drawn onto itself is read from a copy of its pixels.
    const QImage image = canvas.Surface().Shows(*this) ? FImpl->Image.copy() : FImpl->Image;
    const QRect target = ToQRect(rect);
    if (image.isNull() || target.isEmpty())
        return;
    canvas.Surface().Paint([&](QPainter& painter) { painter.drawImage(target, image); });
}

// ---- The bitmap surface ---------------------------------------------------

namespace {

class TBitmapSurface final : public TCanvasSurface {
public:
    explicit TBitmapSurface(TBitmap& bitmap)
        : FBitmap(bitmap)
    {
    }

    void Paint(const std::function<void(QPainter&)>& draw) override
    {
        QImage& image = ImageOf(FBitmap);
        if (image.isNull())
            return;
        QPainter painter(&image);
        draw(painter);
    }

    QSize Size() const override { return ImageOf(FBitmap).size(); }
    QImage Grab(const QRect& rect) const override { return ImageOf(FBitmap).copy(rect); }

    QPaintDevice* Device() override
    {
        QImage& image = ImageOf(FBitmap);
        return image.isNull() ? nullptr : &image;
    }

    bool Shows(const TBitmap& bitmap) const override { return &bitmap == &FBitmap; }

private:
    TBitmap& FBitmap;
};

}

QImage& TCanvasSurface::ImageOf(TBitmap& bitmap)
{
    return bitmap.FImpl->Image;
}
const QImage& TCanvasSurface::ImageOf(const TBitmap& bitmap)
{
    return bitmap.FImpl->Image;
}

std::unique_ptr<TCanvasSurface> TCanvasSurface::ForBitmap(TBitmap& bitmap)
{
    return std::make_unique<TBitmapSurface>(bitmap);
}

}
