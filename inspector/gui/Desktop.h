#pragma once

// The inspector's identity on the desktop: the application's name, version
// and desktop entry (data/vantor-inspector.desktop), its icon, and the
// organisation its settings are kept under.

#include <QIcon>

namespace inspector::gui {

// Sets the running application's name, version, desktop file name and
// window icon.
void SetUpDesktopIdentity(const char* version);

// The scalable icon of data/vantor-inspector.svg, built into the program.
QIcon ApplicationIcon();

}
