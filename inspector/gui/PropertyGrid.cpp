/*
 * Keeps the current row as a path and works out a line's place from the line list, the favourites'
 * captions and the message row, a geometry that hit testing and scrolling share. Mouse and key
 * events lead to MoveCurrent, SetExpanded or a call to FEditing, which holds the in-place editor
 * and the message. New rows, a new filter and opened or closed rows go through Reload, which then
 * sets the scroll range, places the editor and repaints. Code that changes the row height, the
 * name column's width or the scroll position has to call PlaceEditor as well.
 */
#include "inspector/gui/PropertyGrid.h"

#include "inspector/gui/GridAccessible.h"
#include "inspector/gui/GridPainter.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"
#include "inspector/gui/ValueEditor.h"
#include "inspector/gui/ValueList.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace inspector::gui {

using namespace vcl;

namespace {

// How near the divider between the columns a press grabs it.
constexpr int DividerGrip = 3;

}

TPropertyGrid::TPropertyGrid(TFormDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent)
    , FModel(document.Model())
    , FLines(document.Model())
    , FEditing(std::make_unique<TGridEditing>(*this, document))
    , FPainter(std::make_unique<TGridPainter>(*this))
{
    setObjectName("propertyGrid");
    setFocusPolicy(Qt::StrongFocus);
    // Move events have to arrive with no button held, or mouseMoveEvent could not change the
    // cursor over the divider and the numeric names.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so PaintLines has to cover the whole area
    // asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The message line under an edited row comes and goes with each key;
    // a scroll bar that came and went with it would lay the window out
    // again every time.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Comes before UpdateScrollBar, which reads the row height. The favourites are set before it
    // too, since their captions add to the content's height.
    UpdateMetrics();
    InstallGridAccessibility();
    connect(this, &TPropertyGrid::CurrentChanged, this, [this] { NotifyCurrentLine(*this); });
    FLines.SetFavourites(FFavourites.Paths());
    UpdateScrollBar();
}

// Defined here and not in the header, where TGridPainter is only declared and a unique_ptr could
// not delete it.
TPropertyGrid::~TPropertyGrid() = default;

// ---- Editing, which the grid's editing state does --------------------------

bool TPropertyGrid::StartEdit(const QString* typed)
{
    return FEditing->StartEdit(typed);
}

bool TPropertyGrid::CommitEdit()
{
    return FEditing->CommitEdit();
}

bool TPropertyGrid::CommitEditEach()
{
    return FEditing->CommitEditEach();
}

void TPropertyGrid::CancelEdit()
{
    FEditing->CancelEdit();
}

TValueEditor* TPropertyGrid::Editor() const
{
    return FEditing->Editor();
}

TValueList* TPropertyGrid::ValueList() const
{
    return FEditing->ValueList();
}

void TPropertyGrid::OpenValueList()
{
    FEditing->OpenValueList();
}

void TPropertyGrid::EditCurrent()
{
    FEditing->EditCurrent();
}

void TPropertyGrid::DoubleClickCurrent()
{
    FEditing->DoubleClickCurrent();
}

bool TPropertyGrid::ResetCurrent()
{
    return FEditing->ResetCurrent();
}

bool TPropertyGrid::ToggleCurrent()
{
    return FEditing->ToggleCurrent();
}

void TPropertyGrid::MessageChanged()
{
    UpdateScrollBar();
    viewport()->update();
}

// ---- Lines and geometry ----------------------------------------------------

// Row heights and indents come from the font, so the grid is right at any
// font size and scale factor.
void TPropertyGrid::UpdateMetrics()
{
    // A font 20 pixels high gives rows of 20 + 5 = 25 and an indent of 15. With one 12 high the
    // least padding of 4 applies, and rows are 16 high.
    const QFontMetrics metrics(font());
    FRowHeight = metrics.height() + std::max(metrics.height() / 4, 4);
    FIndent = std::max(metrics.height() * 3 / 4, 8);
}

void TPropertyGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateMetrics();
        UpdateScrollBar();
        FEditing->PlaceEditor();
        viewport()->update();
    }
}

void TPropertyGrid::Reload()
{
    FLines.Reload();
    // Only an empty path takes the first line. A path whose row is hidden, by the filter or a
    // collapsed parent, is kept, so the row is current again once a line shows it.
    if (CurrentLine() < 0 && !FLines.Lines().empty() && FCurrentPath.empty())
        FCurrentPath = FLines.Lines().front().Path;
    // Comes before the scroll range is set, because ContentHeight reads the message that the
    // editing holds.
    FEditing->AfterReload();
    UpdateScrollBar();
    FEditing->PlaceEditor();
    viewport()->update();
}

void TPropertyGrid::Refresh()
{
    FEditing->CloseValueList();
    FModel.Rebuild();
    Reload();
}

void TPropertyGrid::SetFilter(const QString& text)
{
    // The pending edit is written while its row still has a line. The result is not tested: the
    // filter applies even when the write fails.
    CommitEdit();
    FLines.SetFilter(FromQt(text));
    Reload();
}

int TPropertyGrid::CurrentLine() const
{
    // Looked up by path each time, so no stored index goes stale when a reload adds, removes or
    // moves lines; -1 when nothing is current or its row has no line.
    return FCurrentPath.empty() ? -1 : FLines.IndexOf(FCurrentPath);
}

bool TPropertyGrid::SetCurrentPath(const std::string& path)
{
    const int line = FLines.IndexOf(path);
    if (line < 0)
        return false;
    MoveCurrent(line);
    return true;
}

void TPropertyGrid::SetExpanded(const std::string& path, bool expanded)
{
    if (FLines.IsExpanded(path) == expanded)
        return;
    FLines.SetExpanded(path, expanded);
    Reload();
}

TInspectorRow* TPropertyGrid::RowAt(int line) const
{
    const auto& lines = FLines.Lines();
    return line >= 0 && line < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line)].Row : nullptr;
}

int TPropertyGrid::ContentHeight() const
{
    const int lines = static_cast<int>(FLines.Lines().size());
    const int captions = FLines.FavouriteLines() > 0 ? 2 : 0;
    return (lines + captions) * FRowHeight + (FEditing->MessageKind() != TMessageKind::mkNone ? FRowHeight : 0);
}

// The top of a line in the content; the message takes a line of its own
// under the edited row.
int TPropertyGrid::LineTop(int line) const
{
    int top = line * FRowHeight;
    // The favourites section and the rest each have a caption line.
    if (FLines.FavouriteLines() > 0)
        top += (line >= FLines.FavouriteLines() ? 2 : 1) * FRowHeight;
    if (FEditing->MessageKind() != TMessageKind::mkNone) {
        const int edited = FLines.IndexOf(FEditing->MessagePath());
        if (edited >= 0 && line > edited)
            top += FRowHeight;
    }
    return top;
}

int TPropertyGrid::LineAt(int y) const
{
    const int contentY = y + verticalScrollBar()->value();
    const int count = static_cast<int>(FLines.Lines().size());
    // At most three lines (two captions, a message) come before a line's own.
    for (int line = std::max(0, contentY / FRowHeight - 3); line < count; ++line) {
        const int top = LineTop(line);
        if (contentY < top)
            return -1;
        if (contentY < top + FRowHeight)
            return line;
    }
    return -1;
}

QRect TPropertyGrid::LineRect(int line) const
{
    return QRect(0, LineTop(line) - verticalScrollBar()->value(), viewport()->width(), FRowHeight);
}

QRect TPropertyGrid::NameRect(int line) const
{
    const QRect whole = LineRect(line);
    const int depth = line >= 0 && line < static_cast<int>(FLines.Lines().size())
        ? FLines.Lines()[static_cast<size_t>(line)].Depth
        : 0;
    // One indent more than the depth leaves room for the expander: at depth 1 with an indent of 12
    // the name starts at 24 and the expander takes the 12 pixels before it.
    const int left = (depth + 1) * FIndent;
    // The reset button has its own place at the cell's right.
    const QRect button = ResetButtonRect(line);
    const int right = button.isEmpty() ? FNameWidth : button.left() - 2;
    return QRect(left, whole.top(), std::max(right - left, 0), FRowHeight - 1);
}

QRect TPropertyGrid::ValueRect(int line) const
{
    const QRect whole = LineRect(line);
    return QRect(FNameWidth + 1, whole.top(), std::max(whole.width() - FNameWidth - 1, 0), FRowHeight - 1);
}

QRect TPropertyGrid::ExpanderRect(int line) const
{
    const QRect name = NameRect(line);
    return QRect(name.left() - FIndent, name.top(), FIndent, FRowHeight - 1);
}

QRect TPropertyGrid::MessageRect() const
{
    const int edited = FEditing->MessageKind() != TMessageKind::mkNone ? FLines.IndexOf(FEditing->MessagePath()) : -1;
    if (edited < 0)
        return QRect();
    return LineRect(edited).translated(0, FRowHeight);
}

QRect TPropertyGrid::CheckBoxRect(int line) const
{
    TInspectorRow* row = RowAt(line);
    if (!row || !IsCheckBox(row->Editor()))
        return QRect();
    // The glyph sits a pixel inside the cell's top-left corner and is a
    // little less high than the cell; its text begins two pixels after it.
    const QRect value = ValueRect(line);
    return QRect(value.left(), value.top(), std::min(value.height() - 2, value.width()), value.height());
}

void TPropertyGrid::UpdateScrollBar()
{
    const int page = viewport()->height();
    // The bar counts in pixels. Content 260 high in a viewport of 200 gives a range of 0 to 60;
    // when the range shrinks below the value, Qt lowers the value and scrollContentsBy runs.
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(FRowHeight);
    verticalScrollBar()->setRange(0, std::max(ContentHeight() - page, 0));
}

void TPropertyGrid::EnsureVisible(int line)
{
    if (line < 0)
        return;
    const int top = LineTop(line);
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + FRowHeight > bar->value() + viewport()->height())
        bar->setValue(top + FRowHeight - viewport()->height());
}

void TPropertyGrid::MoveCurrent(int line)
{
    const auto& lines = FLines.Lines();
    // Callers pass unchecked lines, such as count - 1 = -1 in an empty grid, and rely on this
    // test.
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    const std::string path = lines[static_cast<size_t>(line)].Path;
    if (PathKey(path) == PathKey(FCurrentPath))
        return;
    // Read before FCurrentPath changes, since CurrentLine works from it.
    const int previous = CurrentLine();
    FCurrentPath = path;
    // Scrolling comes before the LineRect calls, whose rectangles depend on the scroll position.
    // The signal comes last, so a slot finds the new path in place.
    EnsureVisible(line);
    if (previous >= 0)
        viewport()->update(LineRect(previous));
    viewport()->update(LineRect(line));
    emit CurrentChanged();
}

void TPropertyGrid::SetNameWidth(int width)
{
    FNameWidth = std::max(width, 3 * FIndent);
    FNameWidthSet = true;
    FEditing->PlaceEditor();
    viewport()->update();
}

void TPropertyGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (!FNameWidthSet)
        FNameWidth = std::max(viewport()->width() * 2 / 5, 3 * FIndent);
    UpdateScrollBar();
    FEditing->PlaceEditor();
}

void TPropertyGrid::scrollContentsBy(int, int)
{
    // The deltas are not needed: the lines' places are worked out from the scroll bar's value.
    FEditing->PlaceEditor();
    viewport()->update();
}

// ---- Painting --------------------------------------------------------------

// Only the lines in the region asked for are drawn: moving the current row
// repaints two lines, not the grid.
void TPropertyGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.setClipRect(area);
    // The painter works in content coordinates from here. QRect::bottom() is the last pixel row
    // inside, so the 1 makes the end exclusive: with an offset of 100, rows 40 to 59 of the
    // viewport become 140 to 160.
    const int offset = verticalScrollBar()->value();
    painter.translate(0, -offset);
    PaintLines(painter, viewport()->width(), offset + area.top(), offset + area.bottom() + 1);
}

void TPropertyGrid::PaintLines(QPainter& painter, int width, int top, int bottom)
{
    FPainter->PaintLines(painter, width, top, bottom);
}

// ---- Mouse and keys ----------------------------------------------------------

void TPropertyGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // The divider is tested before the lines, so it can be grabbed below the last one too, and
    // dragging it leaves a pending edit open. At 150 it reacts from 147 to 153.
    if (std::abs(at.x() - FNameWidth) <= DividerGrip) {
        FDraggingDivider = true;
        return;
    }
    const int line = LineAt(at.y());
    if (line < 0)
        return;
    // A failed write stops the click: the editor stays open and the current row does not change.
    if (!CommitEdit())
        return;
    // A copy, because the calls below can remake the list that holds the line.
    const TGridLine target = FLines.Lines()[static_cast<size_t>(line)];
    if (ResetButtonRect(line).contains(at)) {
        ResetCurrent();
        return;
    }
    if (target.Expandable && ExpanderRect(line).contains(at)) {
        MoveCurrent(line);
        SetExpanded(target.Path, !target.Expanded);
        return;
    }
    MoveCurrent(line);
    // The check box lies inside the value cell, so it is tested first; otherwise a click on it
    // would open the editor.
    if (CheckBoxRect(line).contains(at))
        ToggleCurrent();
    else if (ValueRect(line).contains(at))
        StartEdit();
    else if (NameRect(line).contains(at))
        FEditing->StartDrag(line, at);
}

void TPropertyGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (FDraggingDivider) {
        // The inner max keeps the upper bound from falling below the lower one, as std::clamp
        // requires: with an indent of 12, a viewport 60 wide gives 36 to 36, not 36 to 24.
        FNameWidth = std::clamp(at.x(), 3 * FIndent, std::max(viewport()->width() - 3 * FIndent, 3 * FIndent));
        FNameWidthSet = true;
        FEditing->PlaceEditor();
        viewport()->update();
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && FEditing->DragTo(at, event->modifiers()))
        return;
    const int line = LineAt(at.y());
    const bool numericName = line >= 0 && NameRect(line).contains(at) && IsNumeric(RowAt(line)->Editor());
    viewport()->setCursor(std::abs(at.x() - FNameWidth) <= DividerGrip ? Qt::SplitHCursor
            : numericName                                              ? Qt::SizeHorCursor
                                                                       : Qt::ArrowCursor);
}

void TPropertyGrid::mouseReleaseEvent(QMouseEvent* event)
{
    FDraggingDivider = false;
    FEditing->EndDrag();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TPropertyGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int line = LineAt(at.y());
    if (line < 0 || event->button() != Qt::LeftButton)
        return;
    // Qt has already sent the first press, which opened or closed the row if it hit the expander;
    // the last case below leaves the expander out so as not to undo that.
    const TGridLine target = FLines.Lines()[static_cast<size_t>(line)];
    MoveCurrent(line);
    // The second click of a double click on a check box toggles it again.
    if (CheckBoxRect(line).contains(at))
        ToggleCurrent();
    // On an event's name too: it makes the handler, as on its value.
    else if (ValueRect(line).contains(at) || dynamic_cast<dsgn::TMethodProperty*>(&RowAt(line)->Editor()))
        DoubleClickCurrent();
    else if (target.Expandable && !ExpanderRect(line).contains(at))
        SetExpanded(target.Path, !target.Expanded);
}

void TPropertyGrid::keyPressEvent(QKeyEvent* event)
{
    if (CommandKey(event))
        return;
    const int current = CurrentLine();
    const int count = static_cast<int>(FLines.Lines().size());
    const TGridLine* line = current >= 0 ? &FLines.Lines()[static_cast<size_t>(current)] : nullptr;
    const int page = std::max(viewport()->height() / FRowHeight - 1, 1);
    switch (event->key()) {
    case Qt::Key_Up:
        return MoveCurrent(std::max(current - 1, 0));
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            if (StartEdit())
                OpenValueList();
            return;
        }
        return MoveCurrent(std::min(current + 1, count - 1));
    case Qt::Key_PageUp:
        return MoveCurrent(std::max(current - page, 0));
    case Qt::Key_PageDown:
        return MoveCurrent(std::min(current + page, count - 1));
    case Qt::Key_Home:
        return MoveCurrent(0);
    case Qt::Key_End:
        return MoveCurrent(count - 1);
    case Qt::Key_Right:
        if (line && line->Expandable && !line->Expanded)
            SetExpanded(line->Path, true);
        else if (line && line->Expanded)
            MoveCurrent(current + 1);
        return;
    case Qt::Key_Left:
        if (line && line->Expanded) {
            SetExpanded(line->Path, false);
        } else if (line && line->Row->Parent()) {
            SetCurrentPath(line->Row->Parent()->Path());
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        StartEdit();
        return;
    default:
        break;
    }
    // Tested before the typing below, since a blank is printable and would open the editor.
    if (event->key() == Qt::Key_Space && !event->modifiers() && line && IsCheckBox(line->Row->Editor())) {
        ToggleCurrent();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        StartEdit(&text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Every event may read the rows, so a component freed elsewhere leaves
// the selection first.
bool TPropertyGrid::event(QEvent* event)
{
    FEditing->CheckSelection();
    return QAbstractScrollArea::event(event);
}

bool TPropertyGrid::viewportEvent(QEvent* event)
{
    // The viewport's events come through here and not through event(), so the selection is checked
    // in both.
    FEditing->CheckSelection();
    if (event->type() == QEvent::ToolTip)
        return ShowToolTip(static_cast<QHelpEvent*>(event));
    return QAbstractScrollArea::viewportEvent(event);
}

void TPropertyGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

}
