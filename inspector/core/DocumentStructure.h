#pragma once

// The document's own: a change to the form's components themselves (added,
// deleted, moved into another container, renamed) as an undo step keeps
// it. Each holds what it changed and nothing more: the components it took
// off the form are kept by it, alive and unchanged, so that the steps
// before it still find the objects they name when they are put back.

#include "inspector/core/FormDocument.h"

#include <string>

namespace inspector {

class TFormDocument::TStructureEdit {
public:
    TStructureEdit() = default;
    TStructureEdit(const TStructureEdit&) = delete;
    TStructureEdit& operator=(const TStructureEdit&) = delete;
    virtual ~TStructureEdit() = default;

    // The document counts these writes as its own while they run.
    virtual void Undo(TFormDocument& document) = 0;
    virtual void Redo(TFormDocument& document) = 0;
    // Adds what the edit changed (`back`: what its undo changed) to the
    // notice.
    virtual void Describe(TDocumentChange& change, bool back) const = 0;
    // "Add Button2", "Delete Panel1", as the undo action names the step.
    virtual std::string Caption() const = 0;
};

}
