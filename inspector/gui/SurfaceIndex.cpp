#include "inspector/gui/SurfaceIndex.h"

#include <algorithm>
#include <utility>

namespace inspector::gui {

using namespace vcl;

namespace {

constexpr int CellSide = 128;

int64_t CellKey(int x, int y)
{
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

}

TSurfaceIndex::TSurfaceIndex(TBoundsOf boundsOf, int margin)
    : FBoundsOf(std::move(boundsOf))
    , FMargin(margin)
{
}

void TSurfaceIndex::Ensure(TComponent& form, const QRect& area)
{
    if (FValid && area == FArea)
        return;
    FValid = true;
    FArea = area;
    FEntries.clear();
    FIndexOf.clear();
    FCells.clear();
    // What has no parent of its own may be in the component its text
    // nested it in (a placeholder in a panel, a button in a placeholder);
    // that changes only when components come, go or change parents, and
    // the index is made anew then.
    FNesting = TextNesting(form);
    const int count = form.ComponentCount();
    FEntries.resize(static_cast<size_t>(count));
    FIndexOf.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TEntry& entry = FEntries[static_cast<size_t>(i)];
        entry.Component = form.Components(i);
        entry.Bounds = FBoundsOf(*entry.Component, FNesting);
        FIndexOf[entry.Component] = i;
    }
    for (int i = 0; i < count; ++i) {
        TEntry& entry = FEntries[static_cast<size_t>(i)];
        entry.Parent = IndexOf(entry.Component->GetParentComponent());
        if (const auto nested = FNesting.find(entry.Component); nested != FNesting.end()) {
            entry.Parent = IndexOf(nested->second);
            entry.ByText = true;
        }
        if (entry.Parent >= 0)
            FEntries[static_cast<size_t>(entry.Parent)].Children.push_back(i);
        AddToCells(i);
    }
}

int TSurfaceIndex::IndexOf(const TComponent* component) const
{
    if (!component)
        return -1;
    const auto found = FIndexOf.find(component);
    return found != FIndexOf.end() ? found->second : -1;
}

bool TSurfaceIndex::IsInside(int index, int ancestor) const
{
    // Parents are checked against cycles when they are set; the count
    // only guards the walk.
    size_t guard = FEntries.size();
    for (int parent = ParentOf(index); parent >= 0 && guard-- > 0; parent = ParentOf(parent)) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

QRect TSurfaceIndex::Covered(const QRect& bounds) const
{
    return bounds.isEmpty() ? QRect() : bounds.adjusted(-FMargin, -FMargin, FMargin, FMargin);
}

template<typename Visit>
void TSurfaceIndex::VisitCells(const QRect& bounds, Visit visit) const
{
    // Only the part on the form is drawn; the cells cover the form.
    const QRect shown = bounds.intersected(FArea);
    if (shown.isEmpty())
        return;
    for (int x = shown.left() / CellSide; x <= shown.right() / CellSide; ++x)
        for (int y = shown.top() / CellSide; y <= shown.bottom() / CellSide; ++y)
            visit(CellKey(x, y));
}

void TSurfaceIndex::AddToCells(int index)
{
    VisitCells(Covered(Bounds(index)), [&](int64_t key) { FCells[key].push_back(index); });
}

void TSurfaceIndex::RemoveFromCells(int index)
{
    VisitCells(Covered(Bounds(index)), [&](int64_t key) {
        const auto cell = FCells.find(key);
        if (cell != FCells.end())
            std::erase(cell->second, index);
    });
}

bool TSurfaceIndex::Update(TComponent& component, std::vector<QRect>& changed)
{
    const int index = IndexOf(&component);
    if (!FValid || index < 0
        || (!FEntries[static_cast<size_t>(index)].ByText && IndexOf(component.GetParentComponent()) != ParentOf(index)))
        return false;
    // What the component holds is placed from where it is, so it moves too.
    std::vector<int> pending { index };
    while (!pending.empty()) {
        const int each = pending.back();
        pending.pop_back();
        TEntry& entry = FEntries[static_cast<size_t>(each)];
        const QRect now = FBoundsOf(*entry.Component, FNesting);
        if (now != entry.Bounds) {
            changed.push_back(Covered(entry.Bounds));
            RemoveFromCells(each);
            entry.Bounds = now;
            AddToCells(each);
            changed.push_back(Covered(now));
        }
        pending.insert(pending.end(), entry.Children.begin(), entry.Children.end());
    }
    return true;
}

std::vector<int> TSurfaceIndex::Chain(int index) const
{
    std::vector<int> chain { index };
    size_t guard = FEntries.size();
    for (int parent = ParentOf(index); parent >= 0 && guard-- > 0; parent = ParentOf(parent))
        chain.push_back(parent);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::vector<int> TSurfaceIndex::ComponentsIn(const QRect& area) const
{
    std::vector<int> found;
    VisitCells(area, [&](int64_t key) {
        const auto cell = FCells.find(key);
        if (cell != FCells.end())
            found.insert(found.end(), cell->second.begin(), cell->second.end());
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::erase_if(found, [&](int index) { return !Covered(Bounds(index)).intersects(area); });
    // Depth first by the form's order: a parent comes before what it holds,
    // and a child before its younger siblings.
    std::vector<std::pair<std::vector<int>, int>> ordered;
    ordered.reserve(found.size());
    for (const int index : found)
        ordered.emplace_back(Chain(index), index);
    std::sort(ordered.begin(), ordered.end());
    for (size_t i = 0; i < ordered.size(); ++i)
        found[i] = ordered[i].second;
    return found;
}

}
