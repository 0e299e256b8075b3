#pragma once

// The class library's widget set: what draws, decodes images, opens
// windows and dialogs and reads the desktop's palette, over Qt's GUI
// modules. It is a library of its own (libvcl50ui), loaded the first time
// a part of it is needed, so that a program that only reads and writes
// properties maps Qt Core alone.
//
// Each part is an interface the class library declares and calls; the
// widget set implements it and hands it over as it loads:
//
//     // platform/CanvasBackend.h, in the class library
//     struct TCanvasBackend { virtual ~TCanvasBackend() = default; ... };
//     void SetCanvasBackend(TCanvasBackend* backend);
//     TCanvasBackend& CanvasBackend();
//
//     // the class library's .cpp
//     TCanvasBackend* GCanvasBackend = nullptr;
//     void SetCanvasBackend(TCanvasBackend* backend) { GCanvasBackend = backend; }
//     TCanvasBackend& CanvasBackend() { return WidgetSetPart(GCanvasBackend, "canvas"); }
//
//     // platform/ui/..., in the widget set
//     TQtCanvasBackend GBackend;
//     const TWidgetSetRegistration GRegistration { [] { SetCanvasBackend(&GBackend); } };

#include "Exceptions.h"

#include <functional>
#include <string>

namespace vcl {

VCL_DECLARE_EXCEPTION(EWidgetSetError, Exception, "The widget set cannot be loaded")

// Loads the widget set, once; later calls do nothing. Raises
// EWidgetSetError, naming the file and the loader's reason, when it cannot
// be loaded.
void LoadWidgetSet();

// True once the widget set is loaded, by LoadWidgetSet or because the
// program links it.
bool WidgetSetLoaded();

// The file LoadWidgetSet loads: the widget set beside the class library.
std::string WidgetSetFile();

// The part in `slot`, loading the widget set first when the slot is empty;
// raises EWidgetSetError when the loaded widget set does not fill it.
template<typename T>
T& WidgetSetPart(T*& slot, const char* part)
{
    if (!slot)
        LoadWidgetSet();
    if (!slot)
        throw EWidgetSetError("The widget set " + WidgetSetFile() + " has no " + part);
    return *slot;
}

// Runs `install` as the widget set loads (a static object of each of its
// parts), and marks the widget set loaded.
struct TWidgetSetRegistration {
    explicit TWidgetSetRegistration(const std::function<void()>& install);
};

}
