#pragma once

// Windowed controls: components that own a Qt widget and publish its
// position, size, caption, alignment in their parent, tab order and
// context menu. The widget itself belongs to the widget set and stays
// behind this header; Handle() is for hosts that draw or drive widgets
// themselves.

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

namespace vcl::forms {

class TForm;
class TPopupMenu;

namespace detail {
struct TControlPeer;
}

class TWinControl : public TComponent {
public:
    VCL_CLASS(TWinControl)
    ~TWinControl() override;

    int32_t GetLeft() const;
    void SetLeft(int32_t value);
    int32_t GetTop() const;
    void SetTop(int32_t value);
    int32_t GetWidth() const;
    void SetWidth(int32_t value);
    int32_t GetHeight() const;
    void SetHeight(int32_t value);
    // One move and resize; sizes below 0 are taken as 0.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    TRect GetBoundsRect() const;
    // The area inside the frame; the same as the size for frameless controls.
    int32_t GetClientWidth() const;
    void SetClientWidth(int32_t value);
    int32_t GetClientHeight() const;
    void SetClientHeight(int32_t value);

    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign value);
    // The control's place in its parent's tab chain, from 0.
    int32_t GetTabOrder() const { return FTabOrder; }
    void SetTabOrder(int32_t value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& value);
    // Opened by a right click on the control; not owned.
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    TWinControl* GetParent() const { return FParent; }
    // The control becomes the parent's last child; nullptr takes it out.
    void SetParent(TWinControl* parent);
    int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
    // EListError for an index outside 0 .. ControlCount - 1.
    TWinControl* Controls(int32_t index) const;
    // The form the control is on (a form is its own); nullptr when none.
    TForm* GetParentForm();

    void SetFocus();
    bool Focused() const;

    // The widget; nullptr once Qt has freed it.
    QWidget* Handle() const;
    // The control of a widget made by this library, or nullptr.
    static TWinControl* FromHandle(const QWidget* widget);

    // A control nested in another in a form resource takes it as parent.
    void SetParentComponent(TComponent* parent) override;

protected:
    // The control takes the peer, and with it the widget, over.
    explicit TWinControl(std::unique_ptr<detail::TControlPeer> peer);
    detail::TControlPeer& Peer() const { return *FPeer; }

    // Every event of the widget, before the widget handles it; true when
    // the control has handled it. Exceptions raised here are reported by
    // the application and the event counts as handled.
    virtual bool HandleWidgetEvent(QEvent& event);
    virtual void CaptionChanged() { }
    // Places the children that are aligned in the client area.
    void AlignControls();

private:
    void ChainTabOrder();
    void OpenPopupMenu(TPoint at);

    std::unique_ptr<detail::TControlPeer> FPeer;
    TWinControl* FParent = nullptr;
    std::vector<TWinControl*> FControls;
    TPopupMenu* FPopupMenu = nullptr;
    TAlign FAlign = TAlign::alNone;
    int32_t FTabOrder = 0;
    bool FVisible = true;
    std::string FCaption;

    friend class TPopupMenu;
};

}
