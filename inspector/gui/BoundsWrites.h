#pragma once

// What a move or a resize on the design surface writes: how far it shifts
// each edge of the selected controls, and the Left, Top, Width and Height
// texts that puts on each, written through the document as typed values
// are (so the editors' range checks, the notice and undo apply).

#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormDocument.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace inspector::gui {

// Pixels each edge moves by; a move shifts all four alike.
struct TEdgeShift {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static TEdgeShift Move(const QPoint& by) { return { by.x(), by.y(), by.x(), by.y() }; }
    bool IsMove() const { return Left == Right && Top == Bottom; }
    bool IsNull() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool operator==(const TEdgeShift&) const = default;
};

// A control's place, wide enough for any property value.
struct TExtent {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Width = 0;
    int64_t Height = 0;
};

// The extent with its edges shifted; an edge dragged past the opposite
// one leaves the control 0 wide (or high) at that opposite edge.
TExtent Shifted(const TExtent& extent, const TEdgeShift& shift);
QRect Shifted(const QRect& bounds, const TEdgeShift& shift);

// Whether a resize writes the component: the form is never resized here,
// and a component needs Left, Top, Width and Height of its own.
bool IsResizable(const vcl::TComponent& form, const vcl::TPersistent& component);
// Whether the shift writes the component: a move, every selected
// component but the form and those inside another selected one (they go
// with it), whether by parent or by what the form's text nested in what
// (`nesting`, from TextNesting); a resize, every resizable one.
bool IsShiftedBy(const vcl::TComponent& form, const vcl::TComponent& component, const TEdgeShift& shift,
    const std::function<bool(const vcl::TComponent&)>& isSelected, const TTextNesting& nesting);

// Whether the design surface shows the component shifted while the shift
// is dragged: what IsShiftedBy writes, and for a move a placeholder too,
// whose kept place is written beside (PlaceholderMoves).
bool IsShownShifted(const vcl::TComponent& form, const vcl::TComponent& component, const TEdgeShift& shift,
    const std::function<bool(const vcl::TComponent&)>& isSelected, const TTextNesting& nesting);

// The writes the shift makes on the selection: Left and Top for a move,
// and Width and Height too for a resize, only the properties that change.
std::vector<TFormDocument::TAssignment> BoundsAssignments(const vcl::TComponent& form,
    const std::vector<vcl::TPersistent*>& selection, const TEdgeShift& shift, const TTextNesting& nesting);

}
