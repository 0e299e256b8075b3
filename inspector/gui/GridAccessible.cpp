/*
 * Presents the property grid to Qt's accessibility layer as a tree table with one column. A
 * factory, installed once, makes a TGridAccessible for a grid; that creates a TLineAccessible for
 * a line when asked and remembers the id under which Qt's cache holds it. A line item keeps just
 * its grid and line number and looks the line up at each call. Values are read from the row's
 * editor, and writes go through the grid's editing once the line is current. The Notify functions
 * work the other way and tell the screen reader what changed.
 */
#include "inspector/gui/GridAccessible.h"

#include "inspector/core/FormDocument.h"
#include "inspector/gui/GridModel.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"

#include "inspector/gui/GridEditing.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace inspector::gui {

using namespace vcl;

namespace {

// One line of the grid, known by its place: the texts are read afresh
// whenever asked, so the item stays right after the rows are made anew.
// It is the one cell of its row of the grid's table: its name is the
// row's name, its text and value the row's value, and what a screen reader
// writes through the text or value goes through the row's editor as a
// typed value does.
class TLineAccessible : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface,
                        public QAccessibleValueInterface,
                        public QAccessibleActionInterface {
public:
    TLineAccessible(TPropertyGrid* grid, int line)
        : FGrid(grid)
        , FLine(line)
    {
    }

    // An item is not deleted when the grid gets shorter; it reports itself invalid until the grid
    // has a line at its place again.
    bool isValid() const override { return Line() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FGrid ? FGrid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FGrid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    // Null tells the screen reader that the row lacks a feature: a read-only row offers no
    // editable text, and a row whose value is no number offers no value to step. Each cast is
    // needed because the bases lie at different addresses within the object, and the void pointer
    // that is returned carries no type to correct that later.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TableCellInterface:
            return static_cast<QAccessibleTableCellInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return ReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ValueInterface:
            return IsNumber() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        default:
            return nullptr;
        }
    }

    QString text(QAccessible::Text kind) const override
    {
        const TGridLine* line = Line();
        if (!line)
            return QString();
        // Reading a row can run property code that throws, and an exception must not pass through
        // the Qt code that called this.
        try {
            switch (kind) {
            case QAccessible::Name:
                return ToQt(line->Row->Name());
            case QAccessible::Value:
                return Value();
            case QAccessible::Description:
                // Qt passes no level of its own to the platform's bridge.
                return QCoreApplication::translate("GridAccessible", "Level %1. %2")
                    .arg(line->Depth + 1)
                    .arg(FGrid->ToolTipOf(FLine));
            default:
                return QString();
            }
        } catch (const std::exception&) {
            return QString();
        }
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        // Only the value can be written; a request to change the name or description is ignored.
        if (kind == QAccessible::Value)
            Write(text);
    }

    QRect rect() const override
    {
        if (!Line())
            return QRect();
        // LineRect answers in viewport coordinates while Qt expects the screen's, so the corner is
        // mapped and the size kept.
        const QRect line = FGrid->LineRect(FLine);
        return QRect(FGrid->viewport()->mapToGlobal(line.topLeft()), line.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const TGridLine* line = Line();
        if (!line) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        // The lines are not widgets, so the current line stands for the selection, and it has the
        // focus just while the grid itself has it.
        state.selected = FLine == FGrid->CurrentLine();
        state.focused = state.selected && FGrid->hasFocus();
        state.expandable = line->Expandable;
        state.expanded = line->Expanded;
        // A row that cannot expand is not called collapsed, or a screen reader would announce
        // children that it does not have.
        state.collapsed = line->Expandable && !line->Expanded;
        state.readOnly = ReadOnly();
        state.editable = !state.readOnly;
        return state;
    }

    // ---- The cell of its row ----

    bool isSelected() const override { return Line() && FLine == FGrid->CurrentLine(); }
    // There are no header cells; the row's name is already the name of this cell.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return FLine; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // ---- The value as text ----

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // The item has no caret and no selection of its own, so the position is fixed at 0 and
    // requests to move or select do nothing.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString value = Value();
        // Offsets out of range are clamped, and a negative end means the end of the value. For
        // "Height", the offsets 2 and 99 give "ight", as do 2 and -1. The end is clamped to no
        // less than the start, so the length is not negative.
        startOffset = std::clamp(startOffset, 0, static_cast<int>(value.size()));
        endOffset = endOffset < 0 ? static_cast<int>(value.size()) : std::clamp(endOffset, startOffset, static_cast<int>(value.size()));
        return value.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Value().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports the whole value as a single run without formatting.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // ---- Writing the value, as typed into the row ----

    void deleteText(int startOffset, int endOffset) override
    {
        // Paste takes a whole value, so the piece is cut from the current text and the full result
        // is written: removing 1 to 2 from "120" writes "10". An end before the start removes
        // nothing.
        QString value = Value();
        Write(value.remove(startOffset, std::max(endOffset - startOffset, 0)));
    }
    void insertText(int offset, const QString& text) override
    {
        QString value = Value();
        // The offset is clamped because QString::insert fills a gap past the end with spaces. An
        // insert at 9 into "12" is made at 2 and so appends.
        Write(value.insert(std::clamp(offset, 0, static_cast<int>(value.size())), text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        QString value = Value();
        // The replacement is a single write, not a deletion followed by an insertion, so the
        // editor does not see the half-changed text in between.
        Write(value.replace(startOffset, std::max(endOffset - startOffset, 0), text));
    }

    // A row that shows a number has a value a screen reader can set, or
    // step by one.
    QVariant currentValue() const override { return Value().toDouble(); }
    // The number is written as text, along the same way as the other edits.
    void setCurrentValue(const QVariant& value) override { Write(value.toString()); }
    // An empty variant means that no limit is stated, here and for the minimum.
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

    // ---- The row's commands ----

    QStringList actionNames() const override
    {
        const TGridLine* line = Line();
        if (!line)
            return {};
        QStringList names;
        // A row whose text cannot be typed may still open a dialog, so it keeps the press action.
        if (!ReadOnly() || (AttributesOf(line->Row->Editor()) & dsgn::paDialog))
            names << pressAction();
        if (line->Expandable)
            names << toggleAction();
        // The focus action is offered on each existing line, read-only or not.
        names << setFocusAction();
        return names;
    }

    QString localizedActionDescription(const QString& name) const override
    {
        if (name == pressAction())
            return QCoreApplication::translate("GridAccessible", "Edits the value: steps a list, toggles a Boolean, opens a dialog");
        if (name == toggleAction())
            return QCoreApplication::translate("GridAccessible", "Expands or collapses the row");
        if (name == setFocusAction())
            return QCoreApplication::translate("GridAccessible", "Makes the row current");
        return QString();
    }

    // A command runs once the call that asked for it has returned, so that
    // a dialog it opens does not hold the screen reader's call.
    void doAction(const QString& name) override
    {
        const TGridLine* line = Line();
        // The name is checked against what the row offers now, so a request to toggle a row that
        // cannot expand is dropped.
        if (!line || !actionNames().contains(name))
            return;
        // The path is kept, not the line pointer or number, because the rows may have been made
        // anew by the time the timer fires.
        const std::string path = line->Path;
        QPointer<TPropertyGrid> grid = FGrid;
        // The grid is the timer's context, so Qt drops the call if the grid is destroyed first.
        QTimer::singleShot(0, grid, [grid, path, name] {
            // Each command starts by making the row current, since EditCurrent works on the
            // current row. For the focus action this is all there is to do.
            if (!grid || !grid->SetCurrentPath(path))
                return;
            if (name == pressAction())
                grid->EditCurrent();
            else if (name == toggleAction())
                grid->SetExpanded(path, !grid->Lines().IsExpanded(path));
        });
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Looks the line up in the grid's present list, and gives null when the grid is gone or the
    // number is out of range. The pointer leads into that list, so it must not be kept past
    // anything that makes the rows anew.
    const TGridLine* Line() const
    {
        if (!FGrid || FLine < 0 || FLine >= static_cast<int>(FGrid->Lines().Lines().size()))
            return nullptr;
        return &FGrid->Lines().Lines()[static_cast<size_t>(FLine)];
    }

    bool ReadOnly() const
    {
        const TGridLine* line = Line();
        // A missing line counts as read-only, so no way to write is offered for it.
        return !line || (AttributesOf(line->Row->Editor()) & dsgn::paReadOnly) != 0;
    }

    bool IsNumber() const
    {
        // True only for a number that can also be written. The whole text has to convert: "12"
        // does, while "12 px", an empty text and the "(different)" of unequal components do not.
        bool number = false;
        Value().toDouble(&number);
        return number && !ReadOnly();
    }

    QString Value() const
    {
        const TGridLine* line = Line();
        if (!line)
            return QString();
        try {
            // As the cell shows it: components that differ say so.
            dsgn::TPropertyEditor& editor = line->Row->Editor();
            if (editor.PropCount() > 1 && !editor.AllEqual())
                return translate("PropertyGrid", "(different)");
            return ToQt(editor.GetVisualValue());
        } catch (const std::exception&) {
            // A value that cannot be read is given as an empty text, so the callers in this class
            // need no handling of their own.
            return QString();
        }
    }

    // The text goes to the row as a pasted text does: through its editor,
    // as one undo step, a failure shown under the row.
    void Write(const QString& text)
    {
        const TGridLine* line = Line();
        // Paste is given no row and works on the current one, so the row has to be made current
        // first. If the grid refuses, the text is dropped; otherwise it would land in another row.
        // The line pointer is not used after this call.
        if (!line || !FGrid->SetCurrentPath(line->Path))
            return;
        FGrid->Editing().Paste(text);
    }

    // Becomes null by itself when the grid is destroyed, which the methods test for.
    QPointer<TPropertyGrid> FGrid;
    // Zero-based, and equal to both the row number and the child index in TGridAccessible.
    int FLine = 0;
};

// The grid: a tree table of one column, a row of it for each line.
class TGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TGridAccessible(TPropertyGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Tree)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the table is added here; the other interfaces are left to the widget's own answer.
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // ---- The table ----

    QAccessibleInterface* cellAt(int row, int column) const override { return column == 0 ? child(row) : nullptr; }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override
    {
        return column == 0 ? QCoreApplication::translate("GridAccessible", "Property") : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int columnCount() const override { return 1; }
    // Lines, rows and children are the same things under the same numbers, so a row number can be
    // passed to child() and compared with CurrentLine().
    int rowCount() const override { return childCount(); }
    // CurrentLine() is negative when no row is current, and then nothing is selected.
    int selectedCellCount() const override { return Grid()->CurrentLine() >= 0 ? 1 : 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        const int current = Grid()->CurrentLine();
        return current >= 0 ? QList<QAccessibleInterface*> { child(current) } : QList<QAccessibleInterface*> {};
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        const int current = Grid()->CurrentLine();
        return current >= 0 ? QList<int> { current } : QList<int> {};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == Grid()->CurrentLine(); }
    // Selecting a row makes it current; the grid has one current row.
    bool selectRow(int row) override
    {
        // The row number comes from the caller, so its range is checked before it indexes the
        // lines. The result tells whether the grid accepted the new current row.
        return row >= 0 && row < rowCount() && Grid()->SetCurrentPath(Grid()->Lines().Lines()[static_cast<size_t>(row)].Path);
    }
    bool selectColumn(int) override { return false; }
    // Refused, because a row stops being current only when another one takes its place.
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The items go with the grid; those Qt's cache has already let go of
    // are known by their id, never by a pointer that may dangle.
    ~TGridAccessible() override
    {
        for (const QAccessible::Id id : FItems) {
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return static_cast<int>(Grid()->Lines().Lines().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The items by place live in Qt's cache until the grid goes.
        while (static_cast<int>(FItems.size()) <= index)
            FItems.push_back(QAccessible::registerAccessibleInterface(
                new TLineAccessible(Grid(), static_cast<int>(FItems.size()))));
        QAccessibleInterface* item = QAccessible::accessibleInterface(FItems[static_cast<size_t>(index)]);
        // Qt's cache has dropped this item, so a new one is registered and its id takes over the
        // same place.
        if (!item) {
            item = new TLineAccessible(Grid(), index);
            FItems[static_cast<size_t>(index)] = QAccessible::registerAccessibleInterface(item);
        }
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Both limits are needed: FItems is shorter than the grid while some lines have not been
        // asked for, and longer once the grid has lost lines. No item is created here, so an
        // unknown one gives -1.
        for (size_t i = 0; i < FItems.size() && static_cast<int>(i) < childCount(); ++i) {
            if (QAccessible::accessibleInterface(FItems[i]) == child)
                return static_cast<int>(i);
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point is in screen coordinates, as are the rectangles of the items. The search goes
        // from the top and creates the items it passes.
        const int count = childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* item = child(i);
            if (item->rect().contains(x, y))
                return item;
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // Keyboard focus stays with the grid widget, so the current line is named as the part of
        // it that has the focus.
        const int current = Grid()->CurrentLine();
        return current >= 0 ? child(current) : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return translate("PropertyGrid", "Properties");
        return QAccessibleWidget::text(kind);
    }

private:
    // The cast holds because the constructor accepts nothing but a TPropertyGrid.
    TPropertyGrid* Grid() const { return static_cast<TPropertyGrid*>(widget()); }

    // The ids by line number. Mutable because child() is const and still adds items; the list does
    // not shrink along with the grid.
    mutable std::vector<QAccessible::Id> FItems;
};

// Qt calls this for objects of other kinds too, and null lets it go on to its other factories.
QAccessibleInterface* MakeGridAccessible(const QString&, QObject* object)
{
    if (auto* grid = qobject_cast<TPropertyGrid*>(object))
        return new TGridAccessible(grid);
    return nullptr;
}

}

void InstallGridAccessibility()
{
    // A local static is initialised once, so further calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeGridAccessible);
        return true;
    }();
    (void)installed;
}

void NotifyCurrentLine(TPropertyGrid& grid)
{
    const int line = grid.CurrentLine();
    // Without a listening screen reader or a current line there is nothing to announce.
    if (!QAccessible::isActive() || line < 0)
        return;
    QAccessibleEvent event(&grid, QAccessible::Focus);
    // The event names the line by its index, which Qt resolves through child() of the grid's
    // interface.
    event.setChild(line);
    QAccessible::updateAccessibility(&event);
}

}

namespace inspector::gui {

void NotifyChangedValues(TPropertyGrid& grid, const TDocumentChange& change)
{
    // Leaves early so that no items are created for the lines when nobody listens.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&grid);
    if (!tree)
        return;
    const std::vector<TGridLine>& lines = grid.Lines().Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line goes with its top-level property: "Font.Size" is written
        // as Font.
        const std::string& path = lines[i].Path;
        // "Font.Size" is looked up as "Font". In a path without a dot, find gives npos and substr
        // keeps the whole path, so "Height" stays "Height".
        if (!change.Touches(path.substr(0, path.find('.'))))
            continue;
        if (QAccessibleInterface* item = tree->child(static_cast<int>(i))) {
            // The text is read from the item now, so the grid must have its new values before this
            // function is called.
            QAccessibleValueChangeEvent event(item, item->text(QAccessible::Value));
            QAccessible::updateAccessibility(&event);
        }
    }
}

}
