#pragma once

// Bitmaps' pixels over QImage and the surface their canvases draw on,
// inside the widget set.

#include "platform/CanvasBackend.h"

#include <memory>

namespace vcl::detail {

std::unique_ptr<TBitmapPixels> NewQtBitmapPixels(TBitmap& owner);
// A surface over the bitmap's image; the bitmap must outlive it.
std::unique_ptr<TCanvasSurface> NewBitmapSurface(TBitmap& bitmap);

}
