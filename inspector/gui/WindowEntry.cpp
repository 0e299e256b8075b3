// The window library's one entry, which the program looks up when it loads
// the library.

#include "inspector/core/WindowLibrary.h"
#include "inspector/gui/Desktop.h"
#include "inspector/gui/PopupInput.h"
#include "inspector/gui/WindowMain.h"

#include <QCoreApplication>

namespace {

inspector::TWindowLibrary MakeLibrary()
{
    // The names the desktop knows the program by go with its windows.
    inspector::gui::SetUpDesktopIdentity(QCoreApplication::applicationVersion().toUtf8().constData());
    inspector::TWindowLibrary library;
    library.RunWindow = &inspector::gui::RunWindow;
    library.Click = &inspector::gui::popup::Click;
    library.RunMenuItem = &inspector::gui::popup::RunMenuItem;
    library.PressKey = &inspector::gui::popup::PressKey;
    library.Deactivate = &inspector::gui::popup::Deactivate;
    library.WaitUntilActive = &inspector::gui::popup::WaitUntilActive;
    return library;
}

}

extern "C" const inspector::TWindowLibrary* vantor_inspector_window()
{
    static const inspector::TWindowLibrary library = MakeLibrary();
    return &library;
}
