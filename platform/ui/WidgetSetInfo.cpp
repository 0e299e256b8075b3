#include "platform/WidgetSet.h"

namespace vcl {

namespace {

// Marks the widget set loaded even before any of its parts registers.
const TWidgetSetRegistration GLoaded { [] { } };

}

}
