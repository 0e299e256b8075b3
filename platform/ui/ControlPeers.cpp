/*
 * Wraps Qt widgets as the peers through which panels, check boxes and forms are driven. A shared
 * template holds the widget in a guarded pointer that turns null when Qt deletes it, so calls made
 * after that do nothing or return defaults. Attach ties a live widget to its control by storing
 * the control's address as a property and installing an event filter; Detach undoes both, and
 * ControlOfWidget reads the address back. The concrete peers add what their widget needs, and a
 * form also supplies a canvas for measuring and a way to run work later.
 */
#include "ControlPeers.h"

#include "platform/ui/CanvasSurface.h"
#include "platform/forms/WidgetHook.h"
#include "platform/ui/QtBridge.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vcl::forms::detail {

namespace {

// Holds the control's address as an integer. It is set only between Attach and Detach, so a reader
// never gets it from a detached widget.
constexpr const char* ControlProperty = "vcl.control";

constexpr int CheckBoxWidth = 97;
constexpr int CheckBoxHeight = 17;

TBounds BoundsOf(const QRect& rect)
{
    return { rect.x(), rect.y(), rect.width(), rect.height() };
}

// What every control's widget does; Interface is the control's own peer
// interface.
template<typename Interface>
class TWidgetPeer : public Interface {
public:
    // The raw pointer goes into a QPointer because ownership is shared with Qt: a parent widget
    // deletes its children, and then this pointer is null by the time the peer goes.
    explicit TWidgetPeer(std::unique_ptr<QWidget> widget)
        : FWidget(widget.release())
    {
    }
    ~TWidgetPeer() override
    {
        // The filter comes off first, so events Qt sends while the widget is being destroyed no
        // longer reach the control. Deleting a null pointer is harmless if Qt was quicker.
        Detach();
        delete FWidget.data();
    }
    TWidgetPeer(const TWidgetPeer&) = delete;
    TWidgetPeer& operator=(const TWidgetPeer&) = delete;

    // The widget must still exist here. The hook is kept in FHook because installEventFilter does
    // not take ownership of it.
    void Attach(TWinControl& control, std::function<bool(QEvent&)> handler) override
    {
        FWidget->setProperty(ControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&control)));
        FHook = std::make_unique<TWidgetHook>(std::move(handler));
        FWidget->installEventFilter(FHook.get());
    }

    // Can be called repeatedly: without a hook there is nothing left to undo. Setting an invalid
    // QVariant removes the dynamic property, which makes ControlOfWidget answer nullptr from then
    // on.
    void Detach() override
    {
        if (FWidget && FHook) {
            FWidget->removeEventFilter(FHook.get());
            FWidget->setProperty(ControlProperty, QVariant());
        }
        FHook.reset();
    }

    QWidget* Widget() const override { return FWidget; }

    TBounds Bounds() const override { return FWidget ? BoundsOf(FWidget->geometry()) : TBounds(); }

    void SetBounds(const TBounds& bounds) override
    {
        if (FWidget)
            FWidget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    }

    // In the widget's own coordinates, unlike Bounds, which is relative to the parent. A frame's
    // border is left out: a 100 by 50 panel with its line width of 1 gives left 1, top 1, width
    // 98, height 48.
    TBounds ClientArea() const override
    {
        if (!FWidget)
            return {};
        const auto* frame = qobject_cast<const QFrame*>(FWidget.data());
        return BoundsOf(frame ? frame->contentsRect() : FWidget->rect());
    }

    void SetParent(const TControlPeer* parent, bool visible) override
    {
        if (!FWidget)
            return;
        if (!parent) {
            // Hidden before it loses its parent, since a widget without one is a window of its own
            // and must not appear on the screen as such.
            FWidget->hide();
            FWidget->setParent(nullptr);
            return;
        }
        FWidget->setParent(parent->Widget());
        // Has to follow setParent, which hides the widget even if it was visible before.
        FWidget->setVisible(visible);
    }

    void SetVisible(bool visible) override
    {
        if (FWidget)
            FWidget->setVisible(visible);
    }

    void SetFocus() override
    {
        if (FWidget)
            FWidget->setFocus(Qt::OtherFocusReason);
    }

    bool Focused() const override { return FWidget && FWidget->hasFocus(); }

    // Qt chains only widgets of the same window, so both need their parents before this call.
    void SetTabOrderBefore(const TControlPeer& next) override
    {
        if (FWidget && next.Widget())
            QWidget::setTabOrder(FWidget, next.Widget());
    }

protected:
    QPointer<QWidget> FWidget;

private:
    std::unique_ptr<TWidgetHook> FHook;
};

// ---- Panels -----------------------------------------------------------------

// A raised panel with its caption in its middle.
class TPanelWidget : public QFrame {
public:
    TPanelWidget()
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
        // A child widget otherwise paints no background, and its parent would show through.
        setAutoFillBackground(true);
    }

    QString Caption;

protected:
    // The frame is painted first and the caption over it. With the mnemonic flag an ampersand
    // underlines the next letter, so "&Save" shows as Save with a marked S, and "&&" draws one
    // ampersand.
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        if (Caption.isEmpty())
            return;
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextShowMnemonic, Caption);
    }
};

class TPanelPeer : public TWidgetPeer<TControlPeer> {
public:
    TPanelPeer()
        : TWidgetPeer(NewWidget<TPanelWidget>())
    {
    }

    void SetCaption(const std::string& caption) override
    {
        if (auto* panel = static_cast<TPanelWidget*>(FWidget.data())) {
            // Caption is a plain member Qt knows nothing about, so the repaint must be asked for.
            panel->Caption = vcl::detail::ToQString(caption);
            panel->update();
        }
    }
};

// ---- Check boxes ------------------------------------------------------------

// A check box whose whole area, text included, takes clicks.
class TCheckBoxWidget : public QCheckBox {
public:
    TCheckBoxWidget() { resize(CheckBoxWidth, CheckBoxHeight); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class TQtCheckBoxPeer : public TWidgetPeer<TCheckBoxPeer> {
public:
    explicit TQtCheckBoxPeer(std::function<void()> toggled)
        : TWidgetPeer(NewWidget<TCheckBoxWidget>())
    {
        // Qt emits toggled on each change of state, so SetChecked calls back too when it changes
        // the value, but not when the box already has it. Detach does not cut this connection; it
        // lasts as long as the widget, and what the callback refers to must last as long.
        QObject::connect(Box(), &QCheckBox::toggled, [toggled = std::move(toggled)] { toggled(); });
    }

    void SetCaption(const std::string& caption) override
    {
        if (QCheckBox* box = Box())
            box->setText(vcl::detail::ToQString(caption));
    }

    bool Checked() const override { return Box() && Box()->isChecked(); }

    void SetChecked(bool value) override
    {
        if (QCheckBox* box = Box())
            box->setChecked(value);
    }

private:
    QCheckBox* Box() const { return static_cast<QCheckBox*>(FWidget.data()); }
};

// ---- Forms ------------------------------------------------------------------

// Fonts are measured on the form's widget; painting on a form goes through
// its controls, so the surface itself paints nothing.
struct TFormSurface : TCanvasSurface {
    explicit TFormSurface(QWidget* widget)
        : Widget(widget)
    {
    }
    QPainter* BeginPaint() override { return nullptr; }
    void EndPaint(QPainter&) override { }
    QSize Size() const override { return Widget ? Widget->size() : QSize(); }
    QImage Grab(const QRect& rect) const override { return Widget ? Widget->grab(rect).toImage() : QImage(); }
    // The text cache matches its fonts by this device. Once the widget is gone it is null, and
    // fonts are then measured without a device.
    QPaintDevice* Device() override { return Widget.data(); }

    QPointer<QWidget> Widget;
};

class TQtFormPeer : public TWidgetPeer<TFormPeer> {
public:
    TQtFormPeer()
        : TWidgetPeer(NewWidget<QWidget>(nullptr, Qt::Window))
    {
        FWidget->setAutoFillBackground(true);
    }

    void SetCaption(const std::string& caption) override
    {
        if (FWidget)
            FWidget->setWindowTitle(vcl::detail::ToQString(caption));
    }

    // The flags are built anew each time, so nothing of an earlier style remains. For example,
    // bsToolWindow with fsStayOnTop gives a tool window that stays on top, and a later bsNone with
    // another form style leaves only the frameless flag on a window.
    void SetWindowStyle(TFormBorderStyle border, TFormStyle style) override
    {
        if (!FWidget)
            return;
        Qt::WindowFlags flags = Qt::Window;
        if (border == TFormBorderStyle::bsNone)
            flags |= Qt::FramelessWindowHint;
        else if (border == TFormBorderStyle::bsToolWindow || border == TFormBorderStyle::bsSizeToolWin)
            flags |= Qt::Tool;
        if (style == TFormStyle::fsStayOnTop)
            flags |= Qt::WindowStaysOnTopHint;
        // Read before setWindowFlags, which hides the window; without showing it again a visible
        // form would vanish on a change of style.
        const bool visible = FWidget->isVisible();
        FWidget->setWindowFlags(flags);
        if (visible)
            FWidget->show();
    }

    void SetColor(TColor color) override
    {
        if (!FWidget)
            return;
        // Works on a copy of the current palette and changes one role, so the text colour set by
        // SetFont survives.
        QPalette palette = FWidget->palette();
        palette.setColor(QPalette::Window, vcl::detail::ToQColor(color));
        FWidget->setPalette(palette);
    }

    void SetFont(const TFont& font) override
    {
        if (!FWidget)
            return;
        FWidget->setFont(vcl::detail::ToQFont(font));
        QPalette palette = FWidget->palette();
        // A QFont carries no colour, so the font's colour goes into the palette separately.
        palette.setColor(QPalette::WindowText, vcl::detail::ToQColor(font.GetColor()));
        FWidget->setPalette(palette);
    }

    std::unique_ptr<TCanvas> NewCanvas() override
    {
        return std::make_unique<TCanvas>(std::make_unique<TFormSurface>(FWidget));
    }

    void Show() override
    {
        if (!FWidget)
            return;
        FWidget->show();
        // The offscreen platform has no stacking and says so on every raise.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            FWidget->raise();
        // Comes after show, because Qt activates only visible windows.
        FWidget->activateWindow();
    }

    void Hide() override
    {
        if (FWidget)
            FWidget->hide();
    }

    void ShowMinimized() override
    {
        if (FWidget)
            FWidget->showMinimized();
    }

    bool Showing() const override { return FWidget && FWidget->isVisible(); }
    bool Active() const override { return FWidget && FWidget->isActiveWindow(); }

    // The action is queued on the application object and runs from the event loop, after the
    // current handler has returned. The lambda's own guarded copy of the pointer drops the action
    // if the widget has been deleted by then, as it is when the peer is destroyed.
    void Post(std::function<void()> action) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = FWidget, action = std::move(action)] {
                if (alive)
                    action();
            },
            Qt::QueuedConnection);
    }
};

}

std::unique_ptr<TControlPeer> NewPanelPeer()
{
    return std::make_unique<TPanelPeer>();
}

std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(std::function<void()> toggled)
{
    return std::make_unique<TQtCheckBoxPeer>(std::move(toggled));
}

std::unique_ptr<TFormPeer> NewFormPeer()
{
    return std::make_unique<TQtFormPeer>();
}

// Looks at this widget alone, not at its parents, so a widget that was not attached itself gives
// nullptr even inside an attached one.
TWinControl* ControlOfWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QVariant value = widget->property(ControlProperty);
    return value.isValid() ? reinterpret_cast<TWinControl*>(value.value<quintptr>()) : nullptr;
}

}
