#pragma once

// The widget set's peers of the window classes: each owns the Qt widget of
// one control and hands its events to the control.

#include "platform/forms/WidgetPeers.h"

#include <functional>
#include <memory>

class QWidget;

namespace vcl::forms::detail {

std::unique_ptr<TControlPeer> NewPanelPeer();
std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(std::function<void()> toggled);
std::unique_ptr<TFormPeer> NewFormPeer();

// The control whose peer made the widget, or nullptr.
TWinControl* ControlOfWidget(const QWidget* widget);

}
