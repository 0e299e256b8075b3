// The grid's keyboard beyond single keys: Tab and Shift+Tab walk from value
// to value.

#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/ValueEditor.h"

namespace inspector::gui {

using namespace vcl;

// Tab and Shift+Tab, from the grid or from its editor: the pending edit is
// written and the next (previous) row's editor opens; past the last (first)
// row the focus leaves the grid. A failed write keeps the editor.
bool TPropertyGrid::focusNextPrevChild(bool next)
{
    const int current = CurrentLine();
    const int target = current + (next ? 1 : -1);
    if (!CommitEdit())
        return true;
    if (current < 0 || target < 0 || target >= static_cast<int>(FLines.Lines().size())) {
        FEditing->CloseEditor();
        return QAbstractScrollArea::focusNextPrevChild(next);
    }
    FEditing->CloseEditor();
    MoveCurrent(target);
    StartEdit();
    return true;
}

}
