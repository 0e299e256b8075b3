#pragma once

// The picture editor: a preview of the picture's image with Load, Save and
// Clear, and OK and Cancel.

#include "Picture.h"

namespace vcl {

// Shows the picture editor modally on a copy of the picture. Load offers
// the files of `graphicClass` and reads them as that class (nullptr: any
// picture file, its class chosen by the extension); a file that cannot be
// read is reported and changes nothing. True, with the picture changed,
// when the user accepts.
bool ExecutePictureEditor(TPicture& picture, const TClassInfo* graphicClass);

}
