#pragma once

// A canvas over a painter its caller has open, such as the one of a
// widget's paint event. Each drawing call paints with that painter, in its
// current coordinates and within its clip, and leaves the painter's state
// as it found it.
//
// The one public header that names a Qt type: it is for the inspector,
// which paints its own widgets with Qt. The host and the units draw only
// on the canvases they are handed.

#include "Graphics.h"

#include <memory>

class QPainter;

namespace vcl {

// The painter must stay active while the canvas is in use.
std::unique_ptr<TCanvas> CreatePainterCanvas(QPainter& painter);

}
