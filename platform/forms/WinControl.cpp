/*
 * Keeps the tree of controls in step with the widgets behind them. Position, size and focus are
 * read from and written to the peer, while parent, children, caption, tab order, alignment and
 * visibility are kept here and pushed to it. Widget events come in through the hook, run under
 * RunReported and reach HandleWidgetEvent, which realigns children, opens the context menu or
 * offers keys to the form. Parent and child hold plain pointers to each other, so SetParent and
 * the destructor must update both sides.
 */
#include "WinControl.h"

#include "Forms.h"
#include "Menus.h"
#include "WidgetHook.h"
#include "WidgetPeers.h"
#include "platform/WidgetSet.h"

#include <QEvent>

#include <algorithm>

namespace vcl::forms {

namespace detail {

namespace {

// Set through SetFormsBackend and not owned here; FormsBackend passes it to WidgetSetPart on every
// call.
TFormsBackend* GFormsBackend = nullptr;

}

void SetFormsBackend(TFormsBackend* backend)
{
    GFormsBackend = backend;
}

TFormsBackend& FormsBackend()
{
    return WidgetSetPart(GFormsBackend, "forms");
}

bool TWidgetHook::eventFilter(QObject* watched, QEvent* event)
{
    // A true result makes Qt stop the event before the widget sees it, which is also what happens
    // after an exception.
    return RunReported([&] { return FHandler(*event); });
}

bool RunReported(const std::function<bool()>& action)
{
    // The second handler catches thrown objects that do not derive from std::exception and gives
    // the application an Exception in their place, so both kinds are reported the same way.
    try {
        return action();
    } catch (const std::exception& e) {
        Application().HandleException(e);
    } catch (...) {
        Application().HandleException(Exception("Unknown exception"));
    }
    return true;
}

}

const TClassInfo& TWinControl::StaticClass()
{
    using T = TWinControl;
    // Built once, on the first call. The PopupMenu setter receives a plain TObject; one that is
    // not a TPopupMenu becomes nullptr in the cast and so clears the menu.
    static const auto info
        = TClassBuilder<T>("TWinControl", &TComponent::StaticClass())
              .Accessors("Left", TypeInfo_Integer(), &T::GetLeft, &T::SetLeft)
              .Accessors("Top", TypeInfo_Integer(), &T::GetTop, &T::SetTop)
              .Accessors("Width", TypeInfo_Integer(), &T::GetWidth, &T::SetWidth)
              .Accessors("Height", TypeInfo_Integer(), &T::GetHeight, &T::SetHeight)
              .Accessors("Align", TypeInfo_TAlign(), &T::GetAlign, &T::SetAlign)
              .Accessors("TabOrder", TypeInfo_Integer(), &T::GetTabOrder, &T::SetTabOrder)
              .Accessors("Caption", TypeInfo_String(), &T::GetCaption, &T::SetCaption)
              .Property<TObject*>(
                  "PopupMenu", TPopupMenu::StaticClass().ClassTypeInfo(),
                  [](const T& control) -> TObject* { return control.GetPopupMenu(); },
                  [](T& control, TObject* menu) { control.SetPopupMenu(dynamic_cast<TPopupMenu*>(menu)); })
              .Build();
    return *info;
}

TWinControl::TWinControl(std::unique_ptr<detail::TControlPeer> peer)
    : FPeer(std::move(peer))
{
    // The peer must not be null. The handler holds this control's address, so it may not outlive
    // the control; the destructor detaches it.
    FPeer->Attach(*this, [this](QEvent& event) { return HandleWidgetEvent(event); });
}

TWinControl::~TWinControl()
{
    // Detaching comes first, so that no widget event reaches a control that is partly destroyed.
    FPeer->Detach();
    if (FParent) {
        if (TForm* form = FParent->GetParentForm())
            form->ControlRemoved(*this);
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children are not deleted with their parent. Clearing their link keeps their own destructors
    // from reaching into this control's list later.
    for (TWinControl* child : FControls)
        child->FParent = nullptr;
    if (FPopupMenu)
        FPopupMenu->ForgetControl(*this);
    // The peer frees the widget, and Qt with it the widgets of children
    // still on it.
    FPeer.reset();
}

QWidget* TWinControl::Handle() const
{
    return FPeer->Widget();
}

TWinControl* TWinControl::FromHandle(const QWidget* widget)
{
    // A widget of this library exists only once the widget set is loaded.
    if (!widget || !WidgetSetLoaded())
        return nullptr;
    return detail::FormsBackend().ControlOf(widget);
}

int32_t TWinControl::GetLeft() const
{
    return FPeer->Bounds().Left;
}

int32_t TWinControl::GetTop() const
{
    return FPeer->Bounds().Top;
}

int32_t TWinControl::GetWidth() const
{
    return FPeer->Bounds().Width;
}

int32_t TWinControl::GetHeight() const
{
    return FPeer->Bounds().Height;
}

void TWinControl::SetLeft(int32_t value)
{
    SetBounds(value, GetTop(), GetWidth(), GetHeight());
}

void TWinControl::SetTop(int32_t value)
{
    SetBounds(GetLeft(), value, GetWidth(), GetHeight());
}

void TWinControl::SetWidth(int32_t value)
{
    SetBounds(GetLeft(), GetTop(), value, GetHeight());
}

void TWinControl::SetHeight(int32_t value)
{
    SetBounds(GetLeft(), GetTop(), GetWidth(), value);
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Children are not realigned from here; that follows from the widget's Resize event. The
    // single-value setters come through here too, so a width of -5 is stored as 0.
    FPeer->SetBounds({ left, top, std::max(width, 0), std::max(height, 0) });
}

TRect TWinControl::GetBoundsRect() const
{
    // The sums are made in 64 bits, since overflow of signed 32-bit addition is undefined. Left 10
    // and width 90 give a right edge of 100.
    const int64_t left = GetLeft();
    const int64_t top = GetTop();
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + GetWidth()),
        static_cast<int32_t>(top + GetHeight()));
}

int32_t TWinControl::GetClientWidth() const
{
    return GetWidth();
}

void TWinControl::SetClientWidth(int32_t value)
{
    SetWidth(value);
}

int32_t TWinControl::GetClientHeight() const
{
    return GetHeight();
}

void TWinControl::SetClientHeight(int32_t value)
{
    SetHeight(value);
}

void TWinControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    // The parent places all its aligned children again, as one child's side changes the room left
    // for those after it. Without a parent the value waits until SetParent aligns.
    if (FParent)
        FParent->AlignControls();
}

void TWinControl::AlignControls()
{
    if (!Handle())
        return;
    // What is left of the client area as the children take their sides.
    detail::TBounds area = FPeer->ClientArea();
    // Children take their sides in the order they were parented, each from what the earlier ones
    // left. In an area of 200 x 100 at 0,0, a top child 30 high gets 200 x 30 and leaves 200 x 70
    // from Top 30; a left child 50 wide then gets 50 x 70 and leaves 150 x 70 at 50,30.
    for (TWinControl* child : FControls) {
        if (!child->Handle() || child->FAlign == TAlign::alNone)
            continue;
        // Starting from the whole remaining area means each case sets only what differs; the child
        // keeps its own thickness and is stretched along the side.
        detail::TBounds place = area;
        const detail::TBounds own = child->FPeer->Bounds();
        switch (child->FAlign) {
        case TAlign::alTop:
            place.Height = own.Height;
            area.Top += own.Height;
            area.Height -= own.Height;
            break;
        case TAlign::alBottom:
            // With the area at Top 30 and Height 70, a child 20 high goes to Top 80, and the area
            // shrinks to Height 50 with its Top unchanged.
            place.Top = area.Top + area.Height - own.Height;
            place.Height = own.Height;
            area.Height -= own.Height;
            break;
        case TAlign::alLeft:
            place.Width = own.Width;
            area.Left += own.Width;
            area.Width -= own.Width;
            break;
        case TAlign::alRight:
            place.Left = area.Left + area.Width - own.Width;
            place.Width = own.Width;
            area.Width -= own.Width;
            break;
        // Other alignments fill the remaining area and take nothing from it.
        default:
            break;
        }
        child->FPeer->SetBounds(place);
    }
}

void TWinControl::SetTabOrder(int32_t value)
{
    // Siblings are not renumbered, so several children can share a number.
    FTabOrder = std::max(value, 0);
    if (FParent)
        FParent->ChainTabOrder();
}

// Tab goes through the children in the order of their TabOrder, equal ones
// in the order they were parented.
void TWinControl::ChainTabOrder()
{
    // A copy is sorted because FControls must stay in parenting order, which AlignControls and the
    // index of Controls rely on.
    std::vector<TWinControl*> order = FControls;
    std::stable_sort(
        order.begin(), order.end(), [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
    // The chain is made of neighbouring pairs: orders 2, 0, 1 link the second child to the third
    // and the third to the first.
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i - 1]->Handle() && order[i]->Handle())
            order[i - 1]->FPeer->SetTabOrderBefore(*order[i]->FPeer);
    }
}

void TWinControl::SetVisible(bool value)
{
    FVisible = value;
    // Without a parent the value is only remembered; SetParent hands it to the peer later.
    if (FParent)
        FPeer->SetVisible(value);
}

void TWinControl::SetCaption(const std::string& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    CaptionChanged();
}

void TWinControl::SetPopupMenu(TPopupMenu* menu)
{
    if (menu == FPopupMenu)
        return;
    // The control leaves the old menu before it joins the new one, so that only the current menu
    // keeps a pointer to it.
    if (FPopupMenu)
        FPopupMenu->ForgetControl(*this);
    FPopupMenu = menu;
    if (FPopupMenu)
        FPopupMenu->FControls.push_back(this);
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    // Climbing from the new parent finds this control both as the parent itself and as an ancestor
    // of it. A loop in the tree would keep GetParentForm from ending. Both checks come before any
    // change, so a refused call leaves the control where it was.
    for (const TWinControl* up = parent; up; up = up->FParent) {
        if (up == this)
            throw EComponentError("A control cannot be its own parent");
    }
    if (parent && Is<TForm>())
        throw EComponentError("A form cannot be placed in another control");
    if (FParent) {
        // The form is found by climbing through FParent, so it must be told before that link
        // changes.
        if (TForm* form = FParent->GetParentForm())
            form->ControlRemoved(*this);
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = parent;
    if (!Handle())
        return;
    if (!parent) {
        // The widget is hidden but FVisible stays, so the next parent shows the control again if
        // it was visible.
        FPeer->SetParent(nullptr, false);
        return;
    }
    FPeer->SetParent(parent->FPeer.get(), FVisible);
    // Counted before the control is added, so it gets the last place: 2 when two children are
    // there already. This replaces a TabOrder set earlier.
    FTabOrder = parent->ControlCount();
    parent->FControls.push_back(this);
    parent->AlignControls();
    parent->ChainTabOrder();
}

TWinControl* TWinControl::Controls(int32_t index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FControls[static_cast<size_t>(index)];
}

TForm* TWinControl::GetParentForm()
{
    // The topmost control decides: a panel that is on no form gives nullptr, and a form, which has
    // no parent, gives itself.
    TWinControl* control = this;
    while (control->FParent)
        control = control->FParent;
    return control->Is<TForm>() ? static_cast<TForm*>(control) : nullptr;
}

void TWinControl::SetFocus()
{
    FPeer->SetFocus();
}

bool TWinControl::Focused() const
{
    return FPeer->Focused();
}

void TWinControl::OpenPopupMenu(TPoint at)
{
    // FPopupMenu must be set, which HandleWidgetEvent checks first. The component is set before
    // the menu opens, so that it is known while the menu is up.
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(at.X, at.Y);
}

void TWinControl::SetParentComponent(TComponent* parent)
{
    // Any parent that is not a windowed control, nullptr included, is ignored and leaves the
    // present parent in place.
    if (auto* control = dynamic_cast<TWinControl*>(parent))
        SetParent(control);
}

bool TWinControl::HandleWidgetEvent(QEvent& event)
{
    switch (event.type()) {
    case QEvent::Resize:
        AlignControls();
        // The widget still has to handle its own resize.
        return false;
    // The menu opens when the right button comes up, wherever the platform
    // would send its context-menu event; that event is then swallowed, so
    // the menu opens once. The menu key still opens it.
    case QEvent::MouseButtonRelease: {
        TPoint at;
        // The menu is tested first, so a control without one leaves the release to its widget;
        // IsRightButtonRelease fills in the screen point.
        if (!FPopupMenu || !FPopupMenu->GetAutoPopup() || !detail::FormsBackend().IsRightButtonRelease(event, at))
            return false;
        OpenPopupMenu(at);
        return true;
    }
    case QEvent::ContextMenu: {
        if (!FPopupMenu || !FPopupMenu->GetAutoPopup())
            return false;
        TPoint at;
        if (detail::FormsBackend().IsKeyContextMenu(event, at))
            OpenPopupMenu(at);
        return true;
    }
    case QEvent::KeyPress:
        // The form gets the key before the widget does, and its answer decides whether the widget
        // sees it; off a form the key goes straight on.
        if (TForm* form = GetParentForm())
            return form->HandleShortCut(*this, detail::FormsBackend().AsKeyEvent(event));
        return false;
    default:
        return false;
    }
}

}
