// The grid's favourites section: the pinned rows at the top under their
// caption, the other rows under theirs.

#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"

#include <QPainter>
#include <QScrollBar>

namespace inspector::gui {

void TPropertyGrid::SetFavourite(const std::string& path, bool pinned)
{
    if (FFavourites.Contains(path) == pinned)
        return;
    if (!CommitEdit())
        return;
    FEditing->CloseEditor();
    try {
        FFavourites.SetPinned(path, pinned);
    } catch (const vcl::Exception& error) {
        emit SettingsFailed(ToQt(error.Message()));
    }
    FLines.SetFavourites(FFavourites.Paths());
    Reload();
    EnsureVisible(CurrentLine());
}

QRect TPropertyGrid::FavouritesCaptionRect() const
{
    if (FLines.FavouriteLines() == 0)
        return QRect();
    return QRect(0, LineTop(0) - FRowHeight - verticalScrollBar()->value(), viewport()->width(), FRowHeight);
}

QRect TPropertyGrid::PropertiesCaptionRect() const
{
    const int first = FLines.FavouriteLines();
    if (first == 0 || first >= static_cast<int>(FLines.Lines().size()))
        return QRect();
    return QRect(0, LineTop(first) - FRowHeight - verticalScrollBar()->value(), viewport()->width(), FRowHeight);
}

void TPropertyGrid::PaintCaption(QPainter& painter, const QRect& band, const QString& text)
{
    painter.fillRect(band, palette().window());
    QFont bold = font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.setPen(palette().windowText().color());
    painter.drawText(band.adjusted(FIndent / 2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
    painter.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), palette().mid());
}

QRect TPropertyGrid::PaintFavouritePrefix(QPainter& painter, const TGridLine& line, const QRect& name, bool selected)
{
    if (!line.Favourite || line.Depth > 0 || !line.Row->Parent())
        return name;
    const QString prefix = ToQt(line.Row->Parent()->Path()) + ".";
    const int width = std::min(QFontMetrics(font()).horizontalAdvance(prefix) + 1, name.width());
    painter.save();
    painter.setFont(font());
    painter.setPen(selected ? palette().highlightedText().color() : palette().placeholderText().color());
    painter.drawText(name.adjusted(1, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, prefix);
    painter.restore();
    return name.adjusted(width, 0, 0, 0);
}

}
