#include "Forms.h"

#include "Menus.h"
#include "StdCtrls.h"
#include "WidgetHook.h"
#include "platform/ui/CanvasSurface.h"
#include "platform/formfile/FormReader.h"
#include "platform/ui/QtBridge.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <map>

namespace vcl::forms {

namespace {

std::optional<TPoint> StandInCursor;

std::map<std::string, const std::string*>& FormResources()
{
    static std::map<std::string, const std::string*> resources;
    return resources;
}

std::string UpperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}

// ---- TForm ------------------------------------------------------------------

// Fonts are measured on the form's widget; painting on a form goes through
// its controls, so the surface itself paints nothing.
struct TForm::TFormSurface : TCanvasSurface {
    explicit TFormSurface(TForm& form)
        : Form(form)
    {
    }
    QPainter* BeginPaint() override { return nullptr; }
    void EndPaint(QPainter&) override { }
    QSize Size() const override { return Form.Handle() ? Form.Handle()->size() : QSize(); }
    QImage Grab(const QRect& rect) const override
    {
        return Form.Handle() ? Form.Handle()->grab(rect).toImage() : QImage();
    }
    QPaintDevice* Device() override { return Form.Handle(); }

    TForm& Form;
};

const TClassInfo& TForm::StaticClass()
{
    using T = TForm;
    static const auto info
        = TClassBuilder<T>("TForm", &TWinControl::StaticClass())
              .Property<int32_t>(
                  "ClientWidth", TypeInfo_Integer(), [](const T& form) { return form.GetClientWidth(); },
                  [](T& form, int32_t value) { form.SetClientWidth(value); })
              .Property<int32_t>(
                  "ClientHeight", TypeInfo_Integer(), [](const T& form) { return form.GetClientHeight(); },
                  [](T& form, int32_t value) { form.SetClientHeight(value); })
              .Accessors("BorderStyle", TypeInfo_TFormBorderStyle(), &T::GetBorderStyle, &T::SetBorderStyle)
              .Accessors("FormStyle", TypeInfo_TFormStyle(), &T::GetFormStyle, &T::SetFormStyle)
              .Accessors("KeyPreview", TypeInfo_Boolean(), &T::GetKeyPreview, &T::SetKeyPreview)
              .Accessors("Scaled", TypeInfo_Boolean(), &T::GetScaled, &T::SetScaled)
              .Accessors("Color", TypeInfo_TColor(), &T::GetColor, &T::SetColor)
              .Property<TObject*>(
                  "Font", TFont::StaticClass().ClassTypeInfo(),
                  [](const T& form) -> TObject* { return form.GetFont(); },
                  [](T& form, TObject* font) { AssignFontFrom(*form.FFont, font); })
              .Event("OnClose", TypeInfo_TCloseEvent(), &T::OnClose)
              .Event("OnDestroy", TypeInfo_TNotifyEvent(), &T::OnDestroy)
              .Event("OnDeactivate", TypeInfo_TNotifyEvent(), &T::OnDeactivate)
              .Build();
    return *info;
}

TForm::TForm()
    : TWinControl(detail::NewWidget<QWidget>(nullptr, Qt::Window))
    , FCanvas(std::make_unique<TCanvas>(std::make_unique<TFormSurface>(*this)))
{
    Handle()->setAutoFillBackground(true);
    FFont->SetOnChange([this] { FontChanged(); });
    FontChanged();
    SetColor(FColor);
    ApplyWindowFlags();
}

TForm::~TForm()
{
    // Here the form is only a TForm: a handler of its own class cannot run.
    if (OnDestroy.Method().Data == this)
        OnDestroy = nullptr;
    DoDestroy();
}

void TForm::DoDestroy()
{
    if (FDestroying)
        return;
    FDestroying = true;
    FActiveControl = nullptr;
    detail::RunReported([this] {
        OnDestroy(this);
        return true;
    });
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    FBorderStyle = value;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value)
{
    FFormStyle = value;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    QWidget* widget = Handle();
    if (!widget)
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (FBorderStyle == TFormBorderStyle::bsNone)
        flags |= Qt::FramelessWindowHint;
    else if (FBorderStyle == TFormBorderStyle::bsToolWindow || FBorderStyle == TFormBorderStyle::bsSizeToolWin)
        flags |= Qt::Tool;
    if (FFormStyle == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    const bool visible = widget->isVisible();
    widget->setWindowFlags(flags);
    if (visible)
        widget->show();
}

void TForm::SetColor(TColor value)
{
    FColor = value;
    if (QWidget* widget = Handle()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, vcl::detail::ToQColor(value));
        widget->setPalette(palette);
    }
}

void TForm::FontChanged()
{
    if (QWidget* widget = Handle()) {
        QFont font = vcl::detail::ToQFont(*FFont);
        widget->setFont(font);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, vcl::detail::ToQColor(FFont->GetColor()));
        widget->setPalette(palette);
    }
    FCanvas->Font().Assign(*FFont);
}

TCanvas& TForm::Canvas()
{
    return *FCanvas;
}

void TForm::CaptionChanged()
{
    if (QWidget* widget = Handle())
        widget->setWindowTitle(vcl::detail::ToQString(GetCaption()));
}

void TForm::SetActiveControl(TWinControl* control)
{
    if (control && control->GetParentForm() != this)
        throw EComponentError("The active control must be a control on the form");
    FActiveControl = control;
    if (control && Active())
        control->SetFocus();
}

void TForm::ControlRemoved(TWinControl& control)
{
    for (TWinControl* up = FActiveControl; up; up = up->GetParent()) {
        if (up == &control) {
            FActiveControl = nullptr;
            return;
        }
    }
}

void TForm::Show()
{
    QWidget* widget = Handle();
    if (!widget || FReleased)
        return;
    widget->show();
    // The offscreen platform has no stacking and says so on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget->raise();
    widget->activateWindow();
    if (FActiveControl)
        FActiveControl->SetFocus();
}

void TForm::Hide()
{
    if (QWidget* widget = Handle())
        widget->hide();
}

bool TForm::Showing() const
{
    return Handle() && Handle()->isVisible();
}

bool TForm::Active() const
{
    return Handle() && Handle()->isActiveWindow();
}

void TForm::Close()
{
    if (FReleased || FDestroying)
        return;
    TCloseAction action = TCloseAction::caHide;
    OnClose(this, action);
    switch (action) {
    case TCloseAction::caHide:
        Hide();
        break;
    case TCloseAction::caFree:
        Release();
        break;
    case TCloseAction::caMinimize:
        if (QWidget* widget = Handle())
            widget->showMinimized();
        break;
    case TCloseAction::caNone:
        break;
    }
}

void TForm::Release()
{
    if (FReleased || FDestroying)
        return;
    if (!Owner())
        throw EComponentError("A form without an owner cannot release itself");
    FReleased = true;
    QWidget* widget = Handle();
    if (!widget)
        return;
    widget->hide();
    // Queued on the application, so the form is not freed inside an event
    // of its own; a form freed by other means before is left alone.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive = QPointer<QWidget>(widget)] {
            if (alive && Owner())
                Owner()->RemoveComponent(this).reset();
        },
        Qt::QueuedConnection);
}

bool TForm::HandleShortCut(TWinControl& control, const QKeyEvent& event)
{
    if (FReleased || FDestroying)
        return false;
    // Without key preview the form's turn comes when the key reaches it.
    TWinControl* start = &control;
    if (!FKeyPreview) {
        if (&control != this)
            return false;
        start = TWinControl::FromHandle(QApplication::focusWidget());
        if (!start || start->GetParentForm() != this)
            return false;
    }
    const uint16_t shortCut = detail::ShortCutOfKeyEvent(event);
    if (shortCut == 0)
        return false;
    for (TWinControl* up = start; up; up = up->GetParent()) {
        if (TPopupMenu* menu = up->GetPopupMenu()) {
            if (menu->IsShortCut(shortCut))
                return true;
        }
    }
    return false;
}

bool TForm::TakenByPopup()
{
    const QWidget* active = QApplication::activeWindow();
    return QApplication::activePopupWidget() || (active && active->windowType() == Qt::Popup);
}

bool TForm::HandleWidgetEvent(QEvent& event)
{
    if (FReleased || FDestroying)
        return false;
    switch (event.type()) {
    case QEvent::WindowDeactivate:
        // A menu opened from the form may take the activation, also after
        // it closed, as some platforms report it late; the form is still
        // the one in use, and gets the activation back when the menu goes.
        if (!TakenByPopup())
            OnDeactivate(this);
        return false;
    case QEvent::Close:
        event.ignore();
        Close();
        return true;
    default:
        return TWinControl::HandleWidgetEvent(event);
    }
}

void TForm::ReadFormResource(const std::string& name)
{
    const std::string* text = FindFormResource(name);
    if (!text)
        throw EResourceError("Resource " + name + " not found");
    const TRuntimeClassScope windows;
    ReadComponentResource(*this, *text);
}

// ---- TApplication -----------------------------------------------------------

VCL_CLASS_INFO(TApplication, TComponent)

TForm* TApplication::AddForm(std::unique_ptr<TForm> form)
{
    if (!form)
        throw EComponentError("Cannot insert a missing form");
    const std::string base = form->Name();
    for (int32_t number = 1; !base.empty() && FindComponent(form->Name()); ++number)
        form->SetName(base + "_" + std::to_string(number));
    return static_cast<TForm*>(InsertComponent(std::move(form)));
}

void TApplication::FreeForms(const TClassInfo& classInfo)
{
    for (int32_t i = ComponentCount() - 1; i >= 0; --i) {
        if (i < ComponentCount() && Components(i)->InheritsFrom(classInfo))
            RemoveComponent(Components(i)).reset();
    }
}

void TApplication::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void TApplication::HandleException(const std::exception& exception)
{
    if (OnException) {
        OnException(exception);
        return;
    }
    const auto* known = dynamic_cast<const Exception*>(&exception);
    std::fprintf(stderr, "%s: %s\n", known ? known->ClassName() : "Exception",
        (known ? known->Message() : std::string(exception.what())).c_str());
}

TApplication& Application()
{
    static TApplication* application = [] {
        auto* created = new TApplication;
        // Forms go while Qt is still there to take their windows down.
        qAddPostRoutine([] { Application().FreeForms(TForm::StaticClass()); });
        return created;
    }();
    return *application;
}

// ---- The screen, the cursor and windows -------------------------------------

int32_t TScreen::Width() const
{
    if (FStandIn)
        return FStandIn->X;
    RequireGuiApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int32_t TScreen::Height() const
{
    if (FStandIn)
        return FStandIn->Y;
    RequireGuiApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

bool GetCursorPos(TPoint& point)
{
    if (StandInCursor) {
        point = *StandInCursor;
        return true;
    }
    RequireGuiApplication();
    const QPoint at = QCursor::pos();
    point = { at.x(), at.y() };
    return true;
}

void SetStandInCursorPos(std::optional<TPoint> point)
{
    StandInCursor = point;
}

HWND WindowFromPoint(TPoint point)
{
    // Without the GUI application there is no window at all.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    const QPoint at(point.X, point.Y);
    if (QWidget* found = QApplication::widgetAt(at))
        return reinterpret_cast<HWND>(found);
    // Some platforms cannot tell which window is at a screen point (the
    // offscreen one): then the active window, else the last shown window
    // that holds the point, and its innermost visible child there.
    QWidget* window = QApplication::activeWindow();
    if (!window || !window->isVisible() || !window->frameGeometry().contains(at)) {
        window = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && candidate->frameGeometry().contains(at))
                window = candidate;
        }
    }
    if (!window)
        return 0;
    QWidget* child = window->childAt(window->mapFromGlobal(at));
    return reinterpret_cast<HWND>(child ? child : window);
}

int32_t GetWindowRect(HWND window, TRect& rect)
{
    if (window == 0)
        return 0;
    // Only a handle of a widget that still exists is looked at.
    for (const QWidget* widget : QApplication::allWidgets()) {
        if (reinterpret_cast<HWND>(widget) != window || !widget->isVisible())
            continue;
        const QRect area
            = widget->isWindow() ? widget->frameGeometry() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        rect = Rect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
        return 1;
    }
    return 0;
}

HWND HandleOf(const TWinControl& control)
{
    return reinterpret_cast<HWND>(control.Handle());
}

void RegisterFormResource(const std::string& name, const std::string* text)
{
    FormResources()[UpperCase(name)] = text;
}

void UnregisterFormResource(const std::string& name)
{
    FormResources().erase(UpperCase(name));
}

const std::string* FindFormResource(const std::string& name)
{
    const auto found = FormResources().find(UpperCase(name));
    return found == FormResources().end() ? nullptr : found->second;
}

TFormResource::TFormResource(std::string name, std::string text)
    : FName(std::move(name))
    , FText(std::move(text))
{
    RegisterFormResource(FName, &FText);
}

TFormResource::~TFormResource()
{
    if (FindFormResource(FName) == &FText)
        UnregisterFormResource(FName);
}

void RegisterFormClasses()
{
    RegisterMenuClasses();
    RegisterClass(TPanel::StaticClass(), TClassGroup::cgRuntime);
    RegisterClass(TCheckBox::StaticClass(), TClassGroup::cgRuntime);
}

}
