#pragma once

// Inside the editor framework: making the editors of a selection's common
// properties, shared by the host's lookup and the class property's rows.

#include "host/DsgnIntf.h"

namespace dsgn::detail {

// As GetComponentProperties, for a designer that may be missing.
void MakePropertyEditors(TFormDesigner* designer, const std::vector<vcl::TPersistent*>& selection,
    const TGetPropEditProc& proc, vcl::TTypeKinds kinds = tkProperties);

}
