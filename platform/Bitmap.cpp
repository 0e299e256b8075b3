// Bitmaps: the class library keeps what a bitmap is, the widget set its
// pixels, made the first time the bitmap needs any. A bitmap that stays
// empty, or only holds an image of the system's table it was handed,
// never loads the widget set.

#include "CanvasBackend.h"
#include "Graphics.h"
#include "ImageTable.h"

namespace vcl {

struct TBitmap::Impl {
    uintptr_t Handle = NewHandleValue();
    std::unique_ptr<TBitmapPixels> Pixels;
    // An entry of the system's image table taken before the bitmap had
    // pixels, and its size; shared by the bitmaps assigned from this one.
    // Never set once there are pixels.
    std::shared_ptr<const TTableImage> Taken;
    int32_t TakenWidth = 0;
    int32_t TakenHeight = 0;

    int32_t Width() const { return Pixels ? Pixels->Width() : TakenWidth; }
    int32_t Height() const { return Pixels ? Pixels->Height() : TakenHeight; }

    TBitmapPixels& Own()
    {
        if (!Pixels) {
            std::unique_ptr<TBitmapPixels> pixels = CanvasBackend().NewBitmapPixels();
            if (Taken)
                pixels->TakeSystemImage(*Taken);
            Pixels = std::move(pixels);
            Drop();
        }
        return *Pixels;
    }

    void Take(std::shared_ptr<const TTableImage> entry, int32_t width, int32_t height)
    {
        if (Pixels) {
            Pixels->TakeSystemImage(*entry);
            return;
        }
        Taken = std::move(entry);
        TakenWidth = width;
        TakenHeight = height;
    }

    void Clear()
    {
        if (Pixels)
            Pixels->Clear();
        Drop();
    }

private:
    void Drop()
    {
        Taken.reset();
        TakenWidth = 0;
        TakenHeight = 0;
    }
};

VCL_CLASS_INFO(TBitmap, TGraphic)

TBitmap::TBitmap()
    : FImpl(std::make_unique<Impl>())
{
}

TBitmap::~TBitmap() = default;

bool TBitmap::Empty() const
{
    return GetWidth() == 0 || GetHeight() == 0;
}
int32_t TBitmap::GetWidth() const
{
    return FImpl->Width();
}
int32_t TBitmap::GetHeight() const
{
    return FImpl->Height();
}
void TBitmap::SetWidth(int32_t width)
{
    if (width == GetWidth())
        return;
    FImpl->Own().Resize(width, GetHeight());
    Changed();
}
void TBitmap::SetHeight(int32_t height)
{
    if (height == GetHeight())
        return;
    FImpl->Own().Resize(GetWidth(), height);
    Changed();
}

uintptr_t TBitmap::GetHandle() const
{
    return Empty() ? 0 : FImpl->Handle;
}

void TBitmap::SetHandle(uintptr_t handle)
{
    if (handle == 0) {
        if (GetWidth() != 0 || GetHeight() != 0) {
            FImpl->Clear();
            Changed();
        }
        return;
    }
    if (handle == GetHandle())
        return;
    std::shared_ptr<const TTableImage> entry = TakeTableImage(handle);
    if (!entry)
        throw EInvalidGraphic("Invalid bitmap handle");
    // An entry is a pending one or, whoever put it in, a system image.
    int32_t width = 0;
    int32_t height = 0;
    if (const auto* pending = dynamic_cast<const TPendingImage*>(entry.get())) {
        width = pending->Width;
        height = pending->Height;
    } else {
        const auto& image = static_cast<const TSystemImage&>(*entry);
        width = image.Width;
        height = image.Height;
    }
    FImpl->Take(std::move(entry), width, height);
    Changed();
}

TCanvas& TBitmap::Canvas()
{
    return FImpl->Own().Canvas(*this);
}

TColor TBitmap::GetPixel(int32_t x, int32_t y) const
{
    return Empty() ? -1 : FImpl->Own().GetPixel(x, y);
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor color)
{
    if (!Empty() && FImpl->Own().SetPixel(x, y, color))
        Changed();
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    if (Empty())
        throw EInvalidGraphic("Cannot save an empty bitmap");
    FImpl->Own().SaveToFile(fileName);
}

void TBitmap::ReadData(const std::vector<uint8_t>& data, const std::string& source)
{
    FImpl->Own().ReadData(data, source);
    Changed();
}

std::vector<uint8_t> TBitmap::WriteData() const
{
    return Empty() ? std::vector<uint8_t>() : FImpl->Own().WriteData();
}

void TBitmap::Assign(const TPersistent& source)
{
    if (&source == this)
        return;
    if (source.Is<TBitmap>()) {
        const Impl& other = *static_cast<const TBitmap&>(source).FImpl;
        if (other.Pixels)
            FImpl->Own().Assign(*other.Pixels);
        else if (other.Taken)
            FImpl->Take(other.Taken, other.TakenWidth, other.TakenHeight);
        else
            FImpl->Clear();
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
    if (drawn.FImpl->Pixels)
        FImpl->Own().Take(*drawn.FImpl->Pixels);
    else
        FImpl->Clear();
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const
{
    if (!Empty())
        FImpl->Own().Draw(*this, canvas, rect, ScaledCopy());
}

// ---- For the class library's own drawing code ------------------------------

QImage& TCanvasSurface::ImageOf(TBitmap& bitmap)
{
    return bitmap.FImpl->Own().Image();
}
const QImage& TCanvasSurface::ImageOf(const TBitmap& bitmap)
{
    return bitmap.FImpl->Own().Image();
}

QSize TCanvasSurface::SizeOf(const TBitmap& bitmap)
{
    return bitmap.Empty() ? QSize(0, 0) : QSize(bitmap.GetWidth(), bitmap.GetHeight());
}

std::shared_ptr<TDeferredImage> TCanvasSurface::DeferredOf(const TBitmap& bitmap)
{
    const TBitmap::Impl& impl = *bitmap.FImpl;
    return impl.Pixels || impl.Taken ? bitmap.FImpl->Own().Deferred() : nullptr;
}

void TCanvasSurface::DeferOn(TBitmap& bitmap, std::function<void(QImage&)> step)
{
    bitmap.FImpl->Own().Defer(std::move(step));
}

std::unique_ptr<TCanvasSurface> TCanvasSurface::ForBitmap(TBitmap& bitmap)
{
    return CanvasBackend().NewBitmapSurface(bitmap);
}

}
