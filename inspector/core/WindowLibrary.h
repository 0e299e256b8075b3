#pragma once

// The inspector's window lives in a library of its own, which the program
// loads the first time it opens the window or drives a pop-up's widgets: a
// run that draws nothing never maps Qt's GUI modules. The library hands
// over one table of entries; everything else stays behind it.

#include "platform/Exceptions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TComponent;
namespace forms {
class TForm;
class TWinControl;
}
}

namespace inspector {

class TPackageSet;

// The options that set the window up for a picture of it.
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

// The keys the pop-up driver presses.
enum class TPopupKey { Enter, Escape };

// What the window library hands over. Its entries raise the inspector's
// exceptions as any other function would.
struct TWindowLibrary {
    // The size the library was built with: a library of another build is
    // refused rather than called.
    size_t Size = sizeof(TWindowLibrary);
    // Shows the window on the form until it is closed; the exit status. The
    // Packages dialog shows and changes `packages` (not owned; may be null).
    int (*RunWindow)(std::unique_ptr<vcl::TComponent> form, const std::string& fileName,
        const TWindowOptions& options, TPackageSet* packages) = nullptr;
    // The pop-up driver's input, as a user gives it: a left click on the
    // middle of `control`; a right click on `owner` that opens its context
    // menu, then a click on the item of that caption ("&" ignored); a key
    // pressed on the pop-up's focused control; another window taking the
    // activation; and a wait for `popup` to become active (or be freed).
    void (*Click)(vcl::forms::TWinControl& control) = nullptr;
    void (*RunMenuItem)(vcl::forms::TWinControl& owner, const std::string& caption) = nullptr;
    void (*PressKey)(vcl::forms::TForm& popup, TPopupKey key) = nullptr;
    void (*Deactivate)() = nullptr;
    void (*WaitUntilActive)(vcl::forms::TForm& popup) = nullptr;
};

// The name of the library's one entry: extern "C" const TWindowLibrary* ().
inline constexpr const char* WindowLibraryEntry = "vantor_inspector_window";

VCL_DECLARE_EXCEPTION(EWindowLibraryError, vcl::Exception, "The window library cannot be loaded")

// The file of the window library: beside the program in the build tree, in
// the library folder of an installed one.
std::string WindowLibraryFile();

// The window library's entries, loading it the first time; it is never
// unloaded. Raises EWindowLibraryError, naming the file and the reason,
// when it cannot be loaded or is not the window library of this build.
const TWindowLibrary& WindowLibrary();

}
