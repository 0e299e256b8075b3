#pragma once

// Private to the window classes: what a control, a form and a menu ask of
// the widget set, which owns the Qt widgets, actions and menus behind them
// (see platform/WidgetSet.h). Each control owns its peer and each peer its
// widget, unless Qt has freed the widget with its parent; a peer whose
// widget is gone does nothing and reports an empty, hidden widget.

#include "platform/ControlTypes.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

namespace vcl::forms {

class TWinControl;

namespace detail {

// A widget's place in its parent and its size.
struct TBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TControlPeer {
    virtual ~TControlPeer() = default;

    // Makes the control known by its widget and hands the widget's events
    // to `handler` before the widget sees them; Detach undoes both.
    virtual void Attach(TWinControl& control, std::function<bool(QEvent&)> handler) = 0;
    virtual void Detach() = 0;
    // nullptr once Qt has freed the widget.
    virtual QWidget* Widget() const = 0;

    virtual TBounds Bounds() const = 0;
    virtual void SetBounds(const TBounds& bounds) = 0;
    // The area aligned children share, inside the frame.
    virtual TBounds ClientArea() const = 0;
    // A child of `parent`'s widget, shown or not; nullptr hides the widget
    // and takes it out of any parent.
    virtual void SetParent(const TControlPeer* parent, bool visible) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
    // Tab goes from this widget to `next`'s.
    virtual void SetTabOrderBefore(const TControlPeer& next) = 0;
};

struct TCheckBoxPeer : TControlPeer {
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool value) = 0;
};

struct TFormPeer : TControlPeer {
    virtual void SetWindowStyle(TFormBorderStyle border, TFormStyle style) = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // A canvas that measures on the form's widget.
    virtual std::unique_ptr<TCanvas> NewCanvas() = 0;
    // Shows the window in front and activates it.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ShowMinimized() = 0;
    virtual bool Showing() const = 0;
    virtual bool Active() const = 0;
    // Runs `action` once the event being handled is finished, unless the
    // widget is gone by then.
    virtual void Post(std::function<void()> action) = 0;
};

struct TMenuItemPeer {
    virtual ~TMenuItemPeer() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual void SetVisible(bool value) = 0;
};

// One entry of a menu being opened: a line, a sub-menu (with Items) or an
// item of its own.
struct TMenuEntry {
    bool Line = false;
    std::string Caption;
    bool Enabled = true;
    TMenuItemPeer* Item = nullptr;
    std::vector<TMenuEntry> Items;
};

struct TMenuPeer {
    virtual ~TMenuPeer() = default;
    // Opens a new menu of `entries` at the screen point and returns at
    // once; `owner`'s window, when there is one, gets the activation back
    // as the menu closes.
    virtual void Popup(const std::vector<TMenuEntry>& entries, TPoint at, const TControlPeer* owner) = 0;
    virtual void Dismiss() = 0;
    virtual bool IsOpen() const = 0;
};

// The widget set's windows, and what it reads from Qt's events, screen and
// cursor.
struct TFormsBackend {
    virtual ~TFormsBackend() = default;

    virtual std::unique_ptr<TControlPeer> NewPanel() = 0;
    // `toggled` runs whenever the checked state changes.
    virtual std::unique_ptr<TCheckBoxPeer> NewCheckBox(std::function<void()> toggled) = 0;
    virtual std::unique_ptr<TFormPeer> NewForm() = 0;
    // `triggered` runs when the item is chosen in an open menu.
    virtual std::unique_ptr<TMenuItemPeer> NewMenuItem(std::function<void()> triggered) = 0;
    virtual std::unique_ptr<TMenuPeer> NewMenu() = 0;

    // The control of a widget made by a peer, or nullptr.
    virtual TWinControl* ControlOf(const QWidget* widget) const = 0;
    // The control of the widget with the keyboard focus, or nullptr.
    virtual TWinControl* FocusedControl() const = 0;
    // True while a pop-up (an open menu) holds the activation.
    virtual bool TakenByPopup() const = 0;

    // True for the release of the right mouse button; `at` is where, on
    // the screen.
    virtual bool IsRightButtonRelease(const QEvent& event, TPoint& at) const = 0;
    // True for a context-menu event that is not the mouse's (the menu
    // key); `at` is where, on the screen.
    virtual bool IsKeyContextMenu(const QEvent& event, TPoint& at) const = 0;
    // A key press or release event as what it is.
    virtual const QKeyEvent& AsKeyEvent(const QEvent& event) const = 0;
    // The Qt key and keyboard modifiers of a key event.
    virtual void ReadKey(const QKeyEvent& event, int& key, uint32_t& modifiers) const = 0;

    virtual TPoint ScreenSize() const = 0;
    virtual TPoint CursorPos() const = 0;
    virtual uintptr_t WindowFromPoint(TPoint point) const = 0;
    virtual int32_t GetWindowRect(uintptr_t window, TRect& rect) const = 0;
};

void SetFormsBackend(TFormsBackend* backend);
// Loads the widget set on first need; EWidgetSetError when it cannot.
TFormsBackend& FormsBackend();

}

}
