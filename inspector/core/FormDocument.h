#pragma once

// The open form as every front-end edits it: the document owns the form,
// the model of the selected components' rows, the undo history and the
// change notification. Every write to a component of the form goes
// through it; each tells its views once what it changed (the components
// and the property paths) and is one undo step that keeps the old and the
// new value of each property it wrote, not a copy of the form.

#include "inspector/core/InspectorModel.h"
#include "inspector/core/PropertyValues.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace inspector {

// What one write, undo or redo changed.
struct TDocumentChange {
    // The components written to, each once.
    std::vector<vcl::TPersistent*> Components;
    // The top-level properties written ("Width", "Font"), each once.
    std::vector<std::string> Properties;
    // Anything may have changed: a form opened, a component freed, a write
    // not made through the document.
    bool Everything = false;
    // Which components the form holds, or where they are in the tree, or
    // their names changed: the views make their tree anew. The components
    // added (or put back) and those taken off (still kept by their step).
    bool Structure = false;
    std::vector<vcl::TComponent*> Added;
    std::vector<vcl::TComponent*> Removed;

    bool Touches(const std::string& property) const;
};

class TFormDocument {
public:
    explicit TFormDocument(std::unique_ptr<vcl::TComponent> form);
    TFormDocument(const TFormDocument&) = delete;
    TFormDocument& operator=(const TFormDocument&) = delete;
    ~TFormDocument();

    vcl::TComponent& Form() const { return *FForm; }
    TInspectorModel& Model() const { return *FModel; }
    void Select(std::vector<vcl::TPersistent*> selection);

    // ---- Views -------------------------------------------------------------
    using TListener = std::function<void(const TDocumentChange&)>;
    // Every change is told to every listener, in the order they came; the
    // number is for Unsubscribe.
    int Subscribe(TListener listener);
    void Unsubscribe(int id);

    // ---- Writes ------------------------------------------------------------
    // The row's SetValue and Edit, recorded on the row's property of the
    // components it shows. What a write raised is let through, after what
    // it did change was recorded and told.
    void SetValue(TInspectorRow& row, const std::string& text);
    // A pop-up the editor opens writes as the user clicks in it; all of it
    // is one step, recorded when the pop-up is freed (or when the next
    // write, undo or form comes first).
    void Edit(TInspectorRow& row);
    // The text for the row at `path` of these components, through rows of
    // their own: an edit that lands on the components it was started on
    // when the selection moved on.
    void SetValueOn(const std::vector<vcl::TPersistent*>& components, const std::string& path,
        const std::string& text);
    // One text for one component's row each, through rows of that
    // component's own (Alt+Enter, where an expression reads each
    // component's values; a move on the design surface): all or none, as
    // one step, and the error names the component that refused
    // ("Sample2: Division by zero"). With `refused`, the error is the
    // editor's own and `*refused` the component that raised it.
    struct TAssignment {
        vcl::TPersistent* Component = nullptr;
        std::string Path;
        std::string Text;
    };
    void SetValues(const std::vector<TAssignment>& assignments, vcl::TPersistent** refused = nullptr);
    // The kept properties of components read from form text that no class
    // of ours publishes (a placeholder's Left and Top, as the surface moves
    // it): each assignment's text, written as given, as one step.
    // ECommandError for a component that is not the form's or was read
    // from no form text; nothing is written then.
    void SetKeptValues(const std::vector<TAssignment>& assignments);
    // Any other write (a reset): `write` may touch the top-level
    // `properties` of `components` and nothing else.
    void Write(const std::vector<vcl::TPersistent*>& components, const std::vector<std::string>& properties,
        const std::function<void()>& write);
    // The same on the row's property of the components it shows.
    void Write(const TInspectorRow& row, const std::function<void()>& write);
    // The writes between are one undo step (a drag, a scrub); groups nest.
    void BeginGroup();
    void EndGroup();

    // What the row's value would read after the text was written, found by
    // writing it and putting the old values back, with no step and no
    // notification. Raises as SetValue does.
    std::string Preview(TInspectorRow& row, const std::string& text);
    // The same for the row at `path` of these components alone, as
    // Alt+Enter would write each.
    std::string PreviewOn(
        const std::vector<vcl::TPersistent*>& components, const std::string& path, const std::string& text);
    // How many previews were worked out so far.
    size_t PreviewCount() const { return FPreviews; }

    // ---- Components (DocumentStructure.cpp) -------------------------------
    // Each is one undo step and one notice with Structure set; what they
    // raise leaves the form as it was. Added and pasted components are
    // selected, deleted ones leave the selection (the form is selected
    // when none is left).
    // A component of the class with the first free name, in `parent` (or
    // on the form) at `at` within it, else at a cascade of places.
    vcl::TComponent& AddComponent(const vcl::TClassInfo& classInfo, vcl::TComponent* parent,
        std::optional<vcl::TPoint> at = std::nullopt);
    // The components with everything they hold; references to them from
    // the other components' properties are cleared, and come back with
    // them on undo.
    void DeleteComponents(const std::vector<vcl::TComponent*>& components);
    // The components of form text, in `parent` (or on the form); names the
    // form has are given the first free name of their class. Every new
    // component, the outermost first among their children.
    std::vector<vcl::TComponent*> PasteComponents(const std::string& text, vcl::TComponent* parent);
    // A copy of each component with all it holds, in the same parent, a
    // little below and to the right of it. The new outermost components.
    std::vector<vcl::TComponent*> DuplicateComponents(const std::vector<vcl::TComponent*>& components);
    // Moves the controls into `parent` (nullptr: onto the form), kept
    // within it; all or none.
    void MoveToParent(const std::vector<vcl::TComponent*>& controls, vcl::TComponent* parent);
    // A name that is an identifier, unique on the form.
    void Rename(vcl::TComponent& component, const std::string& name);

    // ---- Undo --------------------------------------------------------------
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();
    // The steps recorded that can be undone.
    size_t UndoCount() const { return FDone; }
    // "Change Width", "Change Left, Top" for the step Undo would take back.
    std::string UndoText() const;
    // Whether the form differs from the last SetClean (saving, opening).
    bool IsModified() const;
    void SetClean();
    // Called when the modified state may have changed.
    std::function<void()> OnModifiedChanged;

    // ---- The form ----------------------------------------------------------
    // Takes over another form (opened, or a new one): the history and the
    // selection go, and every view is told.
    void Replace(std::unique_ptr<vcl::TComponent> form);
    // Whether components of the form were freed or renamed by others since
    // the last SettleNews; costs the same for any form and selection.
    bool HasNews() const { return !FFreed.empty() || FRenamed; }
    // Whether one of them was selected.
    bool SelectionFreed() const { return FSelectionFreed; }
    // Takes the freed components out of the selection (the form is
    // selected when none is left), drops the undo steps, which may name
    // them, and tells every view. True when the selection lost one.
    bool SettleNews();

private:
    class TStep;
    class TObserver;
    // A change to the form's components themselves, kept in a step.
    class TStructureEdit;
    class TInserted;
    class TDeleted;
    class TMoved;
    class TRenamed;
    // Kept lines of the form text written (DocumentKept.cpp).
    class TKeptEdit;
    // Makes the edit's step (or adds it to the open group) and tells it.
    void Record(std::unique_ptr<TStructureEdit> edit);
    void ReplayEdits(const std::vector<std::unique_ptr<TStructureEdit>>& edits, bool back);
    void DropFromSelection(const std::vector<vcl::TComponent*>& components);
    std::vector<vcl::TComponent*> Insert(const std::function<std::vector<vcl::TComponent*>()>& make);
    struct TPending;

    // Records the properties before a write, and turns what changed into a
    // step (or adds it to the open group) and a notification.
    std::unique_ptr<TPending> Begin(const std::vector<vcl::TPersistent*>& components,
        const std::vector<std::string>& properties);
    void Finish(std::unique_ptr<TPending> pending);
    void Push(std::unique_ptr<TStep> step);
    // Writes the text to the row at `path` of these components, through
    // a model of their own.
    void WriteThroughOwnRows(
        const std::vector<vcl::TPersistent*>& components, const std::string& path, const std::string& text);
    void Replay(const TStep& step, bool back);
    // Ends a pop-up's open step, if any.
    void EndSession();
    void Notify(const TDocumentChange& change);
    void DesignerModified();
    void Attach();
    void ComponentRemoved(vcl::TComponent& component);
    void SetModified(bool modified);

    std::unique_ptr<vcl::TComponent> FForm;
    std::unique_ptr<TInspectorModel> FModel;
    std::unique_ptr<TObserver> FObserver;
    std::vector<std::pair<int, TListener>> FListeners;
    int FNextListener = 1;
    // Done steps first, then the undone ones that Redo takes again.
    std::vector<std::unique_ptr<TStep>> FSteps;
    size_t FDone = 0;
    // The step count at the last SetClean; none when that step is gone.
    std::ptrdiff_t FClean = 0;
    bool FDirty = false;
    bool FModifiedShown = false;
    int FGroupDepth = 0;
    std::unique_ptr<TStep> FGroup;
    // The pop-up session: its step so far and what it writes.
    std::unique_ptr<TPending> FSession;
    // While the document writes, the designer's notices are its own.
    int FWriting = 0;
    bool FSelectionFreed = false;
    // Freed or renamed by others since the last SettleNews.
    std::vector<const vcl::TComponent*> FFreed;
    bool FRenamed = false;
    size_t FPreviews = 0;
};

}
