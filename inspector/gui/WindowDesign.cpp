// The window's side of the design surface and the palette: moves and
// resizes of the selection written through the document, and components
// placed from the palette.

#include "inspector/gui/BoundsWrites.h"
#include "inspector/gui/ComponentPalette.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/ErrorText.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"

#include <exception>

namespace inspector::gui {

using namespace vcl;

void TInspectorWindow::ConnectDesign()
{
    connect(FSurface, &TDesignSurface::BoundsChangeRequested, this, &TInspectorWindow::ShiftSelection);
    connect(FPalette, &TComponentPalette::PickChanged, this,
        [this](const TClassInfo* classInfo) { FSurface->SetPlacing(classInfo); });
    connect(FSurface, &TDesignSurface::PlacingCancelled, this, [this] { FPalette->Pick(nullptr); });
}

// Left, Top, Width and Height of each selected component are written
// through their editors, so their range checks hold and the move or
// resize is one undo step; a refused value leaves every component where
// it was.
void TInspectorWindow::ShiftSelection(const TEdgeShift& shift)
{
    if (!FGrid->CommitEdit())
        return;
    try {
        FDocument->SetValues(BoundsAssignments(Form(), Model().Selection(), shift));
        ShowError(QString());
    } catch (const std::exception& e) {
        ShowError(ToQt(DescribeError(e)), ToQt(ErrorClassOf(e)));
    }
}

}
