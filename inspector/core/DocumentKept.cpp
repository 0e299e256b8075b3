// The document's steps on what a form kept of its text without knowing it:
// a placeholder's Left and Top, as a move on the design surface writes
// them.

#include "inspector/core/CommandError.h"
#include "inspector/core/DocumentStructure.h"
#include "inspector/core/KeptRows.h"
#include "platform/formfile/FormKept.h"

#include <algorithm>
#include <utility>

namespace inspector {

using namespace vcl;

// An undo step for kept text values. Each change carries the text before and after, so undo and
// redo are the same write with the flag choosing the side.
class TFormDocument::TKeptEdit : public TStructureEdit {
public:
    explicit TKeptEdit(std::vector<TKeptChange> changes)
        : FChanges(std::move(changes))
    {
    }

    void Undo(TFormDocument&) override { WriteKeptChanges(FChanges, true); }
    void Redo(TFormDocument&) override { WriteKeptChanges(FChanges, false); }
    void Describe(TDocumentChange& change, bool) const override { DescribeKeptChanges(FChanges, change); }

    // The names come from describing the changes into a scratch object, so the caption lists the
    // same properties that Describe reports; Left and Top give "Change Left, Top".
    std::string Caption() const override
    {
        TDocumentChange change;
        DescribeKeptChanges(FChanges, change);
        std::string text = "Change ";
        for (size_t i = 0; i < change.Properties.size(); ++i)
            text += (i ? ", " : "") + change.Properties[i];
        return text;
    }

private:
    std::vector<TKeptChange> FChanges;
};

// All assignments are checked and their old text is read before the first write, so a refused one
// leaves the form as it was.
void TFormDocument::SetKeptValues(const std::vector<TAssignment>& assignments)
{
    std::vector<TKeptChange> changes;
    for (const TAssignment& assignment : assignments) {
        auto* component = dynamic_cast<TComponent*>(assignment.Component);
        // The cast also turns a null or a non-component into null, which is refused here with the
        // rest.
        if (!component || component->Owner() != FForm.get() || !FormTextOf(*component))
            throw ECommandError("only a component the form file gave keeps properties of its text");
        changes.push_back({ component, assignment.Path, KeptValue(*component, assignment.Path), assignment.Text });
    }
    EndSession();
    ++FWriting;
    WriteKeptChanges(changes, false);
    --FWriting;
    // An assignment of the text already there is no change; when none remains, no undo step is
    // recorded.
    std::erase_if(changes, [](const TKeptChange& change) { return change.Before == change.After; });
    if (!changes.empty())
        Record(std::make_unique<TKeptEdit>(std::move(changes)));
}

}
