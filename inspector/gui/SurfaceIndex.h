#pragma once

// Where the components of a form are drawn on the design surface, kept so
// that a paint, a click or a rubber band finds the components of an area
// without looking at every component: each component's bounds and the
// one it is in, by its place in the form's order, and the components whose
// bounds meet each square cell of the form. It is made once (on first use
// after Invalidate) and then kept in step one component at a time.

#include "inspector/core/ComponentTree.h"
#include "platform/Classes.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace inspector::gui {

class TSurfaceIndex {
public:
    // Where a component of the form is drawn, given what the form's text
    // nested in what; empty for one without a place.
    using TBoundsOf = std::function<QRect(vcl::TComponent&, const TTextNesting&)>;
    // `margin` widens what each component covers in the cells (its handles).
    TSurfaceIndex(TBoundsOf boundsOf, int margin);

    // Made anew on next use: components came or went, or the form changed.
    void Invalidate() { FValid = false; }
    // Makes the index when it is not valid; `area` is the part of the
    // surface the cells cover (the form).
    void Ensure(vcl::TComponent& form, const QRect& area);

    // The component's place in the form's order; -1 for one not indexed.
    int IndexOf(const vcl::TComponent* component) const;
    vcl::TComponent& Component(int index) const { return *FEntries[static_cast<size_t>(index)].Component; }
    const QRect& Bounds(int index) const { return FEntries[static_cast<size_t>(index)].Bounds; }
    // The index of the component it is drawn in; -1 for one on the form.
    int ParentOf(int index) const { return FEntries[static_cast<size_t>(index)].Parent; }
    // What the form's text nested in what, read when the index was made.
    const TTextNesting& Nesting() const { return FNesting; }
    // Whether `ancestor` holds `index`, at any depth.
    bool IsInside(int index, int ancestor) const;

    // Reads the bounds of the component and of what it holds again; adds
    // to `changed` where each was and is now. False when the component is
    // not indexed or sits in another parent now: the index must be made
    // anew then.
    bool Update(vcl::TComponent& component, std::vector<QRect>& changed);

    // The components whose covered area meets `area`, parents before what
    // they hold and siblings in the form's order (the order they are drawn
    // in; the last is on top).
    std::vector<int> ComponentsIn(const QRect& area) const;

private:
    struct TEntry {
        vcl::TComponent* Component = nullptr;
        QRect Bounds;
        int Parent = -1;
        // The parent is the one the form file nested it in.
        bool ByText = false;
        std::vector<int> Children;
    };

    QRect Covered(const QRect& bounds) const;
    template<typename Visit>
    void VisitCells(const QRect& bounds, Visit visit) const;
    void AddToCells(int index);
    void RemoveFromCells(int index);
    // The places of the component's parents, outermost first, then its own.
    std::vector<int> Chain(int index) const;

    TBoundsOf FBoundsOf;
    int FMargin = 0;
    bool FValid = false;
    QRect FArea;
    std::vector<TEntry> FEntries;
    std::unordered_map<const vcl::TComponent*, int> FIndexOf;
    TTextNesting FNesting;
    std::unordered_map<int64_t, std::vector<int>> FCells;
};

}
