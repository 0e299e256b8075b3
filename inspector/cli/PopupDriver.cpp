#include "inspector/cli/PopupDriver.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/Texts.h"
#include "platform/Exceptions.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace inspector::popup {

using namespace vcl;
using namespace vcl::forms;
using vcl::forms::TForm;

namespace {

// How long a command waits for the platform to pass on an activation.
constexpr int ActivationWaitMs = 1000;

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

TForm& Popup()
{
    TForm* form = FindPopup();
    if (!form)
        throw ECommandError(
            TranslateText("BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "no pop-up is open")));
    return *form;
}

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
    if (control.GetPopupMenu())
        return &control;
    for (int32_t i = 0; i < control.ControlCount(); ++i) {
        if (TWinControl* owner = MenuOwner(*control.Controls(i)))
            return owner;
    }
    return nullptr;
}

void SendClick(QWidget& widget, const QPoint& at, Qt::MouseButton button)
{
    const QPointF local(at);
    const QPointF global(widget.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

std::string Stripped(const QString& text)
{
    std::string plain;
    const std::string latin = text.section('\t', 0, 0).toUtf8().toStdString();
    for (size_t i = 0; i < latin.size(); ++i) {
        if (latin[i] == '&' && i + 1 < latin.size())
            ++i;
        else if (latin[i] == '&')
            continue;
        plain += latin[i];
    }
    return plain;
}

// The window that takes the activation from the pop-up; it goes with Qt.
QWidget* Other = nullptr;

QWidget& OtherWindow()
{
    if (!Other) {
        Other = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        Other->setWindowTitle("other window");
        Other->setGeometry(0, 0, 1, 1);
        qAddPostRoutine([] {
            delete Other;
            Other = nullptr;
        });
    }
    return *Other;
}

template<typename Done>
void WaitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ActivationWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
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
    QWidget* widget = boxes[static_cast<size_t>(index)]->Handle();
    SendClick(*widget, widget->rect().center(), Qt::LeftButton);
}

void RunMenuItem(const std::string& caption)
{
    TForm& form = Popup();
    TWinControl* owner = MenuOwner(form);
    if (!owner || !owner->Handle())
        throw ECommandError(
            TranslateText("BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "the pop-up has no menu")));
    SendClick(*owner->Handle(), QPoint(1, 1), Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        throw ECommandError(
            TranslateText("BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "the pop-up's menu did not open")));
    const std::string wanted = Stripped(QString::fromUtf8(caption.c_str()));
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && Stripped(action->text()) == wanted) {
            SendClick(*menu, menu->actionGeometry(action).center(), Qt::LeftButton);
            return;
        }
    }
    menu->close();
    throw ECommandError(TranslateText(
        "BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "the pop-up's menu has no item '%1'"), { caption }));
}

void PressKey(const std::string& key)
{
    Qt::Key code = Qt::Key_unknown;
    if (key == "Enter")
        code = Qt::Key_Return;
    else if (key == "Esc")
        code = Qt::Key_Escape;
    else
        throw ECommandError(TranslateText(
            "BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "expected Enter or Esc, not '%1'"), { key }));
    TForm& form = Popup();
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != form.Handle())
        target = form.GetActiveControl() ? form.GetActiveControl()->Handle() : form.Handle();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void Deactivate()
{
    Popup();
    QWidget& other = OtherWindow();
    other.show();
    other.activateWindow();
    WaitFor([&] { return other.isActiveWindow(); });
    other.hide();
}

void Settle()
{
    Application().ProcessMessages();
    if (TForm* form = FindPopup()) {
        // The events may free the form; its widget goes with it.
        const QPointer<QWidget> widget = form->Handle();
        WaitFor([&] { return !widget || widget->isActiveWindow(); });
    }
    Application().ProcessMessages();
}

void RunReporting(const std::function<void()>& action)
{
    std::string reported;
    TApplication& application = Application();
    auto previous = std::move(application.OnException);
    application.OnException = [&](const std::exception& e) {
        const auto* known = dynamic_cast<const Exception*>(&e);
        reported += std::string(reported.empty() ? "" : "; ") + (known ? known->ClassName() : "Exception") + ": "
            + (known ? known->Message() : std::string(e.what()));
    };
    try {
        action();
        Settle();
    } catch (...) {
        application.OnException = std::move(previous);
        throw;
    }
    application.OnException = std::move(previous);
    if (!reported.empty())
        throw ECommandError(reported);
}

}
