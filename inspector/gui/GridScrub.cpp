// The grid's writes beyond one text to the selection: dragging on a
// numeric row's name changes its value (one step for every few pixels
// across, finer with Shift, the whole drag one undo step), and Alt+Enter
// writes a text to each selected component on its own.

#include "inspector/gui/GridEditing.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/ValueEditor.h"

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace inspector::gui {

using namespace vcl;

namespace {

// Pixels across for one step; with Shift an integer steps four times more
// slowly and a float by tenths.
constexpr int PixelsPerStep = 4;
constexpr int FinePixelsPerStep = 16;
constexpr long double FineFloatStep = 0.1L;

}

namespace {

// The value text a drag gives: the start plus the change, a whole number
// for an integer row.
std::string DragText(long double start, long double change, bool isFloat)
{
    if (isFloat)
        return FromQt(QString::number(static_cast<double>(start + change), 'g', 15));
    return std::to_string(std::llround(start) + std::llround(change));
}

std::optional<long double> NumberOf(const std::string& value)
{
    char* end = nullptr;
    const long double number = std::strtold(value.c_str(), &end);
    if (value.empty() || end != value.c_str() + value.size())
        return std::nullopt;
    return number;
}

}

bool TGridEditing::StartDrag(int line, const QPoint& at)
{
    TInspectorRow* row = FGrid.RowAt(line);
    FDragPath.clear();
    FDragStarts.clear();
    if (!row)
        return false;
    const std::string path = row->Path();
    try {
        dsgn::TPropertyEditor& editor = row->Editor();
        if (!IsNumeric(editor) || (editor.GetAttributes() & dsgn::paReadOnly))
            return false;
        FDragFloat = editor.GetPropType()->Kind == TTypeKind::tkFloat;
        // Each component's own value, read through a model of its own.
        for (TPersistent* component : FModel.Selection()) {
            TInspectorModel own(FModel.Form());
            own.Select({ component });
            TInspectorRow* found = own.FindRow(path);
            const std::optional<long double> value = found ? NumberOf(found->Editor().GetValue()) : std::nullopt;
            if (!value) {
                FDragStarts.clear();
                return false;
            }
            FDragStarts.push_back({ component, *value });
        }
    } catch (const std::exception&) {
        FDragStarts.clear();
        return false;
    }
    if (FDragStarts.empty())
        return false;
    FDragGuard = std::make_shared<TEditGuard>(FModel);
    FDragPath = path;
    FDragStartX = at.x();
    FDragChange = 0;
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
    const long double change = FDragFloat
        ? (across / PixelsPerStep) * (fine ? FineFloatStep : 1.0L)
        : static_cast<long double>(across / (fine ? FinePixelsPerStep : PixelsPerStep));
    if (change == FDragChange)
        return true;
    std::vector<TPersistent*> components;
    for (const TDragStart& start : FDragStarts) {
        // A component freed during the drag ends it; nothing reads it.
        if (FDragGuard && FDragGuard->AnyFreed()) {
            EndDrag();
            return true;
        }
        components.push_back(start.Component);
    }
    const std::string path = FDragPath;
    // The drag's writes are one undo step, ended with the drag.
    if (!FDragGroup) {
        FDocument.BeginGroup();
        FDragGroup = true;
    }
    std::string error;
    std::vector<TPersistent*> refused;
    const bool written = Write(
        [&] {
            WriteEach(
                components, path, [&](size_t i) { return DragText(FDragStarts[i].Value, change, FDragFloat); },
                refused);
        },
        &error);
    if (written) {
        FDragChange = change;
    } else {
        EndDrag();
        ShowWriteError(path, error, refused);
    }
    return true;
}

bool TGridEditing::EndDrag()
{
    const bool dragged = FDragging;
    FDragging = false;
    FDragPath.clear();
    if (FDragGroup) {
        FDragGroup = false;
        FDocument.EndGroup();
    }
    return dragged;
}

// ---- Alt+Enter -----------------------------------------------------------------

void TGridEditing::WriteEach(const std::vector<TPersistent*>& components, const std::string& path,
    const std::function<std::string(size_t)>& textFor, std::vector<TPersistent*>& refused)
{
    std::vector<TFormDocument::TAssignment> assignments;
    for (size_t i = 0; i < components.size(); ++i)
        assignments.push_back({ components[i], path, textFor(i) });
    TPersistent* failed = nullptr;
    try {
        FDocument.SetValues(assignments, &failed);
    } catch (...) {
        if (failed)
            refused = { failed };
        throw;
    }
}

bool TGridEditing::CommitEditEach()
{
    if (FModel.Selection().size() < 2 || !FEditGuard || !FEditGuard->SameSelection(FModel))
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
            WriteEach(
                selection, path, [&](size_t) { return text; }, refused);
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
