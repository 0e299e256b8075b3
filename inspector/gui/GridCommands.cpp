// The grid's row commands: reset to the default, copying a value or a path
// and pasting a value, the context menu that offers them, and the tooltip
// of a row's name.

#include "inspector/gui/ErrorText.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"
#include "inspector/gui/ValueEditor.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>

namespace inspector::gui {

using namespace vcl;

// A line without a row counts as unchanged.
bool TPropertyGrid::IsChanged(int line)
{
    TInspectorRow* row = RowAt(line);
    return row && FDefaults.IsChanged(*row);
}

// The button exists only on the current line, and only when its value differs from the default and
// can be reset. Otherwise the rectangle is empty and contains no point.
QRect TPropertyGrid::ResetButtonRect(int line) const
{
    if (line < 0 || line != CurrentLine())
        return QRect();
    TInspectorRow* row = RowAt(line);
    if (!row || !FDefaults.IsChanged(*row) || !FDefaults.CanReset(*row))
        return QRect();
    // The button is a square at the right end of the name column, at least 6 pixels wide. With a
    // row height of 22 and a name width of 120, the side is 16, the left edge is 120 - 16 - 3 =
    // 101 and the top lies (22 - 1 - 16) / 2 = 2 pixels into the row.
    const int side = std::max(FRowHeight - 6, 6);
    return QRect(FNameWidth - side - 3, LineRect(line).top() + (FRowHeight - 1 - side) / 2, side, side);
}

void TPropertyGrid::CopyValue()
{
    TInspectorRow* row = RowAt(CurrentLine());
    if (!row)
        return;
    // Reading the value may throw; the failure is then shown for the row and the clipboard keeps
    // its content.
    try {
        QGuiApplication::clipboard()->setText(ToQt(row->Editor().GetVisualValue()));
    } catch (const std::exception& e) {
        FEditing->ShowReadError(FCurrentPath, e);
    }
}

void TPropertyGrid::CopyPath()
{
    TInspectorRow* row = RowAt(CurrentLine());
    if (!row || FModel.Selection().empty())
        return;
    // The first selected component lends its name, as in "Button1.Font.Size", even when several
    // are selected. Without a component or a name, the path is copied alone.
    const auto* component = dynamic_cast<const TComponent*>(FModel.Selection().front());
    const std::string owner = component ? component->Name() : std::string();
    QGuiApplication::clipboard()->setText(ToQt(owner.empty() ? row->Path() : owner + "." + row->Path()));
}

bool TPropertyGrid::Paste()
{
    // At most one final line break is removed. The pair is tested first because it ends in a line
    // feed as well, and testing that alone would leave the carriage return behind.
    QString text = QGuiApplication::clipboard()->text();
    // A line copied from another program often ends with its line break.
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    return FEditing->Paste(text);
}

// The result tells whether the key was one of these commands, not whether the command succeeded: a
// paste that fails still counts as handled.
bool TPropertyGrid::CommandKey(QKeyEvent* event)
{
    // Qt sets the keypad modifier for keys of the numeric pad, and it would spoil the exact
    // comparison below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_C && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        CopyPath();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopyValue();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return true;
    }
    return false;
}

void TPropertyGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard has no pointer position to go by, so it belongs to the
    // current line.
    const int line = event->reason() == QContextMenuEvent::Mouse ? LineAt(event->pos().y()) : CurrentLine();
    // An open edit is committed first; if that fails, no menu appears.
    if (line < 0 || !CommitEdit())
        return;
    // The commands act on the current row, so the clicked line has to become current before the
    // menu is built.
    MoveCurrent(line);
    TInspectorRow* row = RowAt(line);
    if (!row)
        return;
    QMenu menu(this);
    menu.setObjectName("rowMenu");
    QAction* reset = menu.addAction(translate("PropertyGrid", "Reset to default"), this, [this] { ResetCurrent(); });
    reset->setObjectName("resetAction");
    reset->setEnabled(FDefaults.IsChanged(*row) && FDefaults.CanReset(*row));
    menu.addSeparator();
    QAction* copy = menu.addAction(translate("PropertyGrid", "Copy value"), this, &TPropertyGrid::CopyValue);
    copy->setObjectName("copyAction");
    // The menu shows the shortcuts beside its items; while it is closed, CommandKey handles the
    // keys.
    copy->setShortcut(QKeySequence::Copy);
    QAction* copyPath = menu.addAction(translate("PropertyGrid", "Copy path"), this, &TPropertyGrid::CopyPath);
    copyPath->setObjectName("copyPathAction");
    copyPath->setShortcut(QKeySequence("Ctrl+Shift+C"));
    QAction* paste = menu.addAction(translate("PropertyGrid", "Paste"), this, [this] { Paste(); });
    paste->setObjectName("pasteAction");
    paste->setShortcut(QKeySequence::Paste);
    paste->setEnabled(!(AttributesOf(row->Editor()) & dsgn::paReadOnly));
    menu.addSeparator();
    // The label and the action share this one reading of the pinned state, so the item does what
    // it says.
    const std::string path = FCurrentPath;
    const bool pinned = FFavourites.Contains(path);
    QAction* favourite = menu.addAction(
        pinned ? translate("PropertyGrid", "Remove from favourites") : translate("PropertyGrid", "Add to favourites"), this,
        [this, path, pinned] { SetFavourite(path, !pinned); });
    favourite->setObjectName("favouriteAction");
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
        ? event->globalPos()
        : viewport()->mapToGlobal(NameRect(line).bottomLeft());
    // Blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(at);
}

QString TPropertyGrid::ToolTipOf(int line)
{
    TInspectorRow* row = RowAt(line);
    return row ? ToQt(DescribeRow(*row, FDefaults)) : QString();
}

QString TPropertyGrid::ValuesToolTipOf(int line)
{
    TInspectorRow* row = RowAt(line);
    try {
        // There is something to list only when several components differ. A line without a row
        // also leaves here, so the index below is in range.
        if (!row || row->Editor().PropCount() < 2 || row->Editor().AllEqual())
            return QString();
    } catch (const std::exception&) {
        return QString();
    }
    // Each component's value, read through a model of its own.
    constexpr size_t MostValues = 12;
    const std::string path = FLines.Lines()[static_cast<size_t>(line)].Path;
    const std::vector<TPersistent*>& selection = FModel.Selection();
    QStringList values;
    for (size_t i = 0; i < selection.size() && i < MostValues; ++i) {
        QString value;
        try {
            // The grid's own editor speaks for the whole selection, so a model with a single
            // component selected is needed to get its value. A component without such a row shows
            // "(none)", and a failure fills just its own line.
            TInspectorModel own(FModel.Form());
            own.Select({ selection[i] });
            TInspectorRow* found = own.FindRow(path);
            value = found ? ToQt(found->Editor().GetValue()) : translate("PropertyGrid", "(none)");
        } catch (const std::exception& e) {
            value = ToQt(DescribeError(e));
        }
        values << ToQt(NameOf(*selection[i])) + ": " + value;
    }
    // With 15 components selected, 12 are listed and the last line says "and 3 more".
    if (selection.size() > MostValues) {
        const int more = static_cast<int>(selection.size() - MostValues);
        values << translate("PropertyGrid", "and %n more", nullptr, more);
    }
    return values.join("\n");
}

bool TPropertyGrid::ShowToolTip(QHelpEvent* event)
{
    // The message under a row tells the failure's exception class.
    const QRect band = MessageRect();
    if (band.contains(event->pos()) && !FEditing->MessageDetail().isEmpty()) {
        QToolTip::showText(event->globalPos(), FEditing->MessageDetail(), viewport(), band);
        return true;
    }
    const int line = LineAt(event->pos().y());
    const QRect value = line >= 0 ? ValueRect(line) : QRect();
    if (value.contains(event->pos())) {
        const QString values = ValuesToolTipOf(line);
        if (values.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), values, viewport(), value);
        return !values.isEmpty();
    }
    // The name area runs from the left edge to the name width. Below the last line the rectangle
    // is empty, so an open tip is hidden.
    const QRect name = line >= 0 ? QRect(0, LineRect(line).top(), FNameWidth, FRowHeight) : QRect();
    if (!name.contains(event->pos())) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), ToolTipOf(line), viewport(), name);
    return true;
}

}
