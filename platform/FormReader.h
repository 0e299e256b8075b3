#pragma once

// Reading the text form format: a whole form, or one property value as a
// form stores it.

#include "Classes.h"
#include "TypInfo.h"

#include <memory>
#include <string>

namespace vcl {

// Reads a form text; every component in it, however deeply nested in the
// text, is owned by the root, in the order the text lists them. A malformed
// text, an unknown class or property, or a value that does not fit its
// property raises EParserError "Line L, column C: ..."; nothing of the
// partly read form survives.
std::unique_ptr<TComponent> ReadComponentText(const std::string& text);

// Reads `text` as the value of `prop` in a form ("clRed", "[fsBold]",
// "'It''s'", "$10") and stores it in the instance's property. The whole
// text must be that one value. EParserError, with the reader's message and
// no position, for a text that is not one value, does not fit the property
// or names a component, and for a read-only property; the property keeps
// its value then.
void ReadPropertyValue(TObject& instance, PPropInfo prop, const std::string& text);

}
