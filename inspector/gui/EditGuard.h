#pragma once

// What a pending edit was started on: the selected components and their
// names. A commit checks it before writing, so that an edit never lands
// on components it was not started on, and a component freed or renamed
// meanwhile ends the edit instead. A freed component is found by its
// address among the form's components, never by reading it.

#include "inspector/core/InspectorModel.h"

#include <string>
#include <vector>

namespace inspector::gui {

class TEditGuard {
public:
    // Records the model's selection as the edit starts.
    static TEditGuard Take(const TInspectorModel& model);

    bool Empty() const { return FTargets.empty(); }
    // Empty while every recorded component is alive under its recorded
    // name; else why the edit cannot be written ("Sample2 was freed").
    std::string Check(const vcl::TComponent& form) const;
    // Whether the model still shows exactly the recorded components.
    bool SameSelection(const TInspectorModel& model) const;
    // Writes the text to the row at `path` of the recorded components
    // through a model of their own; the row's editor raises as usual.
    void WriteTo(vcl::TComponent& form, const std::string& path, const std::string& text) const;

private:
    struct TTarget {
        vcl::TPersistent* Instance = nullptr;
        std::string Name;
    };
    std::vector<TTarget> FTargets;
};

// Whether the form itself or one of its components is at that address; the
// address is compared, not read.
bool IsLive(const vcl::TComponent& form, const vcl::TPersistent* instance);
// The selected components that are still alive, in selection order.
std::vector<vcl::TPersistent*> LiveSelection(const TInspectorModel& model);

}
