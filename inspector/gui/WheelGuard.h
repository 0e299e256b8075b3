#pragma once

// A mouse wheel turned over a drop-down or a number while the user only
// scrolls must not change it: such a widget takes the wheel only while it
// has the keyboard focus, and does not take the focus from the wheel.

class QWidget;

namespace inspector::gui {

void KeepWheelForFocus(QWidget& widget);

}
