#include "inspector/gui/EditGuard.h"

#include "inspector/core/CommandError.h"

namespace inspector::gui {

using namespace vcl;

bool IsLive(const TComponent& form, const TPersistent* instance)
{
    if (instance == &form)
        return true;
    for (int32_t i = 0; i < form.ComponentCount(); ++i) {
        if (form.Components(i) == instance)
            return true;
    }
    return false;
}

std::vector<TPersistent*> LiveSelection(const TInspectorModel& model)
{
    std::vector<TPersistent*> live;
    for (TPersistent* selected : model.Selection()) {
        if (IsLive(model.Form(), selected))
            live.push_back(selected);
    }
    return live;
}

TEditGuard TEditGuard::Take(const TInspectorModel& model)
{
    TEditGuard guard;
    for (TPersistent* selected : model.Selection()) {
        const auto* component = dynamic_cast<const TComponent*>(selected);
        guard.FTargets.push_back({ selected, component ? component->Name() : std::string() });
    }
    return guard;
}

std::string TEditGuard::Check(const TComponent& form) const
{
    for (const TTarget& target : FTargets) {
        const std::string shown = target.Name.empty() ? std::string("a selected component") : target.Name;
        if (!IsLive(form, target.Instance))
            return shown + " was freed while its row was edited; nothing was written";
        const auto* component = dynamic_cast<const TComponent*>(target.Instance);
        if (component && component->Name() != target.Name)
            return shown + " was renamed to " + component->Name() + " while its row was edited; nothing was written";
    }
    return std::string();
}

bool TEditGuard::SameSelection(const TInspectorModel& model) const
{
    const auto& selection = model.Selection();
    if (selection.size() != FTargets.size())
        return false;
    for (size_t i = 0; i < selection.size(); ++i) {
        if (selection[i] != FTargets[i].Instance)
            return false;
    }
    return true;
}

void TEditGuard::WriteTo(TComponent& form, const std::string& path, const std::string& text) const
{
    TInspectorModel own(form);
    std::vector<TPersistent*> selection;
    for (const TTarget& target : FTargets)
        selection.push_back(target.Instance);
    own.Select(std::move(selection));
    TInspectorRow* row = own.FindRow(path);
    if (!row)
        throw ECommandError("the edited components have no row " + path);
    own.SetValue(*row, text);
}

}
