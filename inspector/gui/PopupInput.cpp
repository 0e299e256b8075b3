/*
 * Drives a pop-up form the way a user would, by sending mouse and key events to its Qt widgets and
 * by moving the window activation. Clicks and keys are delivered directly and have been handled
 * when the call returns. Activation depends on the platform, so Deactivate and WaitUntilActive run
 * the event loop until it arrives or the time limit passes.
 */
#include "inspector/gui/PopupInput.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/Texts.h"
#include "platform/forms/Forms.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace inspector::gui::popup {

using vcl::forms::TForm;
using vcl::forms::TWinControl;

namespace {

// How long a command waits for the platform to pass on an activation.
constexpr int ActivationWaitMs = 1000;

// The press lists the button among those held down and the release lists none, as with a real
// mouse.
void SendClick(QWidget& widget, const QPoint& at, Qt::MouseButton button)
{
    const QPointF local(at);
    const QPointF global(widget.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// Gives a menu text as it reads on screen, without shortcut and mnemonic marks: "&Cut\tCtrl+X"
// becomes "Cut", "A && B" becomes "A & B", and a lone "&" at the end is dropped. Working on bytes
// is sound because "&" never occurs inside a longer UTF-8 sequence.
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
        // A widget must not outlive the application object, so it is deleted as that goes down;
        // the null lets a later call make a new one.
        qAddPostRoutine([] {
            delete Other;
            Other = nullptr;
        });
    }
    return *Other;
}

// Tests the condition before the clock, so one that already holds returns without running events.
// A timeout is not reported to the caller.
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

void Click(TWinControl& control)
{
    QWidget* widget = control.Handle();
    SendClick(*widget, widget->rect().center(), Qt::LeftButton);
}

void RunMenuItem(TWinControl& owner, const std::string& caption)
{
    SendClick(*owner.Handle(), QPoint(1, 1), Qt::RightButton);
    // The right click was handled synchronously, so the menu has to be open already at this point.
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
    // Closed before raising, so that a wrong caption does not leave the menu open over the pop-up.
    menu->close();
    throw ECommandError(TranslateText(
        "BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "the pop-up's menu has no item '%1'"), { caption }));
}

void PressKey(TForm& popup, TPopupKey key)
{
    const Qt::Key code = key == TPopupKey::Enter ? Qt::Key_Return : Qt::Key_Escape;
    // The key goes to the focused widget only if that is in the pop-up's own window; otherwise to
    // the form's active control, or to the form itself when it has none.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != popup.Handle())
        target = popup.GetActiveControl() ? popup.GetActiveControl()->Handle() : popup.Handle();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void Deactivate()
{
    QWidget& other = OtherWindow();
    other.show();
    other.activateWindow();
    WaitFor([&] { return other.isActiveWindow(); });
    other.hide();
}

void WaitUntilActive(TForm& popup)
{
    // The events may free the form; its widget goes with it.
    const QPointer<QWidget> widget = popup.Handle();
    // The null test comes first, so a form freed during the wait ends it without its widget being
    // touched.
    WaitFor([&] { return !widget || widget->isActiveWindow(); });
}

}
