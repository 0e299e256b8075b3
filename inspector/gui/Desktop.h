#pragma once

// The inspector's identity on the desktop: the application's name, version
// and desktop entry (data/vantor-inspector.desktop), its icon, and the
// organisation its settings are kept under.

#include <QIcon>

namespace inspector::gui {

// Sets the running application's name, version, display name and desktop
// file name.
void SetUpDesktopIdentity(const char* version);

// Gives every window the application's icon. Only a run that opens a
// window needs it: the icon loads Qt's SVG icon engine.
void SetUpWindowIcon();

// The scalable icon of data/vantor-inspector.svg, built into the program.
QIcon ApplicationIcon();

}
