#pragma once

// Forms: top-level windows built from a form resource, the application
// object that owns them, the screen, and the cursor and window queries a
// pop-up places itself with.

#include "WinControl.h"
#include "platform/Exceptions.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace vcl::forms {

// A form's border, style and closing are the design-time controls' types.
using vcl::TCloseAction;
using vcl::TCloseEvent;
using vcl::TFormBorderStyle;
using vcl::TFormStyle;
using vcl::TypeInfo_TCloseAction;
using vcl::TypeInfo_TCloseEvent;
using vcl::TypeInfo_TFormBorderStyle;
using vcl::TypeInfo_TFormStyle;

namespace detail {
struct TFormPeer;
}

class TForm : public TWinControl {
public:
    VCL_CLASS(TForm)
    TForm();
    ~TForm() override;

    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    // With key preview the form's short-cuts see a key press before the
    // focused control does; without, only when the control leaves it.
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    // Whether the form adjusts to the screen's pixel density when it is
    // read; forms here are never scaled, so this is only kept.
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    // The form's font, which its controls take over; setting one copies it.
    TFont* GetFont() const { return FFont.get(); }
    // Measures in the form's font.
    TCanvas& Canvas();

    // The control that has the focus while the form is active; nullptr or
    // a control on this form.
    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);

    // Shows the form in front and activates it; returns at once.
    void Show();
    void Hide();
    bool Showing() const;
    bool Active() const;
    // Asks OnClose what to do (caHide unless it says otherwise) and does it.
    void Close();
    // The form is freed by its owner once the event being handled is
    // finished, never inside it. From now on it is hidden and raises no
    // more events.
    void Release();
    bool Released() const { return FReleased; }

    TCloseEvent OnClose;
    // Raised once as the form goes, after which it raises no more events.
    // A handler that is the form's own method needs the whole form: a form
    // class that binds one calls DoDestroy from its destructor.
    TNotifyEvent OnDestroy;
    // The form has lost the activation to another window.
    TNotifyEvent OnDeactivate;

    // Key handling of the controls on the form: runs the short-cut of a
    // context menu of the control or a control around it. True when one ran.
    bool HandleShortCut(TWinControl& control, const QKeyEvent& event);
    // A control of the form is going away.
    void ControlRemoved(TWinControl& control);

protected:
    void DoDestroy();
    // Reads the form resource of that name into this form (ReadComponentResource):
    // EResourceError when no such resource is registered, EParserError for
    // a resource that does not fit the form.
    void ReadFormResource(const std::string& name);
    bool HandleWidgetEvent(QEvent& event) override;
    void CaptionChanged() override;

private:
    detail::TFormPeer& FormPeer() const;
    void FontChanged();

    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    std::unique_ptr<TCanvas> FCanvas;
    TWinControl* FActiveControl = nullptr;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TColor FColor = clBtnFace;
    bool FKeyPreview = false;
    bool FScaled = true;
    bool FReleased = false;
    bool FDestroying = false;
};

// The application object: the owner of forms, and where exceptions that
// event handlers raise are reported.
class TApplication : public TComponent {
public:
    VCL_CLASS(TApplication)
    // Takes the form over; a name another form already has gets a number
    // ("SetEditForm_1").
    template<typename T>
    T* InsertForm(std::unique_ptr<T> form)
    {
        static_assert(std::is_base_of_v<TForm, T>);
        return static_cast<T*>(AddForm(std::unique_ptr<TForm>(std::move(form))));
    }
    // Frees the forms it owns that are of that class or a descendant (all
    // forms: TForm's class), at once.
    void FreeForms(const TClassInfo& classInfo);

    // Runs the events waiting, the frees of released forms among them.
    void ProcessMessages();

    // Reports an exception an event handler raised: to OnException when one
    // is set, else on the standard error.
    void HandleException(const std::exception& exception);
    std::function<void(const std::exception&)> OnException;

private:
    TForm* AddForm(std::unique_ptr<TForm> form);
};

TApplication& Application();

// The screen's size in pixels: the primary screen's, or the stand-in size.
class TScreen {
public:
    int32_t Width() const;
    int32_t Height() const;
    // A stand-in size for hosts without a real screen; nullopt drops it.
    void SetStandInSize(std::optional<TPoint> size) { FStandIn = size; }

private:
    std::optional<TPoint> FStandIn;
};

TScreen& Screen();

// A window handle: a window of this process, top-level or a control in
// one; 0 for none.
using HWND = uintptr_t;

// The cursor position in screen coordinates, or the stand-in position.
bool GetCursorPos(TPoint& point);
void SetStandInCursorPos(std::optional<TPoint> point);
// The innermost visible window at the screen point, a control rather than
// the form around it (a host's button under the cursor); 0 when none is.
HWND WindowFromPoint(TPoint point);
// The window's rectangle in screen coordinates, a top-level window's with
// its frame; 0 (and `rect` untouched) when the handle is no live, visible
// window, else nonzero.
int32_t GetWindowRect(HWND window, TRect& rect);
HWND HandleOf(const TWinControl& control);

// Form resources: texts in the form format, registered by name ("TSETEDITFORM")
// by the module that holds them and unregistered before it goes away. The
// text must outlive its registration.
void RegisterFormResource(const std::string& name, const std::string* text);
void UnregisterFormResource(const std::string& name);
const std::string* FindFormResource(const std::string& name);

// A form resource registered for as long as the object lives; a module
// keeps one per form at namespace scope.
class TFormResource {
public:
    TFormResource(std::string name, std::string text);
    ~TFormResource();
    TFormResource(const TFormResource&) = delete;
    TFormResource& operator=(const TFormResource&) = delete;

private:
    std::string FName;
    std::string FText;
};

// Registers TPanel, TCheckBox, TPopupMenu and TMenuItem for form resources.
void RegisterFormClasses();

}
