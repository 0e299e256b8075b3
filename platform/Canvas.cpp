// The canvas: it keeps the tools and the pen position and hands each
// drawing call, with the tools as they are now, to the widget set's
// drawing, which loads on the first call that draws or measures.

#include "CanvasBackend.h"
#include "Graphics.h"
#include "WidgetSet.h"

#include <algorithm>
#include <limits>

namespace vcl {

namespace {

// Callers add in 64 bits first, so the sum cannot wrap before it is clamped: x = 2147483000 plus a
// width of 1000 gives 2147484000, which becomes 2147483647 instead of a negative coordinate.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TCanvasBackend* GCanvasBackend = nullptr;

}

// Only the pointer is kept, so the backend must outlive every drawing call made while it is set.
void SetCanvasBackend(TCanvasBackend* backend)
{
    GCanvasBackend = backend;
}

TCanvasBackend& CanvasBackend()
{
    return WidgetSetPart(GCanvasBackend, "canvas");
}

VCL_CLASS_INFO(TCanvas, TPersistent)

TCanvas::TCanvas(std::unique_ptr<TCanvasSurface> surface)
    : FSurface(std::move(surface))
{
}

// The texts are made on the first call that measures or writes text.
TCanvas::TCanvas(std::unique_ptr<TCanvasSurface> surface, std::shared_ptr<TCanvasTextCache> texts)
    : FSurface(std::move(surface))
    , FTextCache(std::move(texts))
{
}

TCanvas::TCanvas(TBitmap& bitmap)
    : FBitmap(&bitmap)
{
}

TCanvas::~TCanvas() = default;

// A canvas made for a bitmap starts without a surface and gets it here on first use. One built
// from a surface must be given a non-null one, since it has no bitmap to fall back on.
TCanvasSurface& TCanvas::Surface()
{
    if (!FSurface)
        FSurface = TCanvasSurface::ForBitmap(*FBitmap);
    return *FSurface;
}

TCanvasTextCache& TCanvas::Texts()
{
    if (!FTextCache)
        FTextCache = CanvasBackend().NewTextCache();
    return *FTextCache;
}

// Brackets a run of drawing between BeginPass and EndPass by scope. The destructor reaches the
// surface through the canvas again, so the canvas must outlive the pass.
TCanvasPass::TCanvasPass(TCanvas& canvas)
    : FCanvas(canvas)
{
    FCanvas.Surface().BeginPass();
}

TCanvasPass::~TCanvasPass()
{
    FCanvas.Surface().EndPass();
}

void TCanvas::FillRect(const TRect& rect)
{
    CanvasBackend().FillRect(Surface(), rect, FBrush);
}

void TCanvas::FrameRect(const TRect& rect)
{
    CanvasBackend().FrameRect(Surface(), rect, FBrush);
}

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    FPenPos = Point(x, y);
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    // The start is saved before the pen moves, because the backend needs both ends of the line.
    const TPoint from = FPenPos;
    FPenPos = Point(x, y);
    CanvasBackend().Line(Surface(), from, FPenPos, FPen);
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const std::string& text)
{
    TCanvasBackend& backend = CanvasBackend();
    backend.TextRect(Surface(), Texts(), FFont, FBrush, rect, x, y, text);
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    TCanvasBackend& backend = CanvasBackend();
    const int32_t width = backend.TextOut(Surface(), Texts(), FFont, FBrush, x, y, text);
    // The pen ends at the right of the text on the same y: text 30 wide written at x = 10 leaves
    // it at 40.
    FPenPos = Point(Saturated(int64_t { x } + width), y);
}

int32_t TCanvas::TextWidth(const std::string& text)
{
    TCanvasBackend& backend = CanvasBackend();
    return backend.TextWidth(Surface(), Texts(), FFont, text);
}

// The height depends on the font alone; the text is not looked at, so an empty string measures
// like any other.
int32_t TCanvas::TextHeight(const std::string& text)
{
    TCanvasBackend& backend = CanvasBackend();
    return backend.TextHeight(Surface(), Texts(), FFont);
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic)
{
    if (graphic.Empty())
        return;
    graphic.Draw(*this,
        Rect(x, y, Saturated(int64_t { x } + graphic.GetWidth()), Saturated(int64_t { y } + graphic.GetHeight())));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic)
{
    if (!graphic.Empty())
        graphic.Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& sourceCanvas, const TRect& source)
{
    // Two bitmap canvases may just have the copy recorded, in which case no backend is asked for.
    // When CopyLater returns false, the pixels are copied at once.
    if (FBitmap && sourceCanvas.FBitmap && TCanvasSurface::CopyLater(*FBitmap, dest, *sourceCanvas.FBitmap, source))
        return;
    CanvasBackend().CopyRect(Surface(), dest, sourceCanvas.Surface(), source);
}

}
