#pragma once

// The form the inspector opens when it is given none: Form1 holding a
// button, a label and two sample components.

#include "platform/Classes.h"

#include <memory>
#include <string>

namespace inspector {

// The demo form in the form file format.
const std::string& DemoFormText();

// Reads the demo form; registers the classes it needs first.
std::unique_ptr<vcl::TComponent> CreateDemoForm();

}
