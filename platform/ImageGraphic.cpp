// Icons and PNG/JPEG images: graphics that keep the file they came from.

#include "Picture.h"

#include "ImageCodec.h"
#include "SysUtils.h"

#include <algorithm>

namespace vcl {

struct TImageGraphic::Impl {
    // The formats whose files it keeps as read; the first is the one it
    // writes.
    std::vector<QByteArray> Formats;
    int32_t MaxSide = 0;
    // The file as read, or empty once the pixels came from elsewhere.
    QByteArray Encoded;
    // nullptr while the graphic is empty.
    std::shared_ptr<const TImagePixels> Image;

    bool Keeps(const QByteArray& format) const
    {
        return std::find(Formats.begin(), Formats.end(), format) != Formats.end();
    }
};

namespace {

// Whether the image fits a format of at most `maxSide` pixels a side (0:
// no limit), and why not.
bool Fits(const TImagePixels* image, int32_t maxSide)
{
    return maxSide == 0 || !image || (image->Width() <= maxSide && image->Height() <= maxSide);
}

std::string SizeFault(const TImagePixels& image, const std::string& className, int32_t maxSide)
{
    return Format("an image of %d x %d pixels does not fit a %s, which holds at most %d x %d",
        { image.Width(), image.Height(), className, maxSide, maxSide });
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
    return !FImpl->Image;
}

int32_t TImageGraphic::GetWidth() const
{
    return FImpl->Image ? FImpl->Image->Width() : 0;
}

int32_t TImageGraphic::GetHeight() const
{
    return FImpl->Image ? FImpl->Image->Height() : 0;
}

void TImageGraphic::LoadFromBitmap(const TBitmap& bitmap, TColor transparentColor)
{
    // An empty bitmap needs no widget set to be taken.
    std::shared_ptr<const TImagePixels> image
        = bitmap.Empty() ? nullptr : ImageCodec().FromBitmap(bitmap, transparentColor);
    if (!Fits(image.get(), FImpl->MaxSide))
        throw EInvalidGraphic("Cannot take the bitmap: " + SizeFault(*image, ClassName(), FImpl->MaxSide));
    FImpl->Image = std::move(image);
    FImpl->Encoded.clear();
    Changed();
}

TColor TImageGraphic::GetPixel(int32_t x, int32_t y) const
{
    return FImpl->Image ? FImpl->Image->Pixel(x, y) : -1;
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
    if (FImpl->Image)
        ImageCodec().Draw(canvas, rect, *FImpl->Image, ScaledCopy());
}

void TImageGraphic::ReadData(const std::vector<uint8_t>& data, const std::string& source)
{
    QByteArray encoded = detail::ImageBytes(data);
    QByteArray format;
    // No data empties the graphic, with no widget set needed.
    std::shared_ptr<const TImagePixels> image
        = encoded.isEmpty() ? nullptr : ImageCodec().Decode(encoded, source, &format);
    // Its own file is kept as read; another image must fit its format.
    if (!FImpl->Keeps(format) && !Fits(image.get(), FImpl->MaxSide))
        throw EInvalidGraphic("Cannot read " + source + ": " + SizeFault(*image, ClassName(), FImpl->MaxSide));
    FImpl->Image = std::move(image);
    // An image in another format than the class keeps is written anew in
    // its own format.
    if (FImpl->Keeps(format))
        FImpl->Encoded = std::move(encoded);
    else
        FImpl->Encoded.clear();
    Changed();
}

std::vector<uint8_t> TImageGraphic::WriteData() const
{
    if (!FImpl->Image)
        return {};
    if (FImpl->Encoded.isEmpty())
        FImpl->Encoded = ImageCodec().Encode(*FImpl->Image, FImpl->Formats.front().constData());
    return detail::ImageData(FImpl->Encoded);
}

}
