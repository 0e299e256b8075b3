#pragma once

// What a pending edit was started on: the selected components and their
// names. A commit checks it before writing, so that an edit never lands
// on components it was not started on, and a component freed or renamed
// meanwhile ends the edit instead. The guard hears of frees and renames
// from the form itself, so a check costs the same for any selection.

#include "inspector/core/InspectorModel.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace inspector::gui {

class TEditGuard : public vcl::TComponentObserver {
public:
    // Records the model's selection as the edit starts.
    explicit TEditGuard(const TInspectorModel& model);

    const std::vector<vcl::TPersistent*>& Targets() const { return FTargets; }
    // Empty while every recorded component is alive under its recorded
    // name; else why the edit cannot be written ("Sample2 was freed").
    std::string Check() const;
    // Whether a recorded component was freed.
    bool AnyFreed() const { return !FFreed.empty(); }
    // Whether the model still shows exactly the recorded components.
    bool SameSelection(const TInspectorModel& model) const;

protected:
    void ComponentRemoved(vcl::TComponent& owner, vcl::TComponent& component) override;
    void ComponentRenamed(vcl::TComponent& component, const std::string& oldName) override;

private:
    std::vector<vcl::TPersistent*> FTargets;
    std::vector<std::string> FNames;
    std::unordered_set<const vcl::TPersistent*> FLookup;
    // The first reason found; a freed component is never read again.
    std::string FFreed;
    bool FRenamed = false;
};

}
