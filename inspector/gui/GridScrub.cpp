// The grid's writes beyond one text to the selection: dragging on a
// numeric row's name changes its value (one step for every few pixels
// across, finer with Shift, the whole drag one undo step), and Alt+Enter
// writes a text to each selected component on its own.

#include "inspector/core/CommandError.h"
#include "inspector/gui/FormSnapshot.h"
#include "inspector/gui/GridEditing.h"
#include "inspector/gui/LivePreview.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/ValueEditor.h"

#include <QApplication>

#include <cmath>
#include <cstdlib>

namespace inspector::gui {

using namespace vcl;

namespace {

// Pixels across for one step; with Shift an integer steps four times more
// slowly and a float by tenths.
constexpr int PixelsPerStep = 4;
constexpr int FinePixelsPerStep = 16;
constexpr long double FineFloatStep = 0.1L;

}

bool TGridEditing::StartDrag(int line, const QPoint& at)
{
    TInspectorRow* row = FGrid.RowAt(line);
    FDragPath.clear();
    if (!row)
        return false;
    try {
        dsgn::TPropertyEditor& editor = row->Editor();
        if (!IsNumeric(editor) || (editor.GetAttributes() & dsgn::paReadOnly))
            return false;
        const std::string value = editor.GetValue();
        char* end = nullptr;
        FDragStartValue = std::strtold(value.c_str(), &end);
        if (value.empty() || end != value.c_str() + value.size())
            return false;
        FDragFloat = editor.GetPropType()->Kind == TTypeKind::tkFloat;
    } catch (const std::exception&) {
        return false;
    }
    FDragPath = row->Path();
    FDragStartX = at.x();
    return true;
}

bool TGridEditing::DragTo(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    if (FDragPath.empty())
        return false;
    const int across = at.x() - FDragStartX;
    if (!FDragging && std::abs(across) < QApplication::startDragDistance())
        return true;
    FDragging = true;
    const bool fine = modifiers & Qt::ShiftModifier;
    std::string text;
    if (FDragFloat) {
        const long double step = fine ? FineFloatStep : 1.0L;
        text = FromQt(QString::number(static_cast<double>(FDragStartValue + (across / PixelsPerStep) * step), 'g', 15));
    } else {
        const int steps = across / (fine ? FinePixelsPerStep : PixelsPerStep);
        text = std::to_string(std::llround(FDragStartValue) + steps);
    }
    TInspectorRow* row = FModel.FindRow(FDragPath);
    if (!row)
        return true;
    try {
        if (row->Editor().GetValue() == text)
            return true;
    } catch (const std::exception&) {
    }
    const std::string path = FDragPath;
    std::string error;
    if (!Write([&] { FModel.SetValue(*row, text); }, &error)) {
        EndDrag();
        ShowWriteError(path, error);
    }
    return true;
}

bool TGridEditing::EndDrag()
{
    const bool dragged = FDragging;
    FDragging = false;
    FDragPath.clear();
    // The drag's writes become one undo step now.
    if (dragged)
        emit FGrid.Written();
    return dragged;
}

// ---- Alt+Enter -----------------------------------------------------------------

bool TGridEditing::CommitEditEach()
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
    std::vector<TPersistent*> refused;
    const bool written = Write(
        [&] {
            const TFormSnapshot before = TFormSnapshot::Take(FModel.Form());
            for (TPersistent* component : selection) {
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
                    refused = { component };
                    throw;
                }
            }
            FModel.Rebuild();
        },
        &error);
    if (written) {
        CloseEditor();
        return true;
    }
    ShowWriteError(path, error, refused);
    return false;
}

}
