#pragma once

#include "platform/Exceptions.h"

namespace inspector {

// A command the inspector cannot carry out as given: a malformed line, an
// unknown component, row or property. Shown without its class name.
VCL_DECLARE_EXCEPTION(ECommandError, vcl::Exception, "Invalid command")

}
