#include "WinControl.h"

#include "Forms.h"
#include "Menus.h"
#include "WidgetHook.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vcl::forms {

namespace {

constexpr const char* ControlProperty = "vcl.control";

}

namespace detail {

bool TWidgetHook::eventFilter(QObject* watched, QEvent* event)
{
    return RunReported([&] { return FHandler(*event); });
}

bool RunReported(const std::function<bool()>& action)
{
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

struct TWinControl::TWidgetLink {
    QPointer<QWidget> Widget;
    std::unique_ptr<detail::TWidgetHook> Hook;
};

const TClassInfo& TWinControl::StaticClass()
{
    using T = TWinControl;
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

TWinControl::TWinControl(std::unique_ptr<QWidget> widget)
    : FLink(std::make_unique<TWidgetLink>())
{
    FLink->Widget = widget.release();
    FLink->Widget->setProperty(ControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    FLink->Hook = std::make_unique<detail::TWidgetHook>([this](QEvent& event) { return HandleWidgetEvent(event); });
    FLink->Widget->installEventFilter(FLink->Hook.get());
}

TWinControl::~TWinControl()
{
    QWidget* widget = FLink->Widget;
    if (widget) {
        widget->removeEventFilter(FLink->Hook.get());
        widget->setProperty(ControlProperty, QVariant());
    }
    if (FParent) {
        if (TForm* form = FParent->GetParentForm())
            form->ControlRemoved(*this);
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (TWinControl* child : FControls)
        child->FParent = nullptr;
    if (FPopupMenu)
        FPopupMenu->ForgetControl(*this);
    delete widget;
}

QWidget* TWinControl::Handle() const
{
    return FLink->Widget;
}

TWinControl* TWinControl::FromHandle(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QVariant value = widget->property(ControlProperty);
    return value.isValid() ? reinterpret_cast<TWinControl*>(value.value<quintptr>()) : nullptr;
}

int32_t TWinControl::GetLeft() const
{
    return Handle() ? Handle()->geometry().x() : 0;
}

int32_t TWinControl::GetTop() const
{
    return Handle() ? Handle()->geometry().y() : 0;
}

int32_t TWinControl::GetWidth() const
{
    return Handle() ? Handle()->geometry().width() : 0;
}

int32_t TWinControl::GetHeight() const
{
    return Handle() ? Handle()->geometry().height() : 0;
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
    if (QWidget* widget = Handle())
        widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

TRect TWinControl::GetBoundsRect() const
{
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
    if (FParent)
        FParent->AlignControls();
}

void TWinControl::AlignControls()
{
    QWidget* widget = Handle();
    if (!widget)
        return;
    const auto* frame = qobject_cast<const QFrame*>(widget);
    QRect area = frame ? frame->contentsRect() : widget->rect();
    for (TWinControl* child : FControls) {
        QWidget* childWidget = child->Handle();
        if (!childWidget || child->FAlign == TAlign::alNone)
            continue;
        QRect place = area;
        switch (child->FAlign) {
        case TAlign::alTop:
            place.setHeight(childWidget->height());
            area.setTop(place.bottom() + 1);
            break;
        case TAlign::alBottom:
            place.setTop(area.bottom() + 1 - childWidget->height());
            area.setBottom(place.top() - 1);
            break;
        case TAlign::alLeft:
            place.setWidth(childWidget->width());
            area.setLeft(place.right() + 1);
            break;
        case TAlign::alRight:
            place.setLeft(area.right() + 1 - childWidget->width());
            area.setRight(place.left() - 1);
            break;
        default:
            break;
        }
        childWidget->setGeometry(place);
    }
}

void TWinControl::SetTabOrder(int32_t value)
{
    FTabOrder = std::max(value, 0);
    if (FParent)
        FParent->ChainTabOrder();
}

// Tab goes through the children in the order of their TabOrder, equal ones
// in the order they were parented.
void TWinControl::ChainTabOrder()
{
    std::vector<TWinControl*> order = FControls;
    std::stable_sort(
        order.begin(), order.end(), [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i - 1]->Handle() && order[i]->Handle())
            QWidget::setTabOrder(order[i - 1]->Handle(), order[i]->Handle());
    }
}

void TWinControl::SetVisible(bool value)
{
    FVisible = value;
    if (FParent && Handle())
        Handle()->setVisible(value);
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
    for (const TWinControl* up = parent; up; up = up->FParent) {
        if (up == this)
            throw EComponentError("A control cannot be its own parent");
    }
    if (parent && Is<TForm>())
        throw EComponentError("A form cannot be placed in another control");
    if (FParent) {
        if (TForm* form = FParent->GetParentForm())
            form->ControlRemoved(*this);
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = parent;
    QWidget* widget = Handle();
    if (!widget)
        return;
    if (!parent) {
        widget->hide();
        widget->setParent(nullptr);
        return;
    }
    widget->setParent(parent->Handle());
    widget->setVisible(FVisible);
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
    TWinControl* control = this;
    while (control->FParent)
        control = control->FParent;
    return control->Is<TForm>() ? static_cast<TForm*>(control) : nullptr;
}

void TWinControl::SetFocus()
{
    if (QWidget* widget = Handle())
        widget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    return Handle() && Handle()->hasFocus();
}

void TWinControl::OpenPopupMenu(const QPoint& at)
{
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(at.x(), at.y());
}

void TWinControl::SetParentComponent(TComponent* parent)
{
    if (auto* control = dynamic_cast<TWinControl*>(parent))
        SetParent(control);
}

bool TWinControl::HandleWidgetEvent(QEvent& event)
{
    switch (event.type()) {
    case QEvent::Resize:
        AlignControls();
        return false;
    // The menu opens when the right button comes up, wherever the platform
    // would send its context-menu event; that event is then swallowed, so
    // the menu opens once. The menu key still opens it.
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<QMouseEvent&>(event);
        if (mouse.button() != Qt::RightButton || !FPopupMenu || !FPopupMenu->GetAutoPopup())
            return false;
        OpenPopupMenu(mouse.globalPosition().toPoint());
        return true;
    }
    case QEvent::ContextMenu: {
        if (!FPopupMenu || !FPopupMenu->GetAutoPopup())
            return false;
        const auto& menuEvent = static_cast<QContextMenuEvent&>(event);
        if (menuEvent.reason() != QContextMenuEvent::Mouse)
            OpenPopupMenu(menuEvent.globalPos());
        return true;
    }
    case QEvent::KeyPress:
        if (TForm* form = GetParentForm())
            return form->HandleShortCut(*this, static_cast<QKeyEvent&>(event));
        return false;
    default:
        return false;
    }
}

}
