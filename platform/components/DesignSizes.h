#pragma once

// The size each control of the standard set has when a designer drops a
// new one on a form: a push button 75 by 25, an edit box 121 by 21, a
// panel 185 by 41. A form file gives every control its own size; this is
// for one made new.

#include "platform/Classes.h"

#include <cstdint>

namespace vcl {

struct TDesignSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The size for a new control of the class; a control class the set does
// not list gets a push button's size.
TDesignSize NewControlSize(const TClassInfo& classInfo);

}
