// Bitmaps: the class library keeps what a bitmap is, the widget set its
// pixels, made the first time the bitmap has any. A bitmap that stays
// empty never loads the widget set.

#include "CanvasBackend.h"
#include "Graphics.h"

namespace vcl {

struct TBitmap::Impl {
    std::unique_ptr<TBitmapPixels> Pixels;

    TBitmapPixels& Own()
    {
        if (!Pixels)
            Pixels = CanvasBackend().NewBitmapPixels();
        return *Pixels;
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
    return FImpl->Pixels ? FImpl->Pixels->Width() : 0;
}
int32_t TBitmap::GetHeight() const
{
    return FImpl->Pixels ? FImpl->Pixels->Height() : 0;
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
    return Empty() ? 0 : FImpl->Pixels->Handle();
}

void TBitmap::SetHandle(uintptr_t handle)
{
    if (handle == 0) {
        if (GetWidth() != 0 || GetHeight() != 0) {
            FImpl->Pixels->Clear();
            Changed();
        }
        return;
    }
    if (handle == GetHandle())
        return;
    if (!FImpl->Own().TakeHandle(handle))
        throw EInvalidGraphic("Invalid bitmap handle");
    Changed();
}

TCanvas& TBitmap::Canvas()
{
    return FImpl->Own().Canvas(*this);
}

TColor TBitmap::GetPixel(int32_t x, int32_t y) const
{
    return FImpl->Pixels ? FImpl->Pixels->GetPixel(x, y) : -1;
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor color)
{
    if (FImpl->Pixels && FImpl->Pixels->SetPixel(x, y, color))
        Changed();
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    if (Empty())
        throw EInvalidGraphic("Cannot save an empty bitmap");
    FImpl->Pixels->SaveToFile(fileName);
}

void TBitmap::ReadData(const std::vector<uint8_t>& data, const std::string& source)
{
    FImpl->Own().ReadData(data, source);
    Changed();
}

std::vector<uint8_t> TBitmap::WriteData() const
{
    return Empty() ? std::vector<uint8_t>() : FImpl->Pixels->WriteData();
}

void TBitmap::Assign(const TPersistent& source)
{
    if (&source == this)
        return;
    if (source.Is<TBitmap>()) {
        const auto& bitmap = static_cast<const TBitmap&>(source);
        if (bitmap.FImpl->Pixels)
            FImpl->Own().Assign(*bitmap.FImpl->Pixels);
        else if (FImpl->Pixels)
            FImpl->Pixels->Clear();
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
    else if (FImpl->Pixels)
        FImpl->Pixels->Clear();
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const
{
    if (FImpl->Pixels)
        FImpl->Pixels->Draw(*this, canvas, rect, ScaledCopy());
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
    return bitmap.FImpl->Pixels ? bitmap.FImpl->Pixels->Deferred() : nullptr;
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
