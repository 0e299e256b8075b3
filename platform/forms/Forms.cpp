#include "Forms.h"

#include "Menus.h"
#include "StdCtrls.h"
#include "WidgetHook.h"
#include "WidgetPeers.h"
#include "platform/formfile/FormReader.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <map>

namespace vcl::forms {

namespace {

// While this holds a point, GetCursorPos answers with it and does not ask the backend.
std::optional<TPoint> StandInCursor;

// The map is a function-local static because TFormResource objects at namespace scope register
// during static initialisation, in no fixed order across modules. The first registration builds
// it, and it is destroyed after the objects that registered in it.
std::map<std::string, const std::string*>& FormResources()
{
    static std::map<std::string, const std::string*> resources;
    return resources;
}

// Resource names are stored and looked up in this form, so "TSetEditForm" finds "TSETEDITFORM".
// Bytes outside a to z stay as they are, whatever the locale.
std::string UpperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Windows exist only in the GUI application; a run without one has none,
// and need not load the widget set to learn so.
bool GuiApplicationRunning()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // The test goes by class name through the meta-object, so no widget header is needed here. The
    // instance is null before the application object exists and after it is gone.
    return application && application->inherits("QApplication");
}

}

// ---- TForm ------------------------------------------------------------------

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

// The base class receives its peer first, so FormPeer() already works when FCanvas is initialised.
// The body then sends the default font, colour and window style to the peer, which has not been
// told of them yet.
TForm::TForm()
    : TWinControl(detail::FormsBackend().NewForm())
    , FCanvas(FormPeer().NewCanvas())
{
    FFont->SetOnChange([this] { FontChanged(); });
    FontChanged();
    SetColor(FColor);
    FormPeer().SetWindowStyle(FBorderStyle, FFormStyle);
}

TForm::~TForm()
{
    // Here the form is only a TForm: a handler of its own class cannot run.
    if (OnDestroy.Method().Data == this)
        OnDestroy = nullptr;
    // Does nothing when a derived destructor has already called DoDestroy.
    DoDestroy();
}

void TForm::DoDestroy()
{
    if (FDestroying)
        return;
    // Set before the handler runs, so that a Close or Release from inside OnDestroy returns at
    // once and a second DoDestroy raises nothing.
    FDestroying = true;
    FActiveControl = nullptr;
    detail::RunReported([this] {
        OnDestroy(this);
        return true;
    });
}

detail::TFormPeer& TForm::FormPeer() const
{
    // The cast relies on the constructor having passed a peer from NewForm to TWinControl.
    return static_cast<detail::TFormPeer&>(Peer());
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    FBorderStyle = value;
    // The peer takes both styles in one call, so either setter sends the other's current value
    // along.
    FormPeer().SetWindowStyle(FBorderStyle, FFormStyle);
}

void TForm::SetFormStyle(TFormStyle value)
{
    FFormStyle = value;
    FormPeer().SetWindowStyle(FBorderStyle, FFormStyle);
}

void TForm::SetColor(TColor value)
{
    FColor = value;
    FormPeer().SetColor(value);
}

// Runs on each change FFont reports. The canvas has a font of its own, so without the second
// assignment Canvas() would go on measuring in the old one.
void TForm::FontChanged()
{
    FormPeer().SetFont(*FFont);
    FCanvas->Font().Assign(*FFont);
}

TCanvas& TForm::Canvas()
{
    return *FCanvas;
}

void TForm::CaptionChanged()
{
    Peer().SetCaption(GetCaption());
}

void TForm::SetActiveControl(TWinControl* control)
{
    // Checked before the pointer is stored, so a rejected control leaves the previous one active.
    // On an inactive form the control is only remembered, and Show gives it the focus.
    if (control && control->GetParentForm() != this)
        throw EComponentError("The active control must be a control on the form");
    FActiveControl = control;
    if (control && Active())
        control->SetFocus();
}

void TForm::ControlRemoved(TWinControl& control)
{
    // Walks up from the active control, so removing a container also clears an active control
    // nested in it: for a check box on a panel, removing the panel matches at the second step.
    for (TWinControl* up = FActiveControl; up; up = up->GetParent()) {
        if (up == &control) {
            FActiveControl = nullptr;
            return;
        }
    }
}

void TForm::Show()
{
    // A released form stays hidden while its queued free is pending.
    if (!Handle() || FReleased)
        return;
    FormPeer().Show();
    if (FActiveControl)
        FActiveControl->SetFocus();
}

void TForm::Hide()
{
    FormPeer().Hide();
}

bool TForm::Showing() const
{
    return FormPeer().Showing();
}

bool TForm::Active() const
{
    return FormPeer().Active();
}

void TForm::Close()
{
    if (FReleased || FDestroying)
        return;
    // OnClose gets this by reference, so a handler that leaves it alone has the form hidden, not
    // freed.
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
        FormPeer().ShowMinimized();
        break;
    case TCloseAction::caNone:
        break;
    }
}

void TForm::Release()
{
    if (FReleased || FDestroying)
        return;
    // Tested before FReleased is set, so the exception leaves the form usable.
    if (!Owner())
        throw EComponentError("A form without an owner cannot release itself");
    // Set before hiding, so that a deactivation caused by the hiding no longer reaches
    // OnDeactivate.
    FReleased = true;
    if (!Handle())
        return;
    FormPeer().Hide();
    // Queued on the application, so the form is not freed inside an event
    // of its own; a form freed by other means before is left alone.
    FormPeer().Post([this] {
        // The owner is looked up when the queued call runs, as it may have changed since. The
        // reset frees the form, so nothing may use it afterwards.
        if (Owner())
            Owner()->RemoveComponent(this).reset();
    });
}

bool TForm::HandleShortCut(TWinControl& control, const QKeyEvent& event)
{
    if (FReleased || FDestroying)
        return false;
    // Without key preview the form's turn comes when the key reaches it.
    TWinControl* start = &control;
    if (!FKeyPreview) {
        // Only the form's own turn counts here. The search still begins at the focused control, so
        // that the menus around it are found and not just the form's.
        if (&control != this)
            return false;
        start = detail::FormsBackend().FocusedControl();
        if (!start || start->GetParentForm() != this)
            return false;
    }
    const uint16_t shortCut = detail::ShortCutOfKeyEvent(event);
    if (shortCut == 0)
        return false;
    // The nearest menu wins: when a control and its form both have an item for Ctrl+A, the
    // control's item runs.
    for (TWinControl* up = start; up; up = up->GetParent()) {
        if (TPopupMenu* menu = up->GetPopupMenu()) {
            if (menu->IsShortCut(shortCut))
                return true;
        }
    }
    return false;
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
        if (!detail::FormsBackend().TakenByPopup())
            OnDeactivate(this);
        return false;
    case QEvent::Close:
        // Ignoring the event keeps Qt from closing the window itself, so that OnClose decides what
        // happens.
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
    // Has to live until the read below has returned.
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
    // Each try starts from the base name, so numbers do not pile up: with "SetEditForm" and
    // "SetEditForm_1" present, a new "SetEditForm" becomes "SetEditForm_2". An unnamed form is
    // inserted as it is.
    for (int32_t number = 1; !base.empty() && FindComponent(form->Name()); ++number)
        form->SetName(base + "_" + std::to_string(number));
    return static_cast<TForm*>(InsertComponent(std::move(form)));
}

void TApplication::FreeForms(const TClassInfo& classInfo)
{
    // Counts down because a removal shifts the later components. A form's OnDestroy may remove
    // others too, hence the second range test: if freeing index 2 of 3 leaves one component, index
    // 1 is skipped and 0 is still visited.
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
    // A handler takes over completely; nothing is printed then.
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
    // Created on first use and not deleted, so it can still be reached while other statics are
    // destroyed. The post routine must be a plain function pointer, so it calls Application()
    // instead of capturing the object.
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
    return FStandIn ? FStandIn->X : detail::FormsBackend().ScreenSize().X;
}

int32_t TScreen::Height() const
{
    return FStandIn ? FStandIn->Y : detail::FormsBackend().ScreenSize().Y;
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

bool GetCursorPos(TPoint& point)
{
    point = StandInCursor ? *StandInCursor : detail::FormsBackend().CursorPos();
    return true;
}

void SetStandInCursorPos(std::optional<TPoint> point)
{
    StandInCursor = point;
}

HWND WindowFromPoint(TPoint point)
{
    return GuiApplicationRunning() ? detail::FormsBackend().WindowFromPoint(point) : 0;
}

int32_t GetWindowRect(HWND window, TRect& rect)
{
    if (window == 0 || !GuiApplicationRunning())
        return 0;
    return detail::FormsBackend().GetWindowRect(window, rect);
}

HWND HandleOf(const TWinControl& control)
{
    return reinterpret_cast<HWND>(control.Handle());
}

void RegisterFormResource(const std::string& name, const std::string* text)
{
    // Only the pointer is stored, and registering a name again replaces the earlier text.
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
    // Uses the members, since the parameters have been moved from. The registry now points into
    // this object.
    RegisterFormResource(FName, &FText);
}

TFormResource::~TFormResource()
{
    // If a later object has registered the same name, the entry is that object's and stays.
    if (FindFormResource(FName) == &FText)
        UnregisterFormResource(FName);
}

void RegisterFormClasses()
{
    // Has to run before a form resource naming one of these classes is read.
    RegisterMenuClasses();
    RegisterClass(TPanel::StaticClass(), TClassGroup::cgRuntime);
    RegisterClass(TCheckBox::StaticClass(), TClassGroup::cgRuntime);
}

}
