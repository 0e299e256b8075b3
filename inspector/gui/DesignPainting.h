#pragma once

// How the design surface draws a component: each control like the control
// it stands for, in the style of the desktop (a push button, an edit box,
// a check box, a combo box, a group box's frame with its caption, a grid's
// cells, an image), within its bounds; a component that is no control as
// a small labelled icon.

#include "platform/Classes.h"

#include <QRect>

class QPainter;
class QWidget;

namespace inspector::gui {

// Draws the component into `bounds` of the painter, which the caller has
// clipped; `widget` gives the style and palette.
void PaintComponent(QPainter& painter, const QWidget& widget, vcl::TComponent& component, const QRect& bounds);

}
