// The window's side of the design surface and the palette: moves and
// resizes of the selection written through the document, and components
// placed from the palette through the document's add.

#include "inspector/core/Placement.h"
#include "inspector/gui/BoundsWrites.h"
#include "inspector/gui/ComponentPalette.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/ErrorText.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "platform/Graphics.h"

#include <exception>
#include <optional>
#include <vector>

namespace inspector::gui {

using namespace vcl;

void TInspectorWindow::ConnectDesign()
{
    connect(FSurface, &TDesignSurface::BoundsChangeRequested, this, &TInspectorWindow::ShiftSelection);
    connect(FPalette, &TComponentPalette::PickChanged, this,
        [this](const TClassInfo* classInfo) { FSurface->SetPlacing(classInfo); });
    connect(FSurface, &TDesignSurface::PlacingCancelled, this, [this] { FPalette->Pick(nullptr); });
    // A click with a class picked: inside the container clicked when it
    // takes the class, at the point clicked.
    connect(FSurface, &TDesignSurface::PlaceRequested, this, [this](TComponent* hit, const QPoint& at) {
        const TClassInfo* picked = FPalette->Picked();
        if (!picked)
            return;
        TComponent* parent = PlacementParent(Form(), *picked, hit);
        const QPoint within = at - FSurface->ClientOrigin(parent ? *parent : Form());
        AddComponentOf(*picked, parent, TPoint { within.x(), within.y() });
    });
    // Enter in the palette: inside the selected container, or the one the
    // selected control is in, at the next free place of its cascade.
    connect(FPalette, &TComponentPalette::AddRequested, this, [this](const TClassInfo& classInfo) {
        const std::vector<TPersistent*>& selection = Model().Selection();
        auto* selected = selection.size() == 1 ? dynamic_cast<TComponent*>(selection.front()) : nullptr;
        AddComponentOf(classInfo, PlacementParent(Form(), classInfo, selected), std::nullopt);
    });
}

// Left, Top, Width and Height of each selected component are written
// through their editors, so their range checks hold, and a placeholder's
// kept Left and Top with them; the move or resize is one undo step, and a
// refused value leaves every component where it was.
void TInspectorWindow::ShiftSelection(const TEdgeShift& shift)
{
    if (!FGrid->CommitEdit())
        return;
    try {
        // A placeholder moves with the rest; it is never resized.
        const std::vector<TFormDocument::TAssignment> kept = shift.IsMove()
            ? PlaceholderMoves(Form(), Model().Selection(), Point(shift.Left, shift.Top), FSurface->Nesting())
            : std::vector<TFormDocument::TAssignment>();
        WritePlacement(*FDocument, BoundsAssignments(Form(), Model().Selection(), shift, FSurface->Nesting()), kept);
        ShowError(QString());
    } catch (const std::exception& e) {
        ShowError(ToQt(DescribeError(e)), ToQt(ErrorClassOf(e)));
    }
}

// The document selects what it added; the pick is dropped, so the next
// click selects again.
void TInspectorWindow::AddComponentOf(const TClassInfo& classInfo, TComponent* parent, std::optional<TPoint> at)
{
    ChangeComponents([&] {
        FDocument->AddComponent(classInfo, parent, at);
        FPalette->Pick(nullptr);
    });
}

}
