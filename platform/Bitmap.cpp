// Bitmaps: the class library keeps what a bitmap is, the widget set its
// pixels, made the first time the bitmap needs them. Until then a bitmap
// is its size, the image of the system's table it took, if any (else
// white), and the copies from other such bitmaps onto it: so a package
// that cuts glyphs out of the check boxes as it starts loads no widget set.

#include "CanvasBackend.h"
#include "Graphics.h"
#include "ImageCodec.h"
#include "ImageTable.h"
#include "SysUtils.h"

namespace vcl {

namespace {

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

}

struct TBitmap::Impl {
    explicit Impl(TBitmap& owner)
        : Owner(owner)
    {
    }

    // A copy onto the bitmap from one that had no pixels either, kept as
    // that one was then.
    struct TCopy {
        TRect Dest;
        std::shared_ptr<TBitmap> Source;
        TRect From;
    };

    TBitmap& Owner;
    uintptr_t Handle = NewHandleValue();
    std::unique_ptr<TBitmapPixels> Pixels;
    std::unique_ptr<TCanvas> Canvas;
    // Without pixels: the size, the table's entry taken (shared by the
    // bitmaps assigned from this one) or white, and the copies onto it.
    int32_t Width = 0;
    int32_t Height = 0;
    std::shared_ptr<const TTableImage> Taken;
    std::vector<TCopy> Copies;
    // This bitmap as it is, for the copies made from it.
    std::shared_ptr<TBitmap> Snapshot;

    int32_t GetWidth() const { return Pixels ? Pixels->Width() : Width; }
    int32_t GetHeight() const { return Pixels ? Pixels->Height() : Height; }

    TBitmapPixels& Own()
    {
        if (Pixels)
            return *Pixels;
        TCanvasBackend& backend = CanvasBackend();
        std::unique_ptr<TBitmapPixels> pixels = backend.NewBitmapPixels(Owner);
        if (Taken)
            pixels->TakeSystemImage(*Taken);
        else
            pixels->Resize(Width, Height);
        Pixels = std::move(pixels);
        std::vector<TCopy> copies = std::move(Copies);
        Drop();
        if (!copies.empty()) {
            const std::unique_ptr<TCanvasSurface> surface = backend.NewBitmapSurface(Owner);
            for (TCopy& copy : copies)
                backend.CopyRect(*surface, copy.Dest, TCanvasSurface::Of(copy.Source->Canvas()), copy.From);
        }
        return *Pixels;
    }

    void Take(std::shared_ptr<const TTableImage> entry)
    {
        if (Pixels) {
            Pixels->TakeSystemImage(*entry);
            return;
        }
        Drop();
        Width = entry->Width;
        Height = entry->Height;
        Taken = std::move(entry);
    }

    void Resize(int32_t width, int32_t height)
    {
        // Larger images are refused rather than left to fail an allocation.
        if (!detail::ImageSizeAllowed(width, height))
            throw EInvalidGraphic(SizeFault(width, height));
        if (Pixels || Taken || !Copies.empty()) {
            Own().Resize(width, height);
            return;
        }
        Snapshot.reset();
        Width = width;
        Height = height;
    }

    void Clear()
    {
        if (Pixels)
            Pixels->Clear();
        Drop();
    }

    // Whether copies from this bitmap can wait with it.
    bool Waits() const { return !Pixels && Copies.empty(); }

    std::shared_ptr<TBitmap> SnapshotNow()
    {
        if (!Snapshot) {
            Snapshot = std::make_shared<TBitmap>();
            Impl& copy = *Snapshot->FImpl;
            copy.Taken = Taken;
            copy.Width = Width;
            copy.Height = Height;
        }
        return Snapshot;
    }

private:
    void Drop()
    {
        Taken.reset();
        Copies.clear();
        Snapshot.reset();
        Width = 0;
        Height = 0;
    }
};

VCL_CLASS_INFO(TBitmap, TGraphic)

TBitmap::TBitmap()
    : FImpl(std::make_unique<Impl>(*this))
{
}

TBitmap::~TBitmap() = default;

bool TBitmap::Empty() const
{
    return GetWidth() == 0 || GetHeight() == 0;
}
int32_t TBitmap::GetWidth() const
{
    return FImpl->GetWidth();
}
int32_t TBitmap::GetHeight() const
{
    return FImpl->GetHeight();
}
void TBitmap::SetWidth(int32_t width)
{
    if (width == GetWidth())
        return;
    FImpl->Resize(width, GetHeight());
    Changed();
}
void TBitmap::SetHeight(int32_t height)
{
    if (height == GetHeight())
        return;
    FImpl->Resize(GetWidth(), height);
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
    FImpl->Take(std::move(entry));
    Changed();
}

TCanvas& TBitmap::Canvas()
{
    if (!FImpl->Canvas)
        FImpl->Canvas.reset(new TCanvas(*this));
    return *FImpl->Canvas;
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
        Impl& other = *static_cast<const TBitmap&>(source).FImpl;
        if (other.Pixels || !other.Copies.empty())
            FImpl->Own().Assign(other.Own());
        else if (other.Taken)
            FImpl->Take(other.Taken);
        else {
            FImpl->Clear();
            if (other.Width != 0 || other.Height != 0)
                FImpl->Resize(other.Width, other.Height);
        }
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
    if (!drawn.Empty())
        FImpl->Own().Take(drawn.FImpl->Own());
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
    return bitmap.Empty() ? nullptr : bitmap.FImpl->Own().Deferred();
}

void TCanvasSurface::DeferOn(TBitmap& bitmap, std::function<void(QImage&)> step)
{
    bitmap.FImpl->Own().Defer(std::move(step));
}

std::unique_ptr<TCanvasSurface> TCanvasSurface::ForBitmap(TBitmap& bitmap)
{
    return CanvasBackend().NewBitmapSurface(bitmap);
}

TCanvasSurface* TCanvasSurface::ExistingOf(const TBitmap& bitmap)
{
    const TCanvas* canvas = bitmap.FImpl->Canvas.get();
    return canvas ? canvas->FSurface.get() : nullptr;
}

bool TCanvasSurface::CopyLater(TBitmap& target, const TRect& dest, TBitmap& source, const TRect& from)
{
    TBitmap::Impl& to = *target.FImpl;
    TBitmap::Impl& of = *source.FImpl;
    if (to.Pixels || !of.Waits() || &target == &source)
        return false;
    // Nothing is drawn on an empty bitmap, or from one.
    if (!target.Empty() && !source.Empty()) {
        to.Copies.push_back({ dest, of.SnapshotNow(), from });
        to.Snapshot.reset();
    }
    return true;
}

}
