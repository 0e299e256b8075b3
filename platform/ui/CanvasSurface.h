#pragma once

// What a canvas draws on: a bitmap's image or, through the forms layer, a
// widget. Private to the class library and its widget set.

#include "platform/Graphics.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>

namespace vcl {

class TDeferredImage;

// Caches canvases can share (see TCanvas); private to the class library.
std::shared_ptr<TCanvasTextCache> MakeCanvasTextCache();
void ClearCanvasTextCache(TCanvasTextCache& texts);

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
    static TCanvasSurface& Of(TCanvas& canvas) { return *canvas.FSurface; }
    // The image of a bitmap, for the class library's own drawing code.
    static QImage& ImageOf(TBitmap& bitmap);
    static const QImage& ImageOf(const TBitmap& bitmap);
    // The bitmap's size, without drawing pixels it defers.
    static QSize SizeOf(const TBitmap& bitmap);
    static std::shared_ptr<TDeferredImage> DeferredOf(const TBitmap& bitmap);
    static void DeferOn(TBitmap& bitmap, std::function<void(QImage&)> step);
    // A surface over the bitmap's image; the bitmap must outlive it.
    static std::unique_ptr<TCanvasSurface> ForBitmap(TBitmap& bitmap);

private:
    // Hands the painter back however the drawing is left.
    struct TEndPaint {
        TCanvasSurface& Surface;
        QPainter& Painter;
        ~TEndPaint() { Surface.EndPaint(Painter); }
    };
};

}
