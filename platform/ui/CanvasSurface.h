#pragma once

// What a canvas draws on, with the Qt types its operations name: a
// bitmap's image or, through the forms layer, a widget. Private to the
// class library and its widget set.

#include "platform/CanvasBackend.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>

namespace vcl {

// Caches canvases can share (see TCanvas), made and emptied by the widget
// set.
std::shared_ptr<TCanvasTextCache> MakeCanvasTextCache();
void ClearCanvasTextCache(TCanvasTextCache& texts);

}
