/*
 * Turns a drag on the design surface into property writes. BoundsAssignments takes the selection,
 * lets IsShiftedBy drop what the shift must not touch, reads the present bounds, shifts them with
 * the same arithmetic that serves the on-screen rectangles, and returns only the values that
 * changed. Nothing is written here: the caller gets assignments that hold the new values as text.
 */
#include "inspector/gui/BoundsWrites.h"

#include "platform/TypInfo.h"
#include "platform/components/CommonControls.h"
#include "platform/formfile/FormKept.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace inspector::gui {

using namespace vcl;

namespace {

PPropInfo WritableOrd(const TPersistent& component, const char* name)
{
    // Null unless the property is there, is of an integer kind and has a way to be written; the
    // tests below use it as a yes or no.
    const PPropInfo prop = GetPropInfo(&component, name, KindBit(TTypeKind::tkInteger));
    return prop && prop->IsWritable() ? prop : nullptr;
}

bool IsMovable(const TComponent& form, const TPersistent& component)
{
    return &component != &form && WritableOrd(component, "Left") && WritableOrd(component, "Top");
}

int64_t Ord(const TPersistent& component, const char* name)
{
    // The property must exist: callers first make sure of it through IsMovable or IsResizable.
    return GetOrdProp(&component, GetPropInfo(&component, name, KindBit(TTypeKind::tkInteger)));
}

// One edge pair: where the near edge is and how wide, after the shift.
void ShiftSpan(int64_t& start, int64_t& size, int64_t nearShift, int64_t farShift)
{
    // The far edge is worked out before the start changes. With start 10 and size 20, a near shift
    // of 5 gives far edge 30, start 15 and size 15. A near shift of 30 would give start 40 and
    // size -10, so start goes back to 30 and size to 0. A far shift of -30 also ends at size 0,
    // but start stays at 10.
    const int64_t farEdge = start + size + farShift;
    start += nearShift;
    size = farEdge - start;
    if (size < 0) {
        // Dragged past the far edge: the near one stops there.
        if (nearShift != 0)
            start = farEdge;
        size = 0;
    }
}

}

TExtent Shifted(const TExtent& extent, const TEdgeShift& shift)
{
    TExtent result = extent;
    ShiftSpan(result.Left, result.Width, shift.Left, shift.Right);
    ShiftSpan(result.Top, result.Height, shift.Top, shift.Bottom);
    return result;
}

QRect Shifted(const QRect& bounds, const TEdgeShift& shift)
{
    const TExtent extent = Shifted(TExtent { bounds.left(), bounds.top(), bounds.width(), bounds.height() }, shift);
    // The sums are done in 64 bits and limited before narrowing to int, so an extreme position
    // cannot overflow the rectangle: 3000000 becomes 2000000.
    static constexpr int64_t limit = 2000000;
    const auto clamp = [](int64_t value) { return static_cast<int>(std::clamp(value, -limit, limit)); };
    return QRect(clamp(extent.Left), clamp(extent.Top), clamp(extent.Width), clamp(extent.Height));
}

bool IsResizable(const TComponent& form, const TPersistent& component)
{
    // A page fills its page control, wherever its own bounds say.
    const auto* asComponent = dynamic_cast<const TComponent*>(&component);
    return IsMovable(form, component) && !(asComponent && asComponent->Is<TTabSheet>())
        && WritableOrd(component, "Width") && WritableOrd(component, "Height");
}

namespace {

// Whether the component is inside a selected one, by parent or by what the
// form's text nested in what.
bool InsideSelected(const TComponent& form, const TComponent& component,
    const std::function<bool(const TComponent&)>& isSelected, const TTextNesting& nesting)
{
    // Parents are checked against cycles when they are set, and the text
    // nests only as deep as the form owns; the count only guards the walk.
    int32_t guard = form.ComponentCount();
    // The walk begins at the parent, so the component's own selection does not count.
    for (const TComponent* parent = TreeParent(form, component, nesting); parent && --guard >= 0;
         parent = TreeParent(form, *parent, nesting)) {
        if (isSelected(*parent))
            return true;
    }
    return false;
}

}

bool IsShiftedBy(const TComponent& form, const TComponent& component, const TEdgeShift& shift,
    const std::function<bool(const TComponent&)>& isSelected, const TTextNesting& nesting)
{
    // A resize does not look at the selection's nesting, so a selected control inside another
    // selected one is resized as well.
    if (!shift.IsMove())
        return IsResizable(form, component);
    return IsMovable(form, component) && !InsideSelected(form, component, isSelected, nesting);
}

bool IsShownShifted(const TComponent& form, const TComponent& component, const TEdgeShift& shift,
    const std::function<bool(const TComponent&)>& isSelected, const TTextNesting& nesting)
{
    // Tested ahead of IsShiftedBy, which would turn away a placeholder that has no writable Left
    // and Top. A resize falls through to the ordinary rule.
    if (shift.IsMove() && &component != &form && IsUnknownClass(component))
        return !InsideSelected(form, component, isSelected, nesting);
    return IsShiftedBy(form, component, shift, isSelected, nesting);
}

std::vector<TFormDocument::TAssignment> BoundsAssignments(const TComponent& form,
    const std::vector<TPersistent*>& selection, const TEdgeShift& shift, const TTextNesting& nesting)
{
    std::vector<TFormDocument::TAssignment> assignments;
    if (shift.IsNull())
        return assignments;
    // A set, because the walk up the parents asks about each ancestor of each selected component.
    const std::unordered_set<const TPersistent*> selected(selection.begin(), selection.end());
    const auto isSelected = [&](const TComponent& component) { return selected.count(&component) != 0; };
    for (TPersistent* each : selection) {
        // The selection may hold persistents that are not components; they have no place on the
        // form and are passed over.
        const auto* component = dynamic_cast<const TComponent*>(each);
        if (!component || !IsShiftedBy(form, *component, shift, isSelected, nesting))
            continue;
        const bool resize = !shift.IsMove();
        // A move is only known to have Left and Top, so Width and Height are not read for it. The
        // 0 put in their place comes through the shift as 0, because both edges move alike.
        const TExtent was { Ord(*each, "Left"), Ord(*each, "Top"), resize ? Ord(*each, "Width") : 0,
            resize ? Ord(*each, "Height") : 0 };
        const TExtent now = Shifted(was, shift);
        const auto write = [&](const char* name, int64_t before, int64_t after) {
            // Dragging only the right edge by 5 leaves Left, Top and Height equal, so Width is the
            // single write.
            if (after != before)
                assignments.push_back({ each, name, std::to_string(after) });
        };
        write("Left", was.Left, now.Left);
        write("Top", was.Top, now.Top);
        if (resize) {
            write("Width", was.Width, now.Width);
            write("Height", was.Height, now.Height);
        }
    }
    return assignments;
}

}
