// The document's steps that change which components the form holds, where
// they sit in the tree and what they are called: add, delete, paste,
// duplicate, move into another container, rename.

#include "inspector/core/DocumentStructure.h"

#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormEditing.h"
#include "platform/Controls.h"
#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace inspector {

using namespace vcl;

namespace {

// The components of the list that no other component of it holds.
std::vector<TComponent*> Outermost(const TComponent& form, const std::vector<TComponent*>& components)
{
    // Only the immediate parent is looked up in this set, so the list should hold whole subtrees:
    // given a panel and a button two levels below it without the group box between, both would
    // count as outermost.
    const std::unordered_set<const TComponent*> all(components.begin(), components.end());
    const TTextNesting nesting = TextNesting(form);
    std::vector<TComponent*> outermost;
    for (TComponent* component : components) {
        if (!all.count(TreeParent(form, *component, nesting)))
            outermost.push_back(component);
    }
    return outermost;
}

// Names at most three components, so four give "Button1, Label1, Edit1, ...".
std::string Names(const std::vector<TComponent*>& components)
{
    std::string text;
    for (size_t i = 0; i < components.size() && i < 3; ++i)
        text += (i ? ", " : "") + components[i]->Name();
    if (components.size() > 3)
        text += ", ...";
    return text;
}

// One component's property that refers to another component.
struct TReference {
    TObject* Instance = nullptr;
    PPropInfo Prop = nullptr;
    // The component referred to, remembered because the property itself is set to null while that
    // component is off the form.
    TObject* Value = nullptr;
};

// The references to the components from the published properties of the
// form and of its other components.
std::vector<TReference> ReferencesTo(TComponent& form, const std::vector<TComponent*>& components)
{
    const std::unordered_set<const TObject*> going(components.begin(), components.end());
    std::vector<TReference> references;
    const auto look = [&](TComponent& holder) {
        // Holders that are leaving as well are passed over, so references among the removed
        // components stay set and come back with them.
        if (going.count(&holder))
            return;
        for (const PPropInfo prop : GetPropList(&holder)) {
            // A reference that cannot be written could be neither cleared nor restored, so it is
            // not collected.
            if (!prop->PropType || prop->PropType->Kind != TTypeKind::tkClass || !prop->IsWritable())
                continue;
            TObject* value = GetObjectProp(&holder, prop);
            if (value && going.count(value))
                references.push_back({ &holder, prop, value });
        }
    };
    look(form);
    // The form's list is flat and includes components nested in containers, so no walk down the
    // tree is needed.
    for (int32_t i = 0; i < form.ComponentCount(); ++i)
        look(*form.Components(i));
    return references;
}

// A duplicate lands this far below and to the right of its original.
constexpr int32_t DuplicateOffset = 8;

}

// ---- The edits -----------------------------------------------------------------

// Components that came onto the form: added, pasted or duplicated. Undone,
// they are kept here, off the form.
class TFormDocument::TInserted : public TStructureEdit {
public:
    // The caption is made once, while the components are on the form and their parents can still
    // be found. It reads the member, not the parameter, which has been moved from by then.
    TInserted(const TComponent& form, std::vector<TComponent*> components, const std::string& verb)
        : FComponents(std::move(components))
        , FCaption(verb + " " + Names(Outermost(form, FComponents)))
    {
    }

    void Undo(TFormDocument& document) override
    {
        // The selection lets go of the components first, so that it does not point at something
        // off the form. The outermost ones are worked out while the tree still holds them all.
        document.DropFromSelection(FComponents);
        FKept = RemoveComponents(document.Form(), Outermost(document.Form(), FComponents));
    }

    void Redo(TFormDocument& document) override
    {
        // Restoring comes first, because Selection looks up parents in the form's tree.
        RestoreComponents(document.Form(), FKept);
        document.Select(Selection(document.Form(), FComponents));
    }

    void Describe(TDocumentChange& change, bool back) const override
    {
        change.Structure = true;
        // Going back turns an insertion into a removal, so the same components are reported on the
        // other side.
        auto& into = back ? change.Removed : change.Added;
        into.insert(into.end(), FComponents.begin(), FComponents.end());
    }

    std::string Caption() const override { return FCaption; }

    // Selects only the tops of the subtrees, so a pasted panel is selected without the buttons in
    // it. It is static because Insert and TDeleted need the same choice.
    static std::vector<TPersistent*> Selection(const TComponent& form, const std::vector<TComponent*>& components)
    {
        const std::vector<TComponent*> outermost = Outermost(form, components);
        return { outermost.begin(), outermost.end() };
    }

private:
    // Must stay declared before FCaption, whose initializer reads it.
    std::vector<TComponent*> FComponents;
    std::string FCaption;
    // Filled by Undo and used by Redo; it starts empty, since the step is created with its
    // components on the form.
    TRemovedComponents FKept;
};

// Components taken off the form with all they held, kept here; the
// references to them that were cleared come back with them.
class TFormDocument::TDeleted : public TStructureEdit {
public:
    // Only gathers the components and the caption. Nothing leaves the form until Redo runs, which
    // DeleteComponents calls for the first deletion.
    TDeleted(TComponent& form, const std::vector<TComponent*>& components)
        : FComponents(ComponentsWithDescendants(form, components))
        , FCaption("Delete " + Names(Outermost(form, FComponents)))
    {
    }

    void Undo(TFormDocument& document) override
    {
        // The components return before the references are set, so no property points at one that
        // is still off the form.
        RestoreComponents(document.Form(), FKept);
        for (const TReference& reference : FReferences)
            SetObjectProp(reference.Instance, reference.Prop, reference.Value);
        document.Select(TInserted::Selection(document.Form(), FComponents));
    }

    void Redo(TFormDocument& document) override
    {
        document.DropFromSelection(FComponents);
        // Collected afresh on each redo, and before the clearing below, which would leave nothing
        // to find. Clearing in turn precedes the removal, so what stays on the form never refers
        // to a component that has left it.
        FReferences = ReferencesTo(document.Form(), FComponents);
        for (const TReference& reference : FReferences)
            SetObjectProp(reference.Instance, reference.Prop, nullptr);
        FKept = RemoveComponents(document.Form(), FComponents);
    }

    void Describe(TDocumentChange& change, bool back) const override
    {
        change.Structure = true;
        auto& into = back ? change.Added : change.Removed;
        into.insert(into.end(), FComponents.begin(), FComponents.end());
        // Components that lost or regained a reference have changed too, so they are reported with
        // the property, each once. The list is empty until Redo has run.
        for (const TReference& reference : FReferences) {
            if (std::find(change.Components.begin(), change.Components.end(), reference.Instance)
                == change.Components.end())
                change.Components.push_back(static_cast<TPersistent*>(reference.Instance));
            if (std::find(change.Properties.begin(), change.Properties.end(), reference.Prop->Name)
                == change.Properties.end())
                change.Properties.push_back(reference.Prop->Name);
        }
    }

    std::string Caption() const override { return FCaption; }

private:
    // Every component taken, in the form's order.
    std::vector<TComponent*> FComponents;
    // Initialized from FComponents, so it has to stay declared after it.
    std::string FCaption;
    TRemovedComponents FKept;
    std::vector<TReference> FReferences;
};

// Controls placed in another container.
class TFormDocument::TMoved : public TStructureEdit {
public:
    // A control's parent and its position relative to that parent. In a destination, a null Parent
    // means the form itself, as MoveToParent turns the form into null.
    struct TPlace {
        TComponent* Parent = nullptr;
        TPoint At;
    };
    struct TEntry {
        TControl* Control = nullptr;
        TPlace From;
        TPlace To;
    };

    explicit TMoved(std::vector<TEntry> entries)
        : FEntries(std::move(entries))
    {
    }

    // Back where each was, whatever held it then (a form file may have
    // put a page in a panel); the moves were checked when they were made.
    void Undo(TFormDocument&) override
    {
        // Reverse order unwinds the moves one by one, which matters when one moved control went
        // into another.
        for (auto entry = FEntries.rbegin(); entry != FEntries.rend(); ++entry)
            Place(*entry->Control, entry->From);
    }

    void Redo(TFormDocument&) override
    {
        for (const TEntry& entry : FEntries)
            Place(*entry.Control, entry.To);
    }

    void Describe(TDocumentChange& change, bool) const override
    {
        change.Structure = true;
        for (const TEntry& entry : FEntries)
            change.Components.push_back(entry.Control);
        // A move also writes the position, since the same spot has other coordinates in another
        // parent.
        change.Properties.insert(change.Properties.end(), { "Left", "Top" });
    }

    std::string Caption() const override
    {
        std::vector<TComponent*> moved;
        for (const TEntry& entry : FEntries)
            moved.push_back(entry.Control);
        return "Move " + Names(moved);
    }

    // The parent is set first because Left and Top are measured inside it. The cast leaves null as
    // null, which puts the control on the form.
    static void Place(TControl& control, const TPlace& place)
    {
        control.SetParent(dynamic_cast<TControl*>(place.Parent));
        control.SetLeft(place.At.X);
        control.SetTop(place.At.Y);
    }

private:
    std::vector<TEntry> FEntries;
};

// Swaps between two names of one component. It holds the component by reference, so the component
// has to outlive the step; Rename has already set the new name when the step is created.
class TFormDocument::TRenamed : public TStructureEdit {
public:
    TRenamed(TComponent& component, std::string from, std::string to)
        : FComponent(component)
        , FFrom(std::move(from))
        , FTo(std::move(to))
    {
    }

    void Undo(TFormDocument&) override { FComponent.SetName(FFrom); }
    void Redo(TFormDocument&) override { FComponent.SetName(FTo); }

    void Describe(TDocumentChange& change, bool) const override
    {
        change.Structure = true;
        change.Components.push_back(&FComponent);
        change.Properties.push_back("Name");
    }

    std::string Caption() const override { return "Rename " + FFrom + " to " + FTo; }

private:
    TComponent& FComponent;
    std::string FFrom;
    std::string FTo;
};

// ---- The document's steps ------------------------------------------------------

void TFormDocument::ReplayEdits(const std::vector<std::unique_ptr<TStructureEdit>>& edits, bool back)
{
    // Edits are undone last first: a component added and then renamed gets its old name back
    // before it is taken off.
    if (back) {
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            (*edit)->Undo(*this);
    } else {
        for (const auto& edit : edits)
            edit->Redo(*this);
    }
}

// Takes the given components out of the selection and keeps the others in their order.
void TFormDocument::DropFromSelection(const std::vector<TComponent*>& components)
{
    const std::unordered_set<const TPersistent*> going(components.begin(), components.end());
    const std::vector<TPersistent*>& selection = FModel->Selection();
    std::vector<TPersistent*> staying;
    std::copy_if(selection.begin(), selection.end(), std::back_inserter(staying),
        [&](const TPersistent* selected) { return !going.count(selected); });
    // Nothing selected is leaving, so the selection is not set again.
    if (staying.size() == selection.size())
        return;
    // The form stands in, so the selection does not become empty.
    if (staying.empty())
        staying.push_back(FForm.get());
    Select(std::move(staying));
}

// Shared frame for add, paste and duplicate: it ends the session, runs `make` with FWriting raised
// and selects the result. If `make` throws, the count is lowered again and the exception passes on
// with the selection unchanged. Recording is left to the caller, which knows the verb.
std::vector<TComponent*> TFormDocument::Insert(const std::function<std::vector<TComponent*>()>& make)
{
    EndSession();
    std::vector<TComponent*> added;
    ++FWriting;
    try {
        added = make();
    } catch (...) {
        --FWriting;
        throw;
    }
    --FWriting;
    Select(TInserted::Selection(*FForm, added));
    return added;
}

TComponent& TFormDocument::AddComponent(const TClassInfo& classInfo, TComponent* parent, std::optional<TPoint> at)
{
    // The qualified name reaches the free function; the bare one would find this member. The
    // single component is wrapped in a list because Insert expects one.
    const std::vector<TComponent*> added
        = Insert([&] { return std::vector<TComponent*> { &inspector::AddComponent(*FForm, classInfo, parent, at) }; });
    Record(std::make_unique<TInserted>(*FForm, added, "Add"));
    return *added.front();
}

std::vector<TComponent*> TFormDocument::PasteComponents(const std::string& text, TComponent* parent)
{
    std::vector<TComponent*> pasted = Insert([&] { return inspector::PasteComponents(*FForm, text, parent); });
    // The step gets its own copy of the list, since the caller still receives `pasted`.
    Record(std::make_unique<TInserted>(*FForm, pasted, "Paste"));
    return pasted;
}

std::vector<TComponent*> TFormDocument::DuplicateComponents(const std::vector<TComponent*>& components)
{
    // Adding the descendants and then keeping the outermost means that a panel selected along with
    // its own button is copied once, with the button inside it.
    const std::vector<TComponent*> originals = Outermost(*FForm, ComponentsWithDescendants(*FForm, components));
    std::vector<TComponent*> copies;
    const std::vector<TComponent*> added = Insert([&] {
        std::vector<TComponent*> all;
        try {
            // Each into its original's parent: one copy may refuse (a name
            // the form file cannot take), and then none is made.
            for (TComponent* original : originals) {
                // A copy is made through text: the original is written out with what it holds and
                // pasted beside itself, into the same parent.
                const std::vector<TComponent*> pasted = inspector::PasteComponents(
                    *FForm, CopyComponents(*FForm, { original }), TreeParent(*FForm, *original));
                all.insert(all.end(), pasted.begin(), pasted.end());
                // The first pasted component is taken as the copy of the original, the others as
                // what it holds. Only the first is shifted, because positions inside it are
                // relative to it.
                TComponent& copy = *pasted.front();
                copies.push_back(&copy);
                // The zeros stand where the component has no such property, and WriteOrd then does
                // nothing. A button at 16, 88 gets its copy at 24, 96.
                int32_t left = 0;
                int32_t top = 0;
                ReadOrd(copy, "Left", left);
                ReadOrd(copy, "Top", top);
                WriteOrd(copy, "Left", left + DuplicateOffset);
                WriteOrd(copy, "Top", top + DuplicateOffset);
            }
        } catch (...) {
            // Takes off the copies made so far, so a failure part way leaves none. The exception
            // then goes through Insert, which lowers FWriting.
            if (!all.empty())
                RemoveComponents(*FForm, Outermost(*FForm, all));
            throw;
        }
        return all;
    });
    // The step takes every component made, nested ones included, while the caller gets only the
    // top copy of each original.
    Record(std::make_unique<TInserted>(*FForm, added, "Duplicate"));
    return copies;
}

void TFormDocument::DeleteComponents(const std::vector<TComponent*>& components)
{
    auto edit = std::make_unique<TDeleted>(*FForm, components);
    EndSession();
    ++FWriting;
    try {
        // The first deletion runs the same code as a later redo, so references are collected and
        // cleared in the same way. The step is recorded only if this succeeds.
        edit->Redo(*this);
    } catch (...) {
        --FWriting;
        throw;
    }
    --FWriting;
    Record(std::move(edit));
}

namespace {

// Where the control lands in `parent`: where it is on the form now, kept
// within the parent's bounds as far as it fits.
TPoint PlaceIn(TComponent& form, TControl& control, TComponent* parent, const TTextNesting& nesting)
{
    TRect now {};
    // Without bounds on the form there is nothing to convert, so the control keeps its present
    // numbers.
    if (!ClientBounds(form, control, nesting, now))
        return { control.GetLeft(), control.GetTop() };
    TRect container {};
    int32_t width = 0;
    int32_t height = 0;
    if (parent && ClientBounds(form, *parent, nesting, container)) {
        width = container.Right - container.Left;
        height = container.Bottom - container.Top;
    } else {
        // Reset because the failed call may have written to it. With a zero origin, the form's own
        // size becomes the room.
        container = {};
        const auto* whole = dynamic_cast<TControl*>(&form);
        width = whole ? whole->GetWidth() : 0;
        height = whole ? whole->GetHeight() : 0;
    }
    // Works in 64 bits so the subtractions cannot overflow, and keeps the upper limit at zero or
    // more, as clamp requires. A 75 by 25 button at 16, 88 going into a 185 by 81 box at 220, 56
    // gets left -204, raised to 0, and top 32, which is within 81 - 25 = 56. A control larger than
    // its container lands at 0.
    const auto within = [](int64_t at, int32_t room, int32_t size) {
        return static_cast<int32_t>(std::clamp<int64_t>(at, 0, std::max<int64_t>(0, int64_t { room } - size)));
    };
    return { within(int64_t { now.Left } - container.Left, width, control.GetWidth()),
        within(int64_t { now.Top } - container.Top, height, control.GetHeight()) };
}

}

void TFormDocument::MoveToParent(const std::vector<TComponent*>& controls, TComponent* parent)
{
    // The form and null mean the same destination; one spelling lets the comparison with the
    // current parent below work.
    if (parent == FForm.get())
        parent = nullptr;
    std::vector<TMoved::TEntry> entries;
    // Read once, and all destinations are worked out before the first move, so each is based on
    // the layout as it was.
    const TTextNesting nesting = TextNesting(*FForm);
    for (TComponent* component : controls) {
        auto* control = dynamic_cast<TControl*>(component);
        // A null entry fails the cast as well, hence the fallback name in the message. One refused
        // component stops the call before anything has moved.
        if (!control || control->Owner() != FForm.get())
            throw EComponentError((component ? component->Name() : std::string("The component"))
                + " is no control of the form; only controls go into containers");
        // A control already in the container keeps its position and takes no part in the step.
        if (control->GetParentComponent() == parent)
            continue;
        entries.push_back({ control, { control->GetParent(), { control->GetLeft(), control->GetTop() } },
            { parent, PlaceIn(*FForm, *control, parent, nesting) } });
    }
    if (entries.empty())
        return;
    EndSession();
    // The step takes a copy, because the loop and the way back still use `entries`.
    auto edit = std::make_unique<TMoved>(entries);
    ++FWriting;
    // Counts the finished moves. If the third of three fails it is 2, and the handler puts back
    // entry 1 and then entry 0; the failed one was not counted.
    size_t done = 0;
    try {
        for (; done < entries.size(); ++done)
            inspector::MoveToParent(*FForm, *entries[done].Control, entries[done].To.Parent, entries[done].To.At);
    } catch (...) {
        // All or none: the ones moved go back.
        while (done-- > 0)
            TMoved::Place(*entries[done].Control, entries[done].From);
        --FWriting;
        throw;
    }
    --FWriting;
    Record(std::move(edit));
}

void TFormDocument::Rename(TComponent& component, const std::string& name)
{
    // The form itself may be renamed too, although it is not among the components it owns.
    if (&component != FForm.get() && component.Owner() != FForm.get())
        throw EComponentError(component.Name() + " is not on the form");
    if (name == component.Name())
        return;
    if (name.empty())
        throw EComponentError("A component needs a name");
    // FindComponent searches what the form owns, so the form's own name needs a separate check.
    // Finding the component itself is allowed, which lets a name change only in case.
    const bool takenByForm = &component != FForm.get() && SameText(FForm->Name(), name);
    const TComponent* other = FForm->FindComponent(name);
    if (takenByForm || (other && other != &component))
        throw EComponentError("A component named " + MessageExcerpt(name) + " already exists");
    EndSession();
    // Copied before SetName replaces it, for the undo step.
    std::string old = component.Name();
    ++FWriting;
    try {
        component.SetName(name);
    } catch (...) {
        --FWriting;
        throw;
    }
    --FWriting;
    Record(std::make_unique<TRenamed>(component, std::move(old), name));
}

}
