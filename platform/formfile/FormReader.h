#pragma once

// Reading the text form format: a whole form, or one property value as a
// form stores it.

#include "platform/Classes.h"
#include "platform/TypInfo.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vcl {

// Reads a form text; every component in it, however deeply nested in the
// text, is owned by the root, in the order the text lists them. A malformed
// text, an unknown class or property, or a value that does not fit its
// property raises EParserError "Line L, column C: ..."; nothing of the
// partly read form survives.
std::unique_ptr<TComponent> ReadComponentText(const std::string& text);

// Told, at each component the reader starts, how many bytes of how many it
// has read. What it raises ends the reading as an error of the text would,
// and passes on unchanged: a caller cancels a long read by raising.
using TReadProgress = std::function<void(size_t done, size_t total)>;
std::unique_ptr<TComponent> ReadComponentText(const std::string& text, const TReadProgress& progress);

// Reads a form resource into an existing root, such as a form being
// constructed: the text's root must name the root's class; its properties
// go to the root, its components become the root's, each control with the
// component it is nested in as its parent, and each named one fills the
// root's published field of that name. Events name the root's published
// methods. EParserError as above, also for a component without a field of
// its name and for a field no component fills; the components already
// made stay owned by the root.
void ReadComponentResource(TComponent& root, const std::string& text);

// Reads `text` as the value of `prop` in a form ("clRed", "[fsBold]",
// "'It''s'", "$10") and stores it in the instance's property. The whole
// text must be that one value. EParserError, with the reader's message and
// no position, for a text that is not one value, does not fit the property
// or names a component, and for a read-only property; the property keeps
// its value then.
void ReadPropertyValue(TObject& instance, PPropInfo prop, const std::string& text);

}
