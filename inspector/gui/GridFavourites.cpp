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
    // Pinning moves lines about, so a pending edit is written first; if that fails, the pin is not
    // changed.
    if (!CommitEdit())
        return;
    FEditing->CloseEditor();
    // A failure is reported, yet the lines are still rebuilt from the paths held now.
    try {
        FFavourites.SetPinned(path, pinned);
    } catch (const vcl::Exception& error) {
        emit SettingsFailed(ToQt(error.Message()));
    }
    FLines.SetFavourites(FFavourites.Paths());
    Reload();
    // The current row may have moved to the other section.
    EnsureVisible(CurrentLine());
}

QRect TPropertyGrid::FavouritesCaptionRect() const
{
    if (FLines.FavouriteLines() == 0)
        return QRect();
    // One row height above the first line, shifted by the scroll position.
    return QRect(0, LineTop(0) - FRowHeight - verticalScrollBar()->value(), viewport()->width(), FRowHeight);
}

QRect TPropertyGrid::PropertiesCaptionRect() const
{
    const int first = FLines.FavouriteLines();
    // No second caption without favourites, or when all lines are favourites, as with 3 of 3.
    if (first == 0 || first >= static_cast<int>(FLines.Lines().size()))
        return QRect();
    return QRect(0, LineTop(first) - FRowHeight - verticalScrollBar()->value(), viewport()->width(), FRowHeight);
}

}
