/*
 * Lays out a line edit with up to two buttons and turns raw input into signals, leaving every
 * write to the receiver. The constructor fixes which buttons exist; Open then loads a text and
 * remembers it, so that Changed can compare against it. Wheel, key, double-click and focus events
 * of the children pass through one event filter first, and those it answers with true go no
 * further.
 */
#include "inspector/gui/ValueEditor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace inspector::gui {

TValueEditor::TValueEditor(QWidget* parent, bool readOnly, bool valueList, bool dialog)
    : QWidget(parent)
{
    setObjectName("valueEditor");
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FEdit = new QLineEdit(this);
    FEdit->setObjectName("valueEdit");
    FEdit->setFrame(false);
    FEdit->setReadOnly(readOnly);
    FEdit->installEventFilter(this);
    layout->addWidget(FEdit, 1);
    auto makeButton = [&](const char* name) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        // Clicking a button leaves the focus in the line edit, so it causes no FocusOut and no
        // Left.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        button->installEventFilter(this);
        layout->addWidget(button);
        return button;
    };
    if (valueList) {
        FDropDown = makeButton("dropDownButton");
        FDropDown->setArrowType(Qt::DownArrow);
        connect(FDropDown, &QToolButton::clicked, this, &TValueEditor::DropDownRequested);
    }
    if (dialog) {
        FEllipsis = makeButton("ellipsisButton");
        FEllipsis->setText("...");
        connect(FEllipsis, &QToolButton::clicked, this, &TValueEditor::EllipsisRequested);
    }
    // textEdited fires for typing but not for setText, so Open emits no Edited.
    connect(FEdit, &QLineEdit::textEdited, this, &TValueEditor::Edited);
    setFocusProxy(FEdit);
}

void TValueEditor::Open(const QString& text, int maxLength)
{
    FOpeningText = text;
    // The limit bounds what is typed, never the value already there: a
    // line edit cuts a longer text, and leaving the cell would write it cut.
    const int limit = maxLength > 0 ? maxLength : FEdit->maxLength();
    // A maxLength of zero or less keeps the limit the edit has. With maxLength 10, a text of 14
    // characters opens whole under a limit of 14, and one of 3 under a limit of 10.
    FEdit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    FEdit->setText(text);
    FEdit->selectAll();
}

bool TValueEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel scrolls the grid under the editor; the editor changes no
    // value by it.
    if (event->type() == QEvent::Wheel && parentWidget()) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The forwarded event needs its position in the parent's coordinates; the original's is
        // relative to the child it was sent to.
        const QPointF at = parentWidget()->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
            wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        QApplication::sendEvent(parentWidget(), &forwarded);
        return true;
    }
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (key->modifiers() & Qt::AltModifier)
                emit CommittedEach();
            else
                emit Committed();
            return true;
        case Qt::Key_Escape:
            emit Cancelled();
            return true;
        case Qt::Key_Down:
            // Plain Down, or Alt+Down in an editor without a list, goes on to the line edit.
            if (FDropDown && (key->modifiers() & Qt::AltModifier)) {
                emit DropDownRequested();
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (watched == FEdit && event->type() == QEvent::MouseButtonDblClick) {
        emit DoubleClicked();
        return true;
    }
    if (watched == FEdit && event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // A pop-up (a menu, the value list) borrows the focus and gives
        // it back; the editor has not been left then.
        if (focus->reason() != Qt::PopupFocusReason) {
            QWidget* now = QApplication::focusWidget();
            // No focus widget at all, as when another application takes over, counts as leaving;
            // focus moving to a child of the editor does not.
            if (!now || !isAncestorOf(now))
                emit Left();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}
