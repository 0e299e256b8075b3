#pragma once

// The form the inspector opens when it is given none: Form1 holding a
// button, a label and two sample components, the first with pictures.

#include "platform/Classes.h"

#include <memory>
#include <string>

namespace inspector {

// The demo form in the form file format.
const std::string& DemoFormText();

// Reads the demo form; registers the classes it needs first. Sample1 is
// given its glyph, icon and picture, drawn by the program.
std::unique_ptr<vcl::TComponent> CreateDemoForm();

// A new form, as File > New starts one: Form1 with nothing on it.
std::unique_ptr<vcl::TComponent> CreateEmptyForm();

}
