#pragma once

// The inspector program's window run: the options that set the window up
// for a picture of it, and the run itself.

#include "platform/Classes.h"

#include <memory>
#include <string>
#include <vector>

namespace inspector {
class TPackageSet;
}

namespace inspector::gui {

struct TWindowOptions {
    // Renders the window, with its open pop-ups, to this PNG file and exits.
    std::string Screenshot;
    // Component names to select, the first first.
    std::vector<std::string> Select;
    // Row paths to expand, and the row to make current.
    std::vector<std::string> Expand;
    std::string Current;
    // Shows the Events page in place of the Properties page.
    bool Events = false;
    // A row whose value list, or whose dialog, opens at the start.
    std::string DropDown;
    std::string Popup;
};

// True where Qt can show a window: its platform draws on a display.
bool HaveDisplay();

// Shows the window on the form until it is closed; the exit status. The
// Packages dialog shows and changes `packages` (not owned; may be null).
int RunWindow(std::unique_ptr<vcl::TComponent> form, const std::string& fileName, const TWindowOptions& options,
    TPackageSet* packages = nullptr);

}
