#pragma once

// Private to the window classes: the event filter that hands a widget's
// events to its control, with exceptions reported instead of thrown
// through Qt.

#include "platform/GuiStart.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace vcl::forms::detail {

class TWidgetHook : public QObject {
public:
    explicit TWidgetHook(std::function<bool(QEvent&)> handler)
        : FHandler(std::move(handler))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QEvent&)> FHandler;
};

// A control's widget, made once the GUI application exists.
template<typename W, typename... Args>
std::unique_ptr<W> NewWidget(Args&&... args)
{
    RequireGuiApplication();
    return std::make_unique<W>(std::forward<Args>(args)...);
}

// Runs `action`; an exception it raises goes to the application's
// exception handler. The result is the action's, or true after an exception.
bool RunReported(const std::function<bool()>& action);

}

class QKeyEvent;

namespace vcl::forms::detail {

// The short-cut a key press makes; 0 for a key short-cuts cannot name.
uint16_t ShortCutOfKeyEvent(const QKeyEvent& event);

}
