// The grid's keyboard beyond single keys: Tab and Shift+Tab walk from value
// to value, and Alt+Enter writes a text to each selected component on its
// own.

#include "inspector/core/CommandError.h"
#include "inspector/gui/FormSnapshot.h"
#include "inspector/gui/LivePreview.h"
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
        CloseEditor();
        return QAbstractScrollArea::focusNextPrevChild(next);
    }
    CloseEditor();
    MoveCurrent(target);
    StartEdit();
    return true;
}

bool TPropertyGrid::CommitEditEach()
{
    if (FModel.Selection().size() < 2 || !FEditGuard.SameSelection(FModel))
        return CommitEdit();
    if (NothingToCommit())
        return true;
    const std::string text = FromQt(FEditor->LineEdit()->text());
    const std::string path = FEditPath;
    const std::vector<TPersistent*> selection = FModel.Selection();
    std::string error;
    // Which component refused the text.
    std::string failure;
    const bool written = Write(
        [&] {
            const TFormSnapshot before = TFormSnapshot::Take(FModel.Form());
            for (TPersistent* component : selection) {
                const auto* named = dynamic_cast<const TComponent*>(component);
                try {
                    TInspectorModel own(FModel.Form());
                    own.Select({ component });
                    TInspectorRow* row = own.FindRow(path);
                    if (!row)
                        throw ECommandError("no row " + path);
                    own.SetValue(*row, text);
                } catch (const std::exception& e) {
                    // All or none: what the earlier components got goes back.
                    WriteChanges(GetChanges(before, TFormSnapshot::Take(FModel.Form())), true);
                    FModel.Rebuild();
                    failure = (named ? named->Name() + ": " : std::string()) + DescribeError(e);
                    throw;
                }
            }
            FModel.Rebuild();
        },
        &error);
    if (!failure.empty())
        error = failure;
    if (written) {
        CloseEditor();
        return true;
    }
    ShowMessage(TMessageKind::mkWriteError, ToQt(error), path);
    return false;
}

}
