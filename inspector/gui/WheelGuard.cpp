/*
 * Filters a widget's events so that a wheel turn reaches it only while it has the focus.
 */
#include "inspector/gui/WheelGuard.h"

#include <QEvent>
#include <QWidget>

namespace inspector::gui {

namespace {

class TWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->hasFocus())
            return false;
        // Swallowed before the widget sees it.
        return true;
    }
};

}

void KeepWheelForFocus(QWidget& widget)
{
    // WheelFocus would let the wheel itself give the focus; StrongFocus keeps Tab and click.
    if (widget.focusPolicy() == Qt::WheelFocus)
        widget.setFocusPolicy(Qt::StrongFocus);
    // The guard is the widget's child and is deleted with it.
    widget.installEventFilter(new TWheelGuard(&widget));
}

}
