#pragma once

// The inspector program's window run: the options that set the window up
// for a picture of it, and the run itself.

#include "inspector/core/WindowLibrary.h"
#include "platform/Classes.h"

#include <memory>
#include <string>
#include <vector>

namespace inspector {
class TPackageSet;
}

namespace inspector::gui {

using inspector::TWindowOptions;

// Shows the window on the form until it is closed; the exit status. The
// Packages dialog shows and changes `packages` (not owned; may be null).
int RunWindow(std::unique_ptr<vcl::TComponent> form, const std::string& fileName, const TWindowOptions& options,
    TPackageSet* packages = nullptr);

}
