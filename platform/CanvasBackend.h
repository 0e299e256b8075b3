#pragma once

// What TCanvas draws with and what TBitmap keeps its pixels in: the widget
// set implements both over QPainter and QImage, and the class library
// reaches them only through the interfaces here, so that a program that
// draws nothing never loads the widget set. Private to the class library
// and its widget set. The Qt types named here are only declared: nothing
// in the class library calls them.

#include "Graphics.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class QRect;

namespace vcl {

class TDeferredImage;
struct TTableImage;

struct TCanvasSurface {
    virtual ~TCanvasSurface() = default;

    // The painter of one drawing call on the surface as it is now (a bitmap
    // may have been resized since the last call), or nullptr when there is
    // nothing to paint on; every painter given is handed back to EndPaint.
    // Within a pass the same painter serves every call, so a call sets the
    // pen and font it draws with and undoes any clip or composition mode
    // it sets.
    virtual QPainter* BeginPaint() = 0;
    virtual void EndPaint(QPainter& painter) = 0;
    // Between these the surface may keep its painter open. Passes nest.
    virtual void BeginPass() { }
    virtual void EndPass() { }

    // Runs `draw` with the painter of one drawing call, if there is one.
    template<typename Draw>
    void PaintWith(Draw&& draw)
    {
        QPainter* painter = BeginPaint();
        if (!painter)
            return;
        const TEndPaint end { *this, *painter };
        draw(*painter);
    }
    void Paint(const std::function<void(QPainter&)>& draw) { PaintWith(draw); }
    // The size of the surface in pixels.
    virtual QSize Size() const = 0;
    // A copy of the pixels of `rect`, which lies inside Size().
    virtual QImage Grab(const QRect& rect) const = 0;
    // The device fonts are measured on; nullptr for the screen's.
    virtual QPaintDevice* Device() = 0;
    // True when the surface is the image of `bitmap`.
    virtual bool Shows(const TBitmap& bitmap) const { return false; }
    // The pixels of a surface not drawn yet, or nullptr.
    virtual std::shared_ptr<TDeferredImage> Deferred() const { return nullptr; }
    // Runs `step` on the surface's pixels once they are needed, instead of
    // now; false for a surface that draws at once.
    virtual bool Defer(std::function<void(QImage&)> step) { return false; }

    // The surface a canvas draws on, for the class library's own drawing
    // code (and the tests' Qt accessor).
    static TCanvasSurface& Of(TCanvas& canvas) { return canvas.Surface(); }
    // The surface of the bitmap's canvas, when it has been made.
    static TCanvasSurface* ExistingOf(const TBitmap& bitmap);
    // The image of a bitmap, for the class library's own drawing code.
    static QImage& ImageOf(TBitmap& bitmap);
    static const QImage& ImageOf(const TBitmap& bitmap);
    // The bitmap's size, without drawing pixels it defers.
    static QSize SizeOf(const TBitmap& bitmap);
    static std::shared_ptr<TDeferredImage> DeferredOf(const TBitmap& bitmap);
    static void DeferOn(TBitmap& bitmap, std::function<void(QImage&)> step);
    // A surface over the bitmap's image; the bitmap must outlive it.
    static std::unique_ptr<TCanvasSurface> ForBitmap(TBitmap& bitmap);
    // Keeps a copy between two bitmaps that have no pixels yet for when
    // the target needs its pixels; false, and nothing kept, when either
    // bitmap has pixels already or the source waits for copies itself.
    static bool CopyLater(TBitmap& target, const TRect& dest, TBitmap& source, const TRect& from);

private:
    // Hands the painter back however the drawing is left.
    struct TEndPaint {
        TCanvasSurface& Surface;
        QPainter& Painter;
        ~TEndPaint() { Surface.EndPaint(Painter); }
    };
};

// The pixels of one bitmap, made the first time the bitmap needs any: a
// bitmap that never had pixels is empty without them, and one that took
// an image of the system's table keeps the entry until then.
struct TBitmapPixels {
    virtual ~TBitmapPixels() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Keeps the pixels that still fit and fills new ones white; the size
    // is one a bitmap may have.
    virtual void Resize(int32_t width, int32_t height) = 0;
    // Drops every pixel: 0 x 0.
    virtual void Clear() = 0;
    // The image of an entry taken from the system's image table, shared
    // with it (a deferred image stays deferred).
    virtual void TakeSystemImage(const TTableImage& entry) = 0;
    // -1 outside the pixels.
    virtual TColor GetPixel(int32_t x, int32_t y) = 0;
    // False, and nothing changed, outside the pixels.
    virtual bool SetPixel(int32_t x, int32_t y, TColor color) = 0;
    // As TBitmap says; the pixels are not empty.
    virtual void SaveToFile(const std::string& fileName) = 0;
    virtual void ReadData(const std::vector<uint8_t>& data, const std::string& source) = 0;
    // Nothing while empty.
    virtual std::vector<uint8_t> WriteData() = 0;
    // Shares the pixels of `source` (deferred ones stay deferred).
    virtual void Assign(TBitmapPixels& source) = 0;
    // Takes over the pixels of `source`, drawn now.
    virtual void Take(TBitmapPixels& source) = 0;
    // Draws the pixels of `owner` into `rect` of the canvas.
    virtual void Draw(const TBitmap& owner, TCanvas& canvas, const TRect& rect, TScaledImage& scaled) = 0;

    // For the class library's own drawing code (see TCanvasSurface).
    virtual QImage& Image() = 0;
    virtual std::shared_ptr<TDeferredImage> Deferred() const = 0;
    virtual void Defer(std::function<void(QImage&)> step) = 0;
};

// The drawing behind TCanvas, on the surface of the canvas and with the
// tools of the call.
struct TCanvasBackend {
    virtual ~TCanvasBackend() = default;

    virtual std::shared_ptr<TCanvasTextCache> NewTextCache() = 0;
    // The pixels of `owner`, which they must not outlive.
    virtual std::unique_ptr<TBitmapPixels> NewBitmapPixels(TBitmap& owner) = 0;
    virtual std::unique_ptr<TCanvasSurface> NewBitmapSurface(TBitmap& bitmap) = 0;

    virtual void FillRect(TCanvasSurface& surface, const TRect& rect, const TBrush& brush) = 0;
    virtual void FrameRect(TCanvasSurface& surface, const TRect& rect, const TBrush& brush) = 0;
    virtual void Line(TCanvasSurface& surface, const TPoint& from, const TPoint& to, const TPen& pen) = 0;
    virtual void TextRect(TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& font, const TBrush& brush,
        const TRect& rect, int32_t x, int32_t y, const std::string& text) = 0;
    // Gives the width of the text.
    virtual int32_t TextOut(TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& font,
        const TBrush& brush, int32_t x, int32_t y, const std::string& text) = 0;
    virtual int32_t TextWidth(
        TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& font, const std::string& text) = 0;
    virtual int32_t TextHeight(TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& font) = 0;
    virtual void CopyRect(TCanvasSurface& target, const TRect& dest, TCanvasSurface& source, const TRect& from) = 0;
};

void SetCanvasBackend(TCanvasBackend* backend);
// Loads the widget set on first need.
TCanvasBackend& CanvasBackend();

}
