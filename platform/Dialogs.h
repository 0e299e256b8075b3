#pragma once

// The platform's common dialogs. Each shows a modal dialog preset with the
// value and gives true, with the value changed, when the user accepts.
// The option sets are those the dialog components publish.

#include "Graphics.h"
#include "TypInfo.h"

#include <string>

namespace vcl {

// Each set holds bit n for the option with ordinal value n; the option
// types list their elements in ordinal order.
using TOpenOptions = TSetValue;
using TFontDialogOptions = TSetValue;
using TColorDialogOptions = TSetValue;
using TPrintDialogOptions = TSetValue;
using TFindOptions = TSetValue;

PTypeInfo TypeInfo_TOpenOption();
PTypeInfo TypeInfo_TOpenOptions();
PTypeInfo TypeInfo_TFontDialogOption();
PTypeInfo TypeInfo_TFontDialogOptions();
PTypeInfo TypeInfo_TColorDialogOption();
PTypeInfo TypeInfo_TColorDialogOptions();
PTypeInfo TypeInfo_TPrintDialogOption();
PTypeInfo TypeInfo_TPrintDialogOptions();
PTypeInfo TypeInfo_TFindOption();
PTypeInfo TypeInfo_TFindOptions();

class TStrings;

// The string list editor: the lines in a text box, their count below it;
// `title` names what is edited ("Lines"). True, with the lines changed,
// when the user accepts.
bool ExecuteStringListEditor(TStrings& lines, const std::string& title);

// Name, size and style of the font, each written only when the user
// changed it; its colour is kept, and so is a name the system lacks.
bool ExecuteFontDialog(TFont& font);
bool ExecuteColorDialog(TColor& color);

}
