#pragma once

// The widget set's dialogs behind Dialogs.h and PictureDialog.h. Private to
// the class library and its widget set.

#include "Graphics.h"

#include <string>

namespace vcl {

class TPicture;
class TStrings;
class TClassInfo;

struct TDialogsPart {
    virtual ~TDialogsPart() = default;

    virtual bool ExecuteStringListEditor(TStrings& lines, const std::string& title) = 0;
    virtual bool ExecuteFontDialog(TFont& font) = 0;
    virtual bool ExecuteColorDialog(TColor& color) = 0;
    virtual bool ExecutePictureEditor(TPicture& picture, const TClassInfo* graphicClass) = 0;
};

void SetDialogsPart(TDialogsPart* part);
// The part, loading the widget set when it is not there yet.
TDialogsPart& DialogsPart();

}
