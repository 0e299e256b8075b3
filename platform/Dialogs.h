#pragma once

// The platform's common dialogs. Each shows a modal dialog preset with the
// value and gives true, with the value changed, when the user accepts.

#include "Graphics.h"

namespace vcl {

// Name, size and style of the font; its colour is kept.
bool ExecuteFontDialog(TFont& font);
bool ExecuteColorDialog(TColor& color);

}
