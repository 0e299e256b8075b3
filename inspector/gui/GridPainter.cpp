/*
 * Draws the grid's content in one pass over the model's lines. PaintLines finds which lines meet
 * the exposed strip and draws captions, rules and the message band around them, while PaintLine
 * fills one line's two cells and lets the row's editor draw into them through a canvas laid over
 * the same painter. Positions and sizes are asked from the grid, and nothing here changes a row.
 * Exceptions from an editor end at the cell being drawn, so one bad row does not stop the rest.
 */
#include "inspector/gui/GridPainter.h"

#include "inspector/gui/Colours.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace inspector::gui {

using namespace vcl;

namespace {

// QRect::right() is left + width - 1, while a TRect ends one past its last pixel, so the edges are
// computed from the size: left 10 and width 100 give right 110, not 109.
TRect ToTRect(const QRect& rect)
{
    return Rect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

// The grid's font as a canvas font.
void SetCanvasFont(TFont& font, const QFont& source)
{
    // A font set in points has a pixel size of -1, and then QFontInfo supplies the real one. The
    // negative height means character height without the leading, as usual for a VCL font.
    font.SetName(FromQt(source.family()));
    font.SetHeight(-std::max(source.pixelSize() > 0 ? source.pixelSize() : QFontInfo(source).pixelSize(), 1));
    font.SetStyle(0);
}

}

TGridPainter::TGridPainter(TPropertyGrid& grid)
    : FGrid(grid)
{
}

void TGridPainter::PaintLines(QPainter& painter, int width, int top, int bottom)
{
    const QPalette& palette = FGrid.palette();
    const int rowHeight = FGrid.RowHeight();
    const TGridModel& model = FGrid.Lines();
    const TGridEditing& editing = FGrid.Editing();
    // Each line fills its own cells; only what lies below the lines is
    // filled here.
    const int contentBottom = FGrid.ContentHeight();
    if (bottom > contentBottom)
        painter.fillRect(
            QRect(0, std::max(top, contentBottom), width, bottom - std::max(top, contentBottom)), palette.base());
    auto canvas = FCanvasCache.CanvasOn(painter);
    TFont gridFont;
    SetCanvasFont(gridFont, FGrid.font());
    const auto& lines = model.Lines();
    const int current = FGrid.CurrentLine();
    // Stays -1 when there is no message or its row is not among the lines, and then no band is
    // drawn.
    const int edited = editing.MessageKind() != TMessageKind::mkNone ? model.IndexOf(editing.MessagePath()) : -1;
    const QColor rule = palette.mid().color().lighter(130);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        // The caption lies in the row above its line, so it is drawn before the test that ends the
        // loop. With rows 20 high, a line at 100 and bottom at 95, the line is out of sight but
        // its caption from 80 to 100 is not.
        const int lineTop = FGrid.LineTop(i);
        if (model.FavouriteLines() > 0 && (i == 0 || i == model.FavouriteLines()) && lineTop > top)
            PaintCaption(painter, QRect(0, lineTop - rowHeight, width, rowHeight),
                i == 0 ? translate("PropertyGrid", "Favourites") : translate("PropertyGrid", "Properties"));
        if (lineTop >= bottom)
            break;
        // The edited line is kept even when it lies above the strip, because its message band
        // hangs below it: with rows of 20, a line at 40 ends at 60, but its band reaches 80 and
        // still meets a top of 70.
        if (lineTop + rowHeight <= top && i != edited)
            continue;
        // PaintLine changes the canvas font's colour and style, so each line starts from the
        // grid's font again.
        canvas->Font().Assign(gridFont);
        PaintLine(painter, *canvas, lines[static_cast<size_t>(i)], QRect(0, lineTop, width, rowHeight), i == current);
        painter.fillRect(QRect(0, lineTop + rowHeight - 1, width, 1), rule);
        if (i == edited) {
            const QRect band(0, lineTop + rowHeight, width, rowHeight);
            const bool error = editing.MessageKind() != TMessageKind::mkPreview;
            painter.fillRect(band, error ? ErrorBackgroundColor(palette) : palette.alternateBase().color());
            painter.setPen(error ? ErrorTextColor(palette) : palette.text().color());
            painter.drawText(
                band.adjusted(FGrid.Indent(), 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine, editing.Message());
            painter.fillRect(QRect(0, band.bottom(), width, 1), rule);
        }
    }
    painter.fillRect(QRect(FGrid.NameWidth(), top, 1, std::min(bottom, contentBottom) - top), rule);
}

void TGridPainter::PaintLine(
    QPainter& painter, TCanvas& canvas, const TGridLine& line, const QRect& area, bool selected)
{
    const QPalette& palette = FGrid.palette();
    const int indent = FGrid.Indent();
    const int rowHeight = FGrid.RowHeight();
    const int nameWidth = FGrid.NameWidth();
    // Depth 0 already leaves one indent free at the left, which is where the expand box goes. The
    // cells are one pixel lower than the row, and the value starts one pixel past the name, to
    // leave room for the rules PaintLines draws.
    const int nameLeft = (line.Depth + 1) * indent;
    const QRect nameCell(0, area.top(), nameWidth, rowHeight - 1);
    const QRect button = selected ? FGrid.ResetButtonRect(FGrid.CurrentLine()) : QRect();
    const int nameRight = button.isEmpty() ? nameWidth : button.left() - 2;
    const QRect nameRect(nameLeft, area.top(), std::max(nameRight - nameLeft, 0), rowHeight - 1);
    const QRect valueRect(nameWidth + 1, area.top(), std::max(area.width() - nameWidth - 1, 0), rowHeight - 1);
    dsgn::TPropertyEditor& editor = line.Row->Editor();
    bool differ = false;

    painter.fillRect(nameCell, selected ? palette.highlight() : palette.base());
    if (line.Expandable) {
        // With an indent of 16 and rows of 20 the side is 16 / 2 + 1 = 9, and the box starts (16 -
        // 9) / 2 = 3 pixels into the indent. The horizontal stroke is drawn in both states; a
        // closed row gets the vertical one too, making a plus.
        const int side = std::min(indent, rowHeight) / 2 + 1;
        const QRect box(nameLeft - indent + (indent - side) / 2, area.top() + (rowHeight - 1 - side) / 2, side, side);
        const QColor ink = selected ? palette.highlightedText().color() : palette.text().color();
        painter.setPen(ink);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        const int middleY = box.top() + side / 2;
        painter.drawLine(box.left() + 2, middleY, box.right() - 2, middleY);
        if (!line.Expanded) {
            const int middleX = box.left() + side / 2;
            painter.drawLine(middleX, box.top() + 2, middleX, box.bottom() - 2);
        }
    }
    // If the editor throws here, differ keeps its false and the value cell is still tried below.
    try {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(selected ? clHighlight : clWindow);
        canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
        canvas.Pen().SetColor(selected ? clHighlightText : clWindowText);
        // A value that differs from a new component's has its name in bold.
        if (FGrid.Defaults().IsChanged(*line.Row, line.Path))
            canvas.Font().SetStyle(FontStyleBit(TFontStyle::fsBold));
        editor.PropDrawName(canvas, ToTRect(PaintFavouritePrefix(painter, line, nameRect, selected)), selected);
        // Only the name is bold; the value cell starts from the grid's font.
        canvas.Font().SetStyle(0);
        // Components that differ on this row: the value says so, the
        // name gets a mark at its left, and the tooltip lists the values.
        differ = editor.PropCount() > 1 && !editor.AllEqual();
        if (differ)
            painter.fillRect(QRect(nameLeft - 4, area.top() + 3, 3, rowHeight - 7), DifferingMarkColor(palette));
    } catch (const std::exception&) {
    }
    // The button's rectangle is relative to the viewport, while the painter's origin is the top of
    // the content, so the scroll position is added: a button at 40 in a view scrolled by 200 is
    // drawn at 240.
    if (!button.isEmpty())
        PaintResetButton(painter, button.translated(0, FGrid.verticalScrollBar()->value()), selected);
    if (valueRect.isEmpty())
        return;
    if (differ) {
        painter.fillRect(valueRect, selected ? palette.highlight() : palette.base());
        QColor ink = selected ? palette.highlightedText().color() : palette.text().color();
        ink.setAlphaF(0.55f);
        painter.setPen(ink);
        QFont dimmed = FGrid.font();
        dimmed.setItalic(true);
        painter.save();
        painter.setFont(dimmed);
        painter.drawText(valueRect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
            translate("PropertyGrid", "(different)"));
        painter.restore();
        return;
    }
    // A value that fails halfway is painted over, so no half-drawn text is left in the cell.
    try {
        TInspectorModel::DrawValue(*line.Row, canvas, ToTRect(valueRect), selected);
    } catch (const std::exception&) {
        painter.fillRect(valueRect, palette.base());
    }
}

void TGridPainter::PaintCaption(QPainter& painter, const QRect& band, const QString& text)
{
    const QPalette& palette = FGrid.palette();
    painter.fillRect(band, palette.window());
    QFont bold = FGrid.font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.setPen(palette.windowText().color());
    painter.drawText(band.adjusted(FGrid.Indent() / 2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
    painter.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), palette.mid());
}

// Only a nested row pinned on its own gets the prefix; rows opened below it already stand under
// their parent. The width is capped at the cell's: a prefix of 30 pixels in a cell of 80 leaves 49
// for the name, and one too long leaves 0, not a negative width.
QRect TGridPainter::PaintFavouritePrefix(QPainter& painter, const TGridLine& line, const QRect& name, bool selected)
{
    if (!line.Favourite || line.Depth > 0 || !line.Row->Parent())
        return name;
    const QPalette& palette = FGrid.palette();
    const QString prefix = ToQt(line.Row->Parent()->Path()) + ".";
    const int width = std::min(QFontMetrics(FGrid.font()).horizontalAdvance(prefix) + 1, name.width());
    painter.save();
    painter.setFont(FGrid.font());
    painter.setPen(selected ? palette.highlightedText().color() : palette.placeholderText().color());
    painter.drawText(name.adjusted(1, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, prefix);
    painter.restore();
    return name.adjusted(width, 0, 0, 0);
}

void TGridPainter::PaintResetButton(QPainter& painter, const QRect& button, bool selected)
{
    const QPalette& palette = FGrid.palette();
    const QColor ink = selected ? palette.highlightedText().color() : palette.text().color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, std::max(button.width() / 8.0, 1.0)));
    const QRectF circle = QRectF(button).adjusted(2, 2, -2, -2);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at the top and runs 270 degrees round by the left, leaving the upper right quarter
    // open; the arrowhead sits at its start and points left into the gap's edge.
    painter.drawArc(circle, 90 * 16, 270 * 16);
    const QPointF tip(circle.center().x(), circle.top());
    const qreal head = circle.width() / 3;
    QPainterPath arrow;
    arrow.moveTo(tip + QPointF(head, -head / 1.5));
    arrow.lineTo(tip);
    arrow.lineTo(tip + QPointF(head, head / 1.5));
    painter.drawPath(arrow);
    painter.restore();
}

}
