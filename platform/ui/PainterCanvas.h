#pragma once

// A canvas over a painter its caller has open, such as the one of a
// widget's paint event. Each drawing call paints with that painter, in its
// current coordinates and within its clip, and leaves the painter's state
// as it found it.
//
// Part of the widget set: it is for the inspector's window, which paints
// its own widgets with Qt. The host and the units draw only on the
// canvases they are handed.

#include "platform/Graphics.h"

#include <memory>

class QPaintDevice;
class QPainter;

namespace vcl {

// The painter must stay active while the canvas is in use.
std::unique_ptr<TCanvas> CreatePainterCanvas(QPainter& painter);

// What painter canvases keep between drawing calls (Qt fonts, their
// metrics, laid-out texts), kept by a widget across its paint events: a
// canvas made for one paint lives for that paint only, so the same texts
// would otherwise be laid out again on every paint.
class TPainterCanvasCache {
public:
    TPainterCanvasCache();
    ~TPainterCanvasCache();
    TPainterCanvasCache(const TPainterCanvasCache&) = delete;
    TPainterCanvasCache& operator=(const TPainterCanvasCache&) = delete;

    // A canvas over `painter`, as CreatePainterCanvas makes, that keeps
    // its fonts and texts here. What was kept for another device, or for
    // this one at another resolution, is dropped first.
    std::unique_ptr<TCanvas> CanvasOn(QPainter& painter);

private:
    std::shared_ptr<TCanvasTextCache> FTexts;
    const QPaintDevice* FDevice = nullptr;
    int FDpiX = 0;
    int FDpiY = 0;
    double FPixelRatio = 0;
};

}
