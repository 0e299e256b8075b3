// The widget set's part of the window classes: their peers, menus and
// actions, and what the class library reads from Qt's events, the screen
// and the cursor.

#include "ControlPeers.h"

#include "platform/forms/WidgetHook.h"
#include "platform/GuiStart.h"
#include "platform/ui/QtBridge.h"
#include "platform/WidgetSet.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vcl::forms::detail {

namespace {

class TQtMenuItemPeer : public TMenuItemPeer {
public:
    explicit TQtMenuItemPeer(std::function<void()> triggered)
    {
        // The lambda drops the checked flag that the signal carries, which the callback has no use
        // for.
        QObject::connect(&Action, &QAction::triggered, [triggered = std::move(triggered)] { triggered(); });
    }

    void SetText(const std::string& text) override { Action.setText(vcl::detail::ToQString(text)); }
    void SetEnabled(bool value) override { Action.setEnabled(value); }
    void SetVisible(bool value) override { Action.setVisible(value); }

    // Held by value, so it belongs to the item and not to the menus showing it. A destroyed
    // QAction takes itself out of those menus.
    QAction Action;
};

class TQtMenuPeer : public TMenuPeer {
public:
    // Builds a fresh QMenu from the entries on each call; assigning it destroys the previous one.
    // QMenu::popup returns at once, so the menu has to live on in FMenu after this method ends.
    // The point is in screen coordinates, and the owner may be null.
    void Popup(const std::vector<TMenuEntry>& entries, TPoint at, const TControlPeer* owner) override
    {
        FMenu = NewWidget<QMenu>();
        Fill(*FMenu, entries);
        // Guarded, since the window may be deleted while the menu is open. When the menu hides,
        // the window is activated again only if it still exists and is visible.
        QPointer<QWidget> window = owner && owner->Widget() ? owner->Widget()->window() : nullptr;
        QObject::connect(FMenu.get(), &QMenu::aboutToHide, [window] {
            if (window && window->isVisible())
                window->activateWindow();
        });
        FMenu->popup(QPoint(at.X, at.Y));
    }

    void Dismiss() override
    {
        if (FMenu)
            FMenu->close();
    }

    bool IsOpen() const override { return FMenu && FMenu->isVisible(); }

private:
    // Line is tested first and wins over the other fields; an entry without an Item becomes a
    // submenu, filled by recursion; the rest add their item's own action. An item, a line and an
    // entry "Zoom" with two items thus give an action, a separator and a submenu of two actions.
    static void Fill(QMenu& menu, const std::vector<TMenuEntry>& entries)
    {
        for (const TMenuEntry& entry : entries) {
            if (entry.Line) {
                menu.addSeparator();
            } else if (!entry.Item) {
                QMenu* sub = menu.addMenu(vcl::detail::ToQString(entry.Caption));
                sub->setEnabled(entry.Enabled);
                Fill(*sub, entry.Items);
            } else {
                // The cast holds because NewMenuItem makes peers of this type alone. addAction
                // does not take ownership.
                menu.addAction(&static_cast<TQtMenuItemPeer*>(entry.Item)->Action);
            }
        }
    }

    std::unique_ptr<QMenu> FMenu;
};

class TQtFormsBackend : public TFormsBackend {
public:
    std::unique_ptr<TControlPeer> NewPanel() override { return NewPanelPeer(); }
    std::unique_ptr<TCheckBoxPeer> NewCheckBox(std::function<void()> toggled) override
    {
        return NewCheckBoxPeer(std::move(toggled));
    }
    std::unique_ptr<TFormPeer> NewForm() override { return NewFormPeer(); }
    std::unique_ptr<TMenuItemPeer> NewMenuItem(std::function<void()> triggered) override
    {
        RequireGuiApplication();
        return std::make_unique<TQtMenuItemPeer>(std::move(triggered));
    }
    std::unique_ptr<TMenuPeer> NewMenu() override { return std::make_unique<TQtMenuPeer>(); }

    TWinControl* ControlOf(const QWidget* widget) const override { return ControlOfWidget(widget); }

    TWinControl* FocusedControl() const override { return ControlOfWidget(QApplication::focusWidget()); }

    // Asks Qt for an open popup first, then also accepts an active window that is itself of the
    // popup type.
    bool TakenByPopup() const override
    {
        const QWidget* active = QApplication::activeWindow();
        return QApplication::activePopupWidget() || (active && active->windowType() == Qt::Popup);
    }

    // The event type is checked before the cast, which would be invalid for another event. The
    // position is rounded to whole pixels, so 10.6 becomes 11, and `at` is left alone when the
    // answer is false.
    bool IsRightButtonRelease(const QEvent& event, TPoint& at) const override
    {
        if (event.type() != QEvent::MouseButtonRelease)
            return false;
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (mouse.button() != Qt::RightButton)
            return false;
        const QPoint global = mouse.globalPosition().toPoint();
        at = { global.x(), global.y() };
        return true;
    }

    bool IsKeyContextMenu(const QEvent& event, TPoint& at) const override
    {
        if (event.type() != QEvent::ContextMenu)
            return false;
        const auto& menuEvent = static_cast<const QContextMenuEvent&>(event);
        // Requests caused by the mouse are refused here; the right button is recognised by its
        // release in IsRightButtonRelease.
        if (menuEvent.reason() == QContextMenuEvent::Mouse)
            return false;
        at = { menuEvent.globalPos().x(), menuEvent.globalPos().y() };
        return true;
    }

    // Does not check the type: the caller must already know that this is a key event.
    const QKeyEvent& AsKeyEvent(const QEvent& event) const override { return static_cast<const QKeyEvent&>(event); }

    // Both values keep Qt's numbering: Shift+A gives key 0x41 and modifiers 0x02000000.
    void ReadKey(const QKeyEvent& event, int& key, uint32_t& modifiers) const override
    {
        key = event.key();
        modifiers = static_cast<uint32_t>(event.modifiers().toInt());
    }

    TPoint ScreenSize() const override
    {
        RequireGuiApplication();
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The full size of the primary screen, including areas that task bars take up.
        return screen ? TPoint { screen->geometry().width(), screen->geometry().height() } : TPoint {};
    }

    TPoint CursorPos() const override
    {
        RequireGuiApplication();
        const QPoint at = QCursor::pos();
        return { at.x(), at.y() };
    }

    // The handle is the widget's address, not a native window handle, and 0 means that no widget
    // was found. GetWindowRect takes the same kind of handle.
    uintptr_t WindowFromPoint(TPoint point) const override
    {
        const QPoint at(point.X, point.Y);
        if (QWidget* found = QApplication::widgetAt(at))
            return reinterpret_cast<uintptr_t>(found);
        // Some platforms cannot tell which window is at a screen point (the
        // offscreen one): then the active window, else the last shown window
        // that holds the point, and its innermost visible child there.
        QWidget* window = QApplication::activeWindow();
        if (!window || !window->isVisible() || !window->frameGeometry().contains(at)) {
            window = nullptr;
            // The loop runs on after a match, so the last window in Qt's list that holds the point
            // wins.
            for (QWidget* candidate : QApplication::topLevelWidgets()) {
                if (candidate->isVisible() && candidate->frameGeometry().contains(at))
                    window = candidate;
            }
        }
        if (!window)
            return 0;
        // childAt expects the window's own coordinates. It finds nothing on the title bar or on
        // bare form area, and then the window itself is the answer.
        QWidget* child = window->childAt(window->mapFromGlobal(at));
        return reinterpret_cast<uintptr_t>(child ? child : window);
    }

    int32_t GetWindowRect(uintptr_t window, TRect& rect) const override
    {
        // Only a handle of a widget that still exists is looked at.
        for (const QWidget* widget : QApplication::allWidgets()) {
            // The handle is only compared, never followed, so one left over from a deleted widget
            // cannot be dereferenced. Hidden widgets count as not found, and then rect keeps its
            // old value.
            if (reinterpret_cast<uintptr_t>(widget) != window || !widget->isVisible())
                continue;
            // A window is measured with its frame; a child's position is relative to its parent
            // and has to be mapped to the screen.
            const QRect area = widget->isWindow() ? widget->frameGeometry()
                                                  : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            // Right and bottom lie one past the last pixel, whereas QRect::right() is the last
            // pixel: left 10 and width 97 give 107 here, not 106.
            rect = Rect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
            return 1;
        }
        return 0;
    }
};

TQtFormsBackend GBackend;
// Defined after GBackend, so that the object is already constructed whenever the registered
// function hands out its address.
const TWidgetSetRegistration GRegistration { [] { SetFormsBackend(&GBackend); } };

}

}
