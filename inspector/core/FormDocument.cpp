/*
 * Turns each write to the form into an undo step by reading the affected properties beforehand and
 * keeping what differs afterwards. Begin and Finish bracket a write; its changes go into the open
 * group or onto the history, and the listeners are told either way. FWriting is above zero while
 * the document itself writes, which is how the designer and observer callbacks tell its changes
 * from those of others. A pop-up editor leaves its pending step open as a session, which the next
 * write, group, undo or redo closes first. FDone splits FSteps into steps to undo and steps to
 * redo.
 */
#include "inspector/core/FormDocument.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/DocumentSteps.h"
#include "inspector/core/DocumentStructure.h"
#include "platform/SysUtils.h"
#include "platform/forms/Forms.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace inspector {

using namespace vcl;

bool TDocumentChange::Touches(const std::string& property) const
{
    return Everything
        || std::any_of(Properties.begin(), Properties.end(), [&](const std::string& p) { return SameText(p, property); });
}

namespace {

template<typename T>
void AddOnce(std::vector<T>& into, const T& value)
{
    if (std::find(into.begin(), into.end(), value) == into.end())
        into.push_back(value);
}

// The top-level property a row stands for: its own, or its top row's.
std::string TopProperty(const std::string& path)
{
    // "Font.Size" gives "Font"; with no dot, find returns npos and substr keeps the whole path.
    return path.substr(0, path.find('.'));
}

const TInspectorRow& TopRow(const TInspectorRow& row)
{
    const TInspectorRow* top = &row;
    while (top->Parent())
        top = top->Parent();
    return *top;
}

// Asks the top row's editor, because the undo step records the whole top-level property even when
// a nested row is edited.
std::vector<TPersistent*> ComponentsOf(const TInspectorRow& row)
{
    const dsgn::TPropertyEditor& editor = TopRow(row).Editor();
    std::vector<TPersistent*> components;
    for (int32_t i = 0; i < editor.PropCount(); ++i)
        components.push_back(editor.GetComponent(i));
    return components;
}

// The forms an editor's Edit left open: its pop-up.
std::vector<forms::TForm*> OpenForms()
{
    std::vector<forms::TForm*> open;
    forms::TApplication& application = forms::Application();
    for (int32_t i = 0; i < application.ComponentCount(); ++i) {
        auto* form = dynamic_cast<forms::TForm*>(application.Components(i));
        if (form && !form->Released() && form->Showing())
            open.push_back(form);
    }
    return open;
}

}

// Hears from the class library what happens to the form's components and
// to the pop-up forms of a session.
class TFormDocument::TObserver : public TComponentObserver {
public:
    explicit TObserver(TFormDocument& document)
        : FDocument(document)
    {
    }

protected:
    void ComponentRemoved(TComponent& owner, TComponent& component) override
    {
        // A component leaving the form is news for the document. Any other owner matters only
        // while a session runs: its pop-ups are struck off as they go, and the last one to go
        // records the step.
        if (&owner == FDocument.FForm.get())
            FDocument.ComponentRemoved(component);
        else if (FDocument.FSession && std::erase(FDocument.FSession->Forms, &component)
            && FDocument.FSession->Forms.empty())
            FDocument.EndSession();
    }

    void ComponentRenamed(TComponent&, const std::string&) override
    {
        // A rename the document writes is told with its write.
        if (FDocument.FWriting == 0)
            FDocument.FRenamed = true;
    }

private:
    TFormDocument& FDocument;
};

// ---- The document ------------------------------------------------------------

TFormDocument::TFormDocument(std::unique_ptr<TComponent> form)
    : FForm(std::move(form))
{
    if (!FForm)
        throw ECommandError("the document has no form");
    Attach();
}

// The session is dropped unrecorded, and the observer goes before the form so that the form's
// destruction is not reported back here. FSteps is declared after FForm and so is destroyed before
// it, along with the components the steps keep.
TFormDocument::~TFormDocument()
{
    FSession.reset();
    FObserver.reset();
    // The editors go before the form they act on.
    FModel.reset();
}

// Needs FForm in place; both the constructor and Replace end up here. The application is watched
// as well because the pop-up forms of a session are its components, not the form's.
void TFormDocument::Attach()
{
    FModel = std::make_unique<TInspectorModel>(*FForm);
    FModel->Designer().SetOnModified([this] { DesignerModified(); });
    FObserver = std::make_unique<TObserver>(*this);
    FObserver->Watch(*FForm);
    FObserver->Watch(forms::Application());
}

void TFormDocument::Select(std::vector<TPersistent*> selection)
{
    FModel->Select(std::move(selection));
    FSelectionFreed = false;
}

int TFormDocument::Subscribe(TListener listener)
{
    FListeners.emplace_back(FNextListener, std::move(listener));
    return FNextListener++;
}

void TFormDocument::Unsubscribe(int id)
{
    std::erase_if(FListeners, [&](const auto& entry) { return entry.first == id; });
}

void TFormDocument::Notify(const TDocumentChange& change)
{
    // A listener may subscribe or leave while it is told.
    const auto listeners = FListeners;
    for (const auto& [id, listener] : listeners)
        listener(change);
    // Comes after the listeners, so OnModifiedChanged fires once they have seen the change.
    SetModified(IsModified());
}

// FModifiedShown is the state last announced, so repeated calls with the same value stay silent.
void TFormDocument::SetModified(bool modified)
{
    if (modified == FModifiedShown)
        return;
    FModifiedShown = modified;
    if (OnModifiedChanged)
        OnModifiedChanged();
}

// ---- Writes ------------------------------------------------------------------

std::unique_ptr<TFormDocument::TPending> TFormDocument::Begin(
    const std::vector<TPersistent*>& components, const std::vector<std::string>& properties)
{
    // An open pop-up's changes must become their own step before the old values are read, or they
    // would be mixed with this write's.
    EndSession();
    auto pending = std::make_unique<TPending>();
    pending->Components = components;
    pending->Properties = properties;
    pending->Read();
    ++FWriting;
    return pending;
}

// Balances the FWriting increment of Begin, or of EndSession for a pop-up. A write that changed
// nothing leaves no step and sends no notice.
void TFormDocument::Finish(std::unique_ptr<TPending> pending)
{
    --FWriting;
    auto step = std::make_unique<TStep>();
    step->Add(pending->TakeChanges());
    if (step->Changes.empty())
        return;
    // Described before the changes are moved into the group, which would leave the step empty.
    const TDocumentChange change = step->Describe();
    if (FGroup)
        FGroup->Add(std::move(step->Changes));
    else
        Push(std::move(step));
    Notify(change);
}

// A new step discards the undone ones. If the clean state was among those, it can't be reached
// again and FClean becomes -1. For example, with FClean 3 and FDone 1, two new steps bring FDone
// back to 3, which would otherwise pass for the saved state.
void TFormDocument::Push(std::unique_ptr<TStep> step)
{
    FSteps.resize(FDone);
    if (FClean > static_cast<std::ptrdiff_t>(FDone))
        FClean = -1;
    FSteps.push_back(std::move(step));
    ++FDone;
}

void TFormDocument::SetValue(TInspectorRow& row, const std::string& text)
{
    Write(row, [&] { FModel->SetValue(row, text); });
}

void TFormDocument::Write(const std::vector<TPersistent*>& components, const std::vector<std::string>& properties,
    const std::function<void()>& write)
{
    std::unique_ptr<TPending> pending = Begin(components, properties);
    try {
        write();
    } catch (...) {
        // A write that raised may still have changed something, so that part is recorded and can
        // be undone before the error goes on.
        Finish(std::move(pending));
        throw;
    }
    Finish(std::move(pending));
}

void TFormDocument::Edit(TInspectorRow& row)
{
    std::unique_ptr<TPending> pending = Begin(ComponentsOf(row), { TopRow(row).Editor().GetPropInfo()->Name });
    try {
        FModel->Edit(row);
    } catch (...) {
        Finish(std::move(pending));
        throw;
    }
    // If no form is showing, the editor has finished its work and the step is recorded at once.
    pending->Forms = OpenForms();
    if (pending->Forms.empty())
        return Finish(std::move(pending));
    // The pop-up writes as the user clicks; the step waits for it to go.
    --FWriting;
    // Lets IsModified count what the editor wrote before the pop-up's first click.
    pending->Wrote = pending->Changed();
    FSession = std::move(pending);
}

void TFormDocument::EndSession()
{
    if (!FSession)
        return;
    // FSession is emptied before Finish notifies, so a listener that calls back into the document
    // finds no session to end twice.
    std::unique_ptr<TPending> session = std::move(FSession);
    ++FWriting;
    Finish(std::move(session));
}

// Three cases: the document's own write is ignored, since Finish or Replay tells it; a write
// during a session is shown but not yet recorded; anything else marks the document dirty until
// SetClean or Replace.
void TFormDocument::DesignerModified()
{
    if (FWriting > 0)
        return;
    if (FSession) {
        // A click in the pop-up: the views show it now, the step comes
        // when the pop-up goes.
        FSession->Wrote = true;
        TDocumentChange change;
        change.Components = FSession->Components;
        change.Properties = FSession->Properties;
        Notify(change);
        return;
    }
    // A write that did not come through the document cannot be undone.
    FDirty = true;
    TDocumentChange change;
    change.Everything = true;
    Notify(change);
}

// A separate model leaves the selection and rows of FModel alone. When the path has no row it
// raises before anything is written.
void TFormDocument::WriteThroughOwnRows(
    const std::vector<TPersistent*>& components, const std::string& path, const std::string& text)
{
    TInspectorModel own(*FForm);
    own.Select(components);
    TInspectorRow* row = own.FindRow(path);
    if (!row)
        throw ECommandError("the edited components have no row " + path);
    own.SetValue(*row, text);
}

void TFormDocument::SetValueOn(
    const std::vector<TPersistent*>& components, const std::string& path, const std::string& text)
{
    Write(components, { TopProperty(path) }, [&] { WriteThroughOwnRows(components, path, text); });
}

void TFormDocument::SetValues(const std::vector<TAssignment>& assignments, TPersistent** refused)
{
    // What every assignment may change, read first, so that a refusal puts
    // back exactly what was there.
    TPending before;
    for (const TAssignment& assignment : assignments) {
        if (before.Components.empty() || before.Components.back() != assignment.Component)
            before.Components.push_back(assignment.Component);
        AddOnce(before.Properties, TopProperty(assignment.Path));
    }
    // BeginGroup would end the session too, but only after Read, and the values read must already
    // include what the pop-up wrote.
    EndSession();
    before.Read();
    BeginGroup();
    try {
        for (const TAssignment& assignment : assignments) {
            try {
                Write({ assignment.Component }, { TopProperty(assignment.Path) },
                    [&] { WriteThroughOwnRows({ assignment.Component }, assignment.Path, assignment.Text); });
            } catch (const std::exception& e) {
                const auto* named = dynamic_cast<const TComponent*>(assignment.Component);
                if (refused)
                    *refused = assignment.Component;
                // The editor's own error passes unchanged when the caller gets the component
                // through `refused`, or when there is no name to put in front.
                if (refused || !named || named->Name().empty())
                    throw;
                const auto* own = dynamic_cast<const Exception*>(&e);
                throw ECommandError(named->Name() + ": " + (own ? own->Message() : std::string(e.what())));
            }
        }
    } catch (...) {
        // All or none: what the earlier ones got goes back, and an outer
        // group (a drag) keeps what it had before.
        const std::vector<TValueChange> undone = before.Changes();
        // Taken before the old values are written back, since afterwards there would be no
        // difference left to list.
        ++FWriting;
        for (auto value = before.Before.rbegin(); value != before.Before.rend(); ++value)
            WriteStoredProperty(value->Property, value->Property.Value);
        --FWriting;
        // The group's entries must end at the restored values. If an outer drag took Left from 10
        // to 20 and this call then to 30, Left goes back to 20 and After becomes 20, so undoing
        // the drag still leads to 10.
        for (const TValueChange& change : undone) {
            for (TValueChange& grouped : FGroup->Changes) {
                if (grouped.Property.Instance == change.Property.Instance && grouped.Property.Prop == change.Property.Prop)
                    grouped.After = change.Property.Value;
            }
        }
        EndGroup();
        FModel->Rebuild();
        TStep put;
        put.Changes = undone;
        // The earlier assignments were already announced one by one, so the views must hear that
        // their values went back.
        if (!undone.empty())
            Notify(put.Describe());
        throw;
    }
    EndGroup();
}

void TFormDocument::Write(const TInspectorRow& row, const std::function<void()>& write)
{
    Write(ComponentsOf(row), { TopRow(row).Editor().GetPropInfo()->Name }, write);
}

// Only the outermost call makes the step; nested calls just raise the depth.
void TFormDocument::BeginGroup()
{
    EndSession();
    if (FGroupDepth++ == 0)
        FGroup = std::make_unique<TStep>();
}

void TFormDocument::EndGroup()
{
    // With two groups open, the first call lowers the depth from 2 to 1 and returns, and the
    // second reaches 0 and records. A call with no group open, as after Replace, does nothing.
    if (FGroupDepth == 0 || --FGroupDepth > 0)
        return;
    std::unique_ptr<TStep> group = std::move(FGroup);
    group->DropUnchanged();
    if (!group->Changes.empty() || !group->Edits.empty())
        Push(std::move(group));
    // The writes inside were told as they happened, but FDone moves only now, so the modified
    // state is checked again.
    SetModified(IsModified());
}

// Writes through the row's editor directly, not through Write, so no step is made. FWriting stays
// raised until the old values are back, which keeps the designer's notices from reaching the
// views. The restore runs on both paths, including when the editor refuses the text.
std::string TFormDocument::Preview(TInspectorRow& row, const std::string& text)
{
    ++FPreviews;
    TPending pending;
    pending.Components = ComponentsOf(row);
    pending.Properties = { TopRow(row).Editor().GetPropInfo()->Name };
    pending.Read();
    ++FWriting;
    const auto restore = [&] {
        for (auto value = pending.Before.rbegin(); value != pending.Before.rend(); ++value)
            WriteStoredProperty(value->Property, value->Property.Value);
        --FWriting;
    };
    std::string shown;
    try {
        row.Editor().SetValue(text);
        // Read while the new value is still in place; after the restore the editor would give the
        // old one.
        shown = row.Editor().GetValue();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return shown;
}

std::string TFormDocument::PreviewOn(
    const std::vector<TPersistent*>& components, const std::string& path, const std::string& text)
{
    TInspectorModel own(*FForm);
    own.Select(components);
    TInspectorRow* row = own.FindRow(path);
    if (!row)
        throw ECommandError("no row " + path);
    return Preview(*row, text);
}

// ---- Undo ------------------------------------------------------------------------

bool TFormDocument::CanUndo() const
{
    // An open session counts because Undo first turns it into a step. If the pop-up changed
    // nothing and there are no earlier steps, Undo then returns false.
    return FDone > 0 || FSession;
}

bool TFormDocument::CanRedo() const
{
    return FDone < FSteps.size();
}

bool TFormDocument::Undo()
{
    EndSession();
    if (FDone == 0)
        return false;
    // FDone moves before the replay, so the notice at its end already compares the new position
    // with FClean.
    Replay(*FSteps[--FDone], true);
    return true;
}

bool TFormDocument::Redo()
{
    EndSession();
    if (FDone == FSteps.size())
        return false;
    Replay(*FSteps[FDone++], false);
    return true;
}

// Undo writes values first and then reverts the structure; redo does the reverse, so that a
// component is there again before its values are written.
void TFormDocument::Replay(const TStep& step, bool back)
{
    ++FWriting;
    // Values are written while their components are kept, on the form or
    // in the step that took them off.
    if (back)
        step.WriteBack(true);
    ReplayEdits(step.Edits, back);
    if (!back)
        step.WriteBack(false);
    --FWriting;
    // An object the rows show may have been put back.
    FModel->Rebuild();
    Notify(step.Describe(back));
}

// The change itself has already been made; this only keeps it and tells it. Without a group an
// empty step is pushed first, and FDone - 1 is then that step.
void TFormDocument::Record(std::unique_ptr<TStructureEdit> edit)
{
    TDocumentChange change;
    edit->Describe(change, false);
    if (!FGroup)
        Push(std::make_unique<TStep>());
    (FGroup ? *FGroup : *FSteps[FDone - 1]).Edits.push_back(std::move(edit));
    Notify(change);
}

std::string TFormDocument::UndoText() const
{
    return FDone > 0 ? FSteps[FDone - 1]->Caption() : std::string();
}

// An FClean of -1 matches no step count, so the form then counts as modified whatever is undone,
// until SetClean or Replace.
bool TFormDocument::IsModified() const
{
    return FDirty || FClean != static_cast<std::ptrdiff_t>(FDone) || (FSession && FSession->Wrote);
}

void TFormDocument::SetClean()
{
    // Records the pop-up's changes first, so that the count taken as clean includes their step.
    EndSession();
    FDirty = false;
    FClean = static_cast<std::ptrdiff_t>(FDone);
    SetModified(false);
}

// ---- The form ----------------------------------------------------------------------

void TFormDocument::Replace(std::unique_ptr<TComponent> form)
{
    // Checked before anything is dropped, so a refused call leaves the current document intact.
    if (!form)
        throw ECommandError("the document has no form");
    // The session, group and steps may name components of the old form, and the observer and model
    // refer to it, so all of them go before FForm is replaced.
    FSession.reset();
    FGroup.reset();
    FGroupDepth = 0;
    FSteps.clear();
    FDone = 0;
    FClean = 0;
    FDirty = false;
    FSelectionFreed = false;
    FFreed.clear();
    FObserver.reset();
    FModel.reset();
    FForm = std::move(form);
    Attach();
    TDocumentChange change;
    change.Everything = true;
    Notify(change);
}

// Only notes the removal. The selection is repaired and the views are told later, in SettleNews.
void TFormDocument::ComponentRemoved(TComponent& component)
{
    // The document's own removals are kept by their steps.
    if (FWriting > 0)
        return;
    // The steps may name it, so none can be replayed; the form differs
    // from its file now.
    FSteps.clear();
    FDone = 0;
    FClean = -1;
    FSession.reset();
    FFreed.push_back(&component);
    const auto& selection = FModel->Selection();
    if (std::find(selection.begin(), selection.end(), &component) != selection.end())
        FSelectionFreed = true;
}

bool TFormDocument::SettleNews()
{
    if (!HasNews())
        return false;
    const bool selectionFreed = FSelectionFreed;
    if (selectionFreed) {
        // Freed components are compared by address alone and never dereferenced.
        const std::unordered_set<const TPersistent*> freed(FFreed.begin(), FFreed.end());
        std::vector<TPersistent*> live;
        for (TPersistent* selected : FModel->Selection()) {
            if (!freed.count(selected))
                live.push_back(selected);
        }
        if (live.empty())
            live.push_back(FForm.get());
        FModel->Select(std::move(live));
    }
    // Cleared before Notify, so a listener that asks HasNews gets false and does not settle the
    // same news again.
    FSelectionFreed = false;
    FFreed.clear();
    FRenamed = false;
    TDocumentChange change;
    change.Everything = true;
    Notify(change);
    return selectionFreed;
}

}
