/*
 * Operates the open pop-up form for batch commands: it reports the check boxes and bounds, clicks,
 * runs menu items, sends keys and deactivates. Each call looks the pop-up up again and keeps no
 * pointer, since a form may close between two commands. RunReporting wraps such an action and
 * turns what the application's exception handler receives into one command error.
 */
#include "inspector/cli/PopupDriver.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/Texts.h"
#include "inspector/core/WindowLibrary.h"
#include "platform/Exceptions.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace inspector::popup {

using namespace vcl;
using namespace vcl::forms;
using vcl::forms::TForm;

namespace {

// The pop-up: the last showing form the application owns that has not
// released itself.
TForm* FindPopup()
{
    TApplication& application = Application();
    for (int32_t i = application.ComponentCount() - 1; i >= 0; --i) {
        auto* form = dynamic_cast<TForm*>(application.Components(i));
        if (form && form->Showing() && !form->Released())
            return form;
    }
    return nullptr;
}

// For callers that cannot go on without a pop-up; FindPopup is for those that can.
TForm& Popup()
{
    TForm* form = FindPopup();
    if (!form)
        throw ECommandError(
            TranslateText("BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "no pop-up is open")));
    return *form;
}

// Goes depth first in control order. State and ClickCheckBox both use this order, so the box on
// line n of the state, counted from 0, is the one that index n clicks.
void CollectCheckBoxes(TWinControl& control, std::vector<TCheckBox*>& boxes)
{
    for (int32_t i = 0; i < control.ControlCount(); ++i) {
        TWinControl* child = control.Controls(i);
        if (auto* box = dynamic_cast<TCheckBox*>(child))
            boxes.push_back(box);
        else
            CollectCheckBoxes(*child, boxes);
    }
}

std::vector<TCheckBox*> CheckBoxes(TForm& form)
{
    std::vector<TCheckBox*> boxes;
    CollectCheckBoxes(form, boxes);
    return boxes;
}

// The control whose right click opens the pop-up's menu.
TWinControl* MenuOwner(TWinControl& control)
{
    // The control itself comes before its children, so the outermost menu on a branch wins.
    if (control.GetPopupMenu())
        return &control;
    for (int32_t i = 0; i < control.ControlCount(); ++i) {
        if (TWinControl* owner = MenuOwner(*control.Controls(i)))
            return owner;
    }
    return nullptr;
}

}

bool IsOpen()
{
    return FindPopup() != nullptr;
}

std::string State()
{
    TForm& form = Popup();
    std::string text;
    for (const TCheckBox* box : CheckBoxes(form)) {
        // Left, top, width, height and checked state come before the caption, which may contain
        // blanks and so must be last: "8 8 97 17 true Bold".
        text += std::to_string(box->GetLeft()) + " " + std::to_string(box->GetTop()) + " "
            + std::to_string(box->GetWidth()) + " " + std::to_string(box->GetHeight()) + " "
            + (box->GetChecked() ? "true" : "false") + " " + box->GetCaption() + "\n";
    }
    text += "form " + std::to_string(form.GetLeft()) + " " + std::to_string(form.GetTop()) + " "
        + std::to_string(form.GetWidth()) + " " + std::to_string(form.GetHeight()) + "\n";
    return text;
}

void ClickCheckBox(int32_t index)
{
    const std::vector<TCheckBox*> boxes = CheckBoxes(Popup());
    if (index < 0 || static_cast<size_t>(index) >= boxes.size())
        throw ECommandError(
            "no check box " + std::to_string(index) + "; the pop-up has " + std::to_string(boxes.size()));
    WindowLibrary().Click(*boxes[static_cast<size_t>(index)]);
}

void RunMenuItem(const std::string& caption)
{
    TForm& form = Popup();
    TWinControl* owner = MenuOwner(form);
    // A control without a window handle is reported like a missing menu, before the window library
    // is asked to open one.
    if (!owner || !owner->Handle())
        throw ECommandError(
            TranslateText("BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "the pop-up has no menu")));
    WindowLibrary().RunMenuItem(*owner, caption);
}

void PressKey(const std::string& key)
{
    // The key is checked first, so a wrong one is reported even when no pop-up is open.
    if (key != "Enter" && key != "Esc")
        throw ECommandError(TranslateText(
            "BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "expected Enter or Esc, not '%1'"), { key }));
    TForm& form = Popup();
    WindowLibrary().PressKey(form, key == "Enter" ? TPopupKey::Enter : TPopupKey::Escape);
}

void Deactivate()
{
    // Called only for the error it raises when no pop-up is open.
    Popup();
    WindowLibrary().Deactivate();
}

void Settle()
{
    // Waiting messages may open or close a pop-up, so they are handled before looking for one; the
    // second round handles what the activation brought.
    Application().ProcessMessages();
    // Only a pop-up that shows needs the window's widgets to wait for.
    if (TForm* form = FindPopup())
        WindowLibrary().WaitUntilActive(*form);
    Application().ProcessMessages();
}

void RunReporting(const std::function<void()>& action)
{
    std::string reported;
    TApplication& application = Application();
    // The handler refers to the local `reported`, so the previous one must be back in place before
    // this function is left, whether by return or by exception.
    auto previous = std::move(application.OnException);
    application.OnException = [&](const std::exception& e) {
        const auto* known = dynamic_cast<const Exception*>(&e);
        // Several reports are joined with "; ", each as class name and message; an exception from
        // outside the class library is called "Exception".
        reported += std::string(reported.empty() ? "" : "; ") + (known ? known->ClassName() : "Exception") + ": "
            + (known ? known->Message() : std::string(e.what()));
    };
    try {
        action();
        // Settles while the handler is still in place, so that errors raised by messages the
        // action left behind are collected too.
        Settle();
    } catch (...) {
        // An exception thrown by the action itself goes on unchanged, and the reports collected so
        // far are dropped.
        application.OnException = std::move(previous);
        throw;
    }
    application.OnException = std::move(previous);
    if (!reported.empty())
        throw ECommandError(reported);
}

}
