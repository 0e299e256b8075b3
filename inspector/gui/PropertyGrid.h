#pragma once

// The inspector grid: one line per row of the selected components, the
// name cell drawn by the row editor's PropDrawName and the value cell by
// its PropDrawValue, both on a canvas over the grid's own painter. Rows
// with sub-properties expand and collapse. The grid lays out and
// navigates; its painting is a TGridPainter of its own, and its editing
// (in place through the row's editor, with its value list, its dialog and
// a preview of what a typed number would give) a TGridEditing.

#include "inspector/core/FormDocument.h"
#include "inspector/gui/DefaultValues.h"
#include "inspector/gui/Favourites.h"
#include "inspector/gui/GridEditing.h"
#include "inspector/gui/GridModel.h"

#include <QAbstractScrollArea>

class QHelpEvent;

#include <memory>
#include <string>

namespace inspector::gui {

class TGridPainter;

class TPropertyGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    using TMessageKind = gui::TMessageKind;

    // Shows the document's model and writes through the document; it is
    // not owned and must outlive the grid, and keep its form and model
    // while the grid lives.
    explicit TPropertyGrid(TFormDocument& document, QWidget* parent = nullptr);
    ~TPropertyGrid() override;

    TGridModel& Lines() { return FLines; }
    const TGridModel& Lines() const { return FLines; }

    // Makes the lines anew after the model's rows changed (a new selection,
    // a rebuild); the expanded rows and the current row stay, by path.
    void Reload();
    // Makes the rows anew after values changed outside the document.
    void Refresh();
    void SetFilter(const QString& text);

    int CurrentLine() const;
    std::string CurrentPath() const { return FCurrentPath; }
    // False when no line shows that row.
    bool SetCurrentPath(const std::string& path);
    void SetExpanded(const std::string& path, bool expanded);

    // Opens the in-place editor on the current row; false when there is
    // no current row. `typed` replaces the text, as when typing starts it.
    bool StartEdit(const QString* typed = nullptr);
    // Writes the pending edit, if its text changed, to the components it
    // was started on. False when the write failed: the error shows beside
    // the row and the editor stays open with the typed text.
    bool CommitEdit();
    // Alt+Enter: writes the pending text to each selected component on its
    // own, so an expression reads that component's values ("Width + 10"
    // widens each by 10); all or none are written, as one undo step.
    bool CommitEditEach();
    // While a drag on a numeric row's name writes; the writes of one drag
    // are one undo step, recorded when it ends.
    bool IsDragging() const { return FEditing->IsDragging(); }
    void CancelEdit();
    TValueEditor* Editor() const;
    // The open value list, or nullptr.
    TValueList* ValueList() const;
    void OpenValueList();
    // Calls the current row's Edit, as its ellipsis button does.
    void EditCurrent();
    // A double-click on the current row's value: Edit for a row with a
    // dialog, else the next entry of its value list.
    void DoubleClickCurrent();

    // The row commands, on the current row; each write is one undo step.
    // Reset writes the value a new component of the class has; false
    // when the row has none or cannot be written.
    bool ResetCurrent();
    // Toggles the current row's check box, as a click on it or Space does.
    bool ToggleCurrent();
    // Ctrl+C, Ctrl+Shift+C and Ctrl+V: the value text, the path with the
    // first component's name ("Sample1.Font.Size"), and a text written
    // through the row's SetValue.
    void CopyValue();
    void CopyPath();
    bool Paste();
    TDefaultValues& Defaults() { return FDefaults; }
    // Pinned rows show in the favourites section at the top, in every
    // window and every run.
    bool IsFavourite(const std::string& path) const { return FFavourites.Contains(path); }
    // A pin that the settings file does not take holds for this run;
    // SettingsFailed tells why.
    void SetFavourite(const std::string& path, bool pinned);
    // Why the favourites were not read from the settings file; empty when
    // they were.
    const QString& SettingsProblem() const { return FFavourites.ReadProblem(); }
    // The captions above the favourites and above the other rows, in
    // viewport coordinates; empty while nothing is pinned.
    QRect FavouritesCaptionRect() const;
    QRect PropertiesCaptionRect() const;
    // Whether the line's value differs from its default (its name is bold).
    bool IsChanged(int line);
    // The small reset button the current line shows when it is changed;
    // empty on other lines.
    QRect ResetButtonRect(int line) const;
    // The row name's tooltip text.
    QString ToolTipOf(int line);
    // The value cell's tooltip where the components' values differ: each
    // component's value, one a line; empty on other rows.
    QString ValuesToolTipOf(int line);

    QString Message() const { return FEditing->Message(); }
    TMessageKind MessageKind() const { return FEditing->MessageKind(); }
    TGridEditing& Editing() { return *FEditing; }

    int RowHeight() const { return FRowHeight; }
    // How far each level of sub-rows is set in.
    int Indent() const { return FIndent; }
    int NameWidth() const { return FNameWidth; }
    // Whether the user chose the name column's width (dragging the
    // divider); until then it follows the grid's width.
    bool NameWidthChosen() const { return FNameWidthSet; }
    void SetNameWidth(int width);
    // The top of a line in the content, and the content's height: the
    // lines, the captions of the favourites section and the message line
    // under the edited row.
    int LineTop(int line) const;
    int ContentHeight() const;
    // Line rectangles in viewport coordinates.
    QRect LineRect(int line) const;
    QRect NameRect(int line) const;
    QRect ValueRect(int line) const;
    QRect ExpanderRect(int line) const;
    // The message line under the edited row; empty while there is none.
    QRect MessageRect() const;
    // The check box at the left of a Boolean or set-element row's value,
    // as its editor draws it; empty on other rows.
    QRect CheckBoxRect(int line) const;
    // The row a line shows; nullptr past the lines.
    TInspectorRow* RowAt(int line) const;
    // The message under the edited row came, changed or went.
    void MessageChanged();

    // Paints the lines that meet [top, bottom) of the grid's content,
    // `width` wide, with the painter's origin at the content's top.
    void PaintLines(QPainter& painter, int width, int top, int bottom);

signals:
    // After a write through the grid that succeeded.
    void WriteSucceeded();
    void CurrentChanged();
    // A pending edit ended without a write, as its components were freed
    // or renamed meanwhile; also when a selected component was freed.
    void EditDropped(const QString& why);
    // Freed components left the selection.
    void SelectionFreed();
    // The settings file did not take a change of the favourites.
    void SettingsFailed(const QString& why);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void UpdateMetrics();
    // Ctrl+C, Ctrl+Shift+C, Ctrl+V; false for other keys.
    bool CommandKey(QKeyEvent* event);
    bool ShowToolTip(QHelpEvent* event);
    int LineAt(int y) const;
    void UpdateScrollBar();
    void MoveCurrent(int line);
    void EnsureVisible(int line);

    TInspectorModel& FModel;
    TGridModel FLines;
    std::string FCurrentPath;
    int FRowHeight = 18;
    int FIndent = 12;
    int FNameWidth = 150;
    bool FDraggingDivider = false;
    bool FNameWidthSet = false;
    // A cache of the defaults, filled as rows are drawn.
    mutable TDefaultValues FDefaults;
    TFavourites FFavourites;
    std::unique_ptr<TGridEditing> FEditing;
    std::unique_ptr<TGridPainter> FPainter;
};

}
