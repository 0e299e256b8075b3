/*
 * Opens the picture editor by forwarding to the dialogs part, after requiring a GUI application.
 */
#include "PictureDialog.h"

#include "DialogsPart.h"
#include "GuiStart.h"

namespace vcl {

bool ExecutePictureEditor(TPicture& picture, const TClassInfo* graphicClass)
{
    RequireGuiApplication();
    return DialogsPart().ExecutePictureEditor(picture, graphicClass);
}

}
