#pragma once

// Single property values of a component, found by their path and read and
// written in the texts of the form file format: the batch commands `prop`
// and `put`.

#include "inspector/core/CommandError.h"
#include "platform/Classes.h"

#include <string>

namespace inspector {

// The value of the property at `path` ("Color", "Font.Size"), as a form
// gives it; empty for a value a form leaves out (an empty variant).
// ECommandError for an unknown property or one holding an object.
std::string GetPropertyText(const vcl::TComponent& component, const std::string& path);

// Reads `text` as a form's value of the property at `path` and stores it.
// ECommandError as above; EParserError for a text that is not one value or
// does not fit the property, which then keeps its value.
void SetPropertyText(vcl::TComponent& component, const std::string& path, const std::string& text);

}
