/*
 * Works out new places for placeholder components and writes them together with the published
 * moves. PlaceholderMoves only computes texts and changes nothing, so its range error comes before
 * any write. WritePlacement then hands both lists to the document inside one group.
 */
#include "inspector/core/Placement.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/ComponentTree.h"
#include "platform/SysUtils.h"
#include "platform/formfile/FormKept.h"

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

namespace inspector {

using namespace vcl;

namespace {

std::string MovedKept(const TComponent& component, const char* name, int32_t by)
{
    int32_t value = 0;
    if (const std::optional<std::string> kept = KeptValue(component, name))
        TryStrToInt(*kept, value);
    // Added in 64 bits so that the sum cannot overflow before the check: 2147483647 moved by 1
    // gives 2147483648, which is refused rather than wrapped.
    const int64_t moved = int64_t { value } + by;
    if (moved < std::numeric_limits<int32_t>::min() || moved > std::numeric_limits<int32_t>::max())
        throw ECommandError(component.Name() + ": " + name + " would leave the range of an integer");
    return std::to_string(moved);
}

}

std::vector<TFormDocument::TAssignment> PlaceholderMoves(
    const TComponent& form, const std::vector<TPersistent*>& selection, TPoint offset, const TTextNesting& nesting)
{
    std::vector<TFormDocument::TAssignment> moves;
    if (offset.X == 0 && offset.Y == 0)
        return moves;
    const std::unordered_set<const TPersistent*> selected(selection.begin(), selection.end());
    for (TPersistent* each : selection) {
        auto* component = dynamic_cast<TComponent*>(each);
        if (!component || component == &form || !IsUnknownClass(*component))
            continue;
        bool inside = false;
        // The text nests components only as deep as the form owns them.
        int32_t guard = form.ComponentCount();
        // Climbs until a selected ancestor is found. The guard bounds the climb even if the
        // nesting ran in a circle: with three components, at most three ancestors are tested.
        for (const TComponent* parent = TreeParent(form, *component, nesting); parent && !inside && --guard >= 0;
             parent = TreeParent(form, *parent, nesting))
            inside = selected.count(parent) != 0;
        if (inside)
            continue;
        // An axis that does not move gets no assignment, so its kept line, or the lack of one,
        // stays as it is.
        if (offset.X != 0)
            moves.push_back({ component, "Left", MovedKept(*component, "Left", offset.X) });
        if (offset.Y != 0)
            moves.push_back({ component, "Top", MovedKept(*component, "Top", offset.Y) });
    }
    return moves;
}

void WritePlacement(TFormDocument& document, const std::vector<TFormDocument::TAssignment>& published,
    const std::vector<TFormDocument::TAssignment>& kept)
{
    // SetValues puts back what it wrote when one is refused; the kept
    // texts come after it, and are not refused.
    document.BeginGroup();
    try {
        if (!published.empty())
            document.SetValues(published);
        if (!kept.empty())
            document.SetKeptValues(kept);
    } catch (...) {
        // The group is closed on the failing path too, before the exception goes on to the caller,
        // so BeginGroup is always matched.
        document.EndGroup();
        throw;
    }
    document.EndGroup();
}

}
