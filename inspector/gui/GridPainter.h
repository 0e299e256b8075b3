#pragma once

// What the grid looks like: each line's name cell drawn by the row
// editor's PropDrawName (bold where the value differs from its default)
// and its value cell by PropDrawValue, the captions of the favourites
// section, the message line under the edited row and the current row's
// reset button. The grid owns one and tells it where the lines lie.

#include "inspector/gui/GridModel.h"
#include "platform/ui/PainterCanvas.h"

#include <QRect>

class QPainter;
class QString;

namespace inspector::gui {

class TPropertyGrid;

class TGridPainter {
public:
    // The grid is not owned; it owns this.
    explicit TGridPainter(TPropertyGrid& grid);

    // Paints the lines that meet [top, bottom) of the grid's content,
    // `width` wide, with the painter's origin at the content's top.
    void PaintLines(QPainter& painter, int width, int top, int bottom);

private:
    void PaintLine(QPainter& painter, vcl::TCanvas& canvas, const TGridLine& line, const QRect& area, bool selected);
    void PaintCaption(QPainter& painter, const QRect& band, const QString& text);
    // A nested row pinned at the top shows its parent's path before its
    // name ("Font." before "Size"); the rest of the name cell.
    QRect PaintFavouritePrefix(QPainter& painter, const TGridLine& line, const QRect& name, bool selected);
    // A circular arrow: the value goes back.
    void PaintResetButton(QPainter& painter, const QRect& button, bool selected);

    TPropertyGrid& FGrid;
    // The fonts and laid-out names and values of earlier paints, so a
    // repaint does not lay the same texts out again.
    vcl::TPainterCanvasCache FCanvasCache;
};

}
