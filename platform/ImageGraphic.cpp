// Icons and PNG/JPEG images: graphics that keep the file they came from.

#include "Picture.h"

#include "platform/ui/CanvasSurface.h"
#include "GraphicImage.h"
#include "SysUtils.h"

namespace vcl {

struct TImageGraphic::Impl {
    // The formats whose files it keeps as read; the first is the one it
    // writes.
    QList<QByteArray> Formats;
    int32_t MaxSide = 0;
    // The file as read, or empty once the pixels came from elsewhere.
    QByteArray Encoded;
    QImage Image;
};

namespace {

// Whether the image fits a format of at most `maxSide` pixels a side (0:
// no limit), and why not.
bool Fits(const QImage& image, int32_t maxSide)
{
    return maxSide == 0 || (image.width() <= maxSide && image.height() <= maxSide);
}

std::string SizeFault(const QImage& image, const std::string& className, int32_t maxSide)
{
    return Format("an image of %d x %d pixels does not fit a %s, which holds at most %d x %d",
        { image.width(), image.height(), className, maxSide, maxSide });
}

}

VCL_CLASS_INFO(TImageGraphic, TGraphic)

VCL_CLASS_INFO(TIcon, TImageGraphic)

VCL_CLASS_INFO(TCompressedImage, TImageGraphic)

TImageGraphic::TImageGraphic(std::vector<std::string> formats, int32_t maxSide)
    : FImpl(std::make_unique<Impl>())
{
    FImpl->MaxSide = maxSide;
    for (const std::string& format : formats)
        FImpl->Formats.push_back(QByteArray::fromStdString(format));
}

TImageGraphic::~TImageGraphic() = default;

// An icon file holds images of at most 256 pixels a side.
TIcon::TIcon()
    : TImageGraphic({ "ico" }, 256)
{
}

TCompressedImage::TCompressedImage()
    : TImageGraphic({ "png", "jpeg" })
{
}

bool TImageGraphic::Empty() const
{
    return FImpl->Image.isNull();
}

int32_t TImageGraphic::GetWidth() const
{
    return FImpl->Image.isNull() ? 0 : FImpl->Image.width();
}

int32_t TImageGraphic::GetHeight() const
{
    return FImpl->Image.isNull() ? 0 : FImpl->Image.height();
}

void TImageGraphic::LoadFromBitmap(const TBitmap& bitmap, TColor transparentColor)
{
    QImage image = TCanvasSurface::ImageOf(bitmap).convertToFormat(QImage::Format_ARGB32);
    if (!Fits(image, FImpl->MaxSide))
        throw EInvalidGraphic("Cannot take the bitmap: " + SizeFault(image, ClassName(), FImpl->MaxSide));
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
    FImpl->Image = std::move(image);
    FImpl->Encoded.clear();
    Changed();
}

TColor TImageGraphic::GetPixel(int32_t x, int32_t y) const
{
    const QImage& image = FImpl->Image;
    if (image.isNull() || !image.valid(x, y))
        return -1;
    const QRgb pixel = image.pixel(x, y);
    if (qAlpha(pixel) == 0)
        return -1;
    return detail::FromQRgb(pixel);
}

void TImageGraphic::Assign(const TPersistent& source)
{
    if (&source == this)
        return;
    if (&source.ClassType() == &ClassType()) {
        const auto& other = static_cast<const TImageGraphic&>(source);
        FImpl->Encoded = other.FImpl->Encoded;
        FImpl->Image = other.FImpl->Image;
        Changed();
        return;
    }
    if (source.Is<TBitmap>()) {
        LoadFromBitmap(static_cast<const TBitmap&>(source));
        return;
    }
    TGraphic::Assign(source);
}

void TImageGraphic::Draw(TCanvas& canvas, const TRect& rect) const
{
    detail::DrawScaledImage(canvas, rect, FImpl->Image, ScaledCopy());
}

void TImageGraphic::ReadData(const std::vector<uint8_t>& data, const std::string& source)
{
    QByteArray encoded = detail::ToByteArray(data);
    QByteArray format;
    QImage image = detail::DecodeImage(encoded, source, &format);
    // Its own file is kept as read; another image must fit its format.
    if (!FImpl->Formats.contains(format) && !Fits(image, FImpl->MaxSide))
        throw EInvalidGraphic("Cannot read " + source + ": " + SizeFault(image, ClassName(), FImpl->MaxSide));
    FImpl->Image = std::move(image);
    // An image in another format than the class keeps is written anew in
    // its own format.
    if (FImpl->Formats.contains(format))
        FImpl->Encoded = std::move(encoded);
    else
        FImpl->Encoded.clear();
    Changed();
}

std::vector<uint8_t> TImageGraphic::WriteData() const
{
    if (FImpl->Image.isNull())
        return {};
    if (FImpl->Encoded.isEmpty())
        FImpl->Encoded = detail::EncodeImage(FImpl->Image, FImpl->Formats.front().constData());
    return detail::FromByteArray(FImpl->Encoded);
}

}
