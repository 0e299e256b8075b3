#pragma once

#include "platform/Picture.h"

namespace vcl {

// The picture editor's dialog, run modally on a copy of the picture; the
// GUI application exists. True, with the picture changed, when the user
// accepts.
bool RunPictureEditor(TPicture& picture, const TClassInfo* graphicClass);

}
