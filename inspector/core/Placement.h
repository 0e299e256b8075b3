#pragma once

// Placing components of classes nobody registered (placeholders) on the
// form: their Left and Top are lines of the text they kept, which a move
// on the design surface writes through the document beside the published
// Left and Top of the controls moved with them.

#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormDocument.h"
#include "platform/Graphics.h"

#include <vector>

namespace inspector {

// The kept Left and Top texts a move by `offset` gives each placeholder of
// the selection that is not inside another selected component (it goes
// with that one); a place the text does not hold counts as 0, as the
// design surface shows it. `nesting` is the form's TextNesting.
// ECommandError naming the placeholder whose place would leave the range
// of an integer.
std::vector<TFormDocument::TAssignment> PlaceholderMoves(const vcl::TComponent& form,
    const std::vector<vcl::TPersistent*>& selection, vcl::TPoint offset, const TTextNesting& nesting);

// The published assignments through rows of their components' own
// (TFormDocument::SetValues) and the kept ones (SetKeptValues), as one
// undo step; when a published value is refused nothing is written.
void WritePlacement(TFormDocument& document, const std::vector<TFormDocument::TAssignment>& published,
    const std::vector<TFormDocument::TAssignment>& kept);

}
