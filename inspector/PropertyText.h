#pragma once

// Single property values of a component read and written through type
// information, in the texts of the form file format: the batch commands
// `prop` and `put`.

#include "platform/Classes.h"
#include "platform/Exceptions.h"

#include <string>

namespace inspector {

// A command the inspector cannot carry out as given: a malformed line, an
// unknown component, row or property. Shown without its class name.
VCL_DECLARE_EXCEPTION(ECommandError, vcl::Exception, "Invalid command")

// The stored value of the property at `path` ("Color", "Font.Size"), as the
// form writer writes it; empty for a value the writer leaves out (an empty
// variant). ECommandError for an unknown property or one holding an object.
std::string GetPropertyText(const vcl::TComponent& component, const std::string& path);

// Reads `text` as the form reader reads a property value and writes it to
// the property at `path`. ECommandError as above and for a text that is
// more than one value; EParserError for a value that does not fit.
void SetPropertyText(vcl::TComponent& component, const std::string& path, const std::string& text);

}
