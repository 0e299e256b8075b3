#pragma once

// Text, widgets, dialogs, the screen and the system colours need Qt's GUI
// application object, whose making costs a good part of a short run. A
// host that may need none of them (a script that only reads and writes
// properties) starts with a core application and says here how to make
// the GUI one; the class library makes it the first time it measures or
// draws text, opens a widget, asks for the screen or reads the palette.

#include <functional>
#include <memory>
#include <string>

class QCoreApplication;

namespace vcl {

// `start` puts a QApplication in place of the core application object.
// It is called at most once, from RequireGuiApplication; an empty function
// drops a starter not yet called.
void SetGuiApplicationStarter(std::function<void()> start);

// Runs the starter when there is one and no QApplication exists yet; does
// nothing otherwise (a host that made its own application object).
void RequireGuiApplication();

// True while the starter waits: no QApplication yet, and a host said how
// to make one. What only the GUI application can draw may wait for it then.
bool GuiApplicationPending();

// A QApplication over the program's arguments, made by the widget set
// (which this loads; EWidgetSetError when it cannot), for a host that does
// not link Qt's widgets itself. No application object may exist yet.
std::unique_ptr<QCoreApplication> MakeGuiApplication(int& argc, char** argv);

// The name of the GUI application's platform ("xcb", "wayland",
// "offscreen"...); empty while there is no GUI application.
std::string GuiPlatformName();

}
