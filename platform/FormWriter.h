#pragma once

// Writing the text form format: a whole form, or one property's value as a
// form stores it.

#include "Classes.h"
#include "TypInfo.h"

#include <string>

namespace vcl {

// Writes the root's published properties and, nested one level, every
// component it owns, so that ReadComponentText gives back the same values.
std::string WriteComponentText(const TComponent& root);

// The text a form gives the value of `prop` ("clRed", "[fsBold, fsItalic]",
// "'It''s'"), which ReadPropertyValue reads back to the same value. Empty
// for a value a form leaves out: an empty variant, an object, a property of
// a kind the form has no text for.
std::string PropertyValueText(const TObject& instance, PPropInfo prop);

}
