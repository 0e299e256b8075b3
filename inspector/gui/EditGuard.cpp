/*
 * Keeps a copy of the selection and its names from the start of an edit, then listens to the form
 * so that Check can tell before a write why the edit no longer holds. A removal becomes a message
 * at once, built from the saved name, while a rename only sets a flag and the names are compared
 * in Check.
 */
#include "inspector/gui/EditGuard.h"

namespace inspector::gui {

using namespace vcl;

namespace {

std::string Shown(const std::string& name)
{
    return name.empty() ? std::string("a selected component") : name;
}

}

TEditGuard::TEditGuard(const TInspectorModel& model)
{
    for (TPersistent* selected : model.Selection()) {
        const auto* component = dynamic_cast<const TComponent*>(selected);
        FTargets.push_back(selected);
        FNames.push_back(component ? component->Name() : std::string());
    }
    FLookup.insert(FTargets.begin(), FTargets.end());
    Watch(model.Form());
}

void TEditGuard::ComponentRemoved(TComponent&, TComponent& component)
{
    if (!FFreed.empty() || !FLookup.count(&component))
        return;
    for (size_t i = 0; i < FTargets.size(); ++i) {
        if (FTargets[i] == &component)
            FFreed = Shown(FNames[i]) + " was freed while its row was edited; nothing was written";
    }
}

void TEditGuard::ComponentRenamed(TComponent& component, const std::string&)
{
    if (FLookup.count(&component))
        FRenamed = true;
}

std::string TEditGuard::Check() const
{
    // Returning here keeps the loop below from reading a freed target.
    if (!FFreed.empty())
        return FFreed;
    if (!FRenamed)
        return std::string();
    // Renaming a component and then back passes: the flag is set, but no name differs.
    for (size_t i = 0; i < FTargets.size(); ++i) {
        const auto* component = dynamic_cast<const TComponent*>(FTargets[i]);
        if (component && component->Name() != FNames[i])
            return Shown(FNames[i]) + " was renamed to " + component->Name()
                + " while its row was edited; nothing was written";
    }
    return std::string();
}

bool TEditGuard::SameSelection(const TInspectorModel& model) const
{
    return model.Selection() == FTargets;
}

}
