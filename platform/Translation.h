#pragma once

// Texts of the class library's users (the editor framework) in the user
// interface language, from the translators the host program installed.
// Such a text is written as VCL_TRANSLATE_NOOP("context", "text"), which
// Qt's lupdate reads when told -tr-function-alias
// QT_TRANSLATE_NOOP+=VCL_TRANSLATE_NOOP, and translated where it is used.

#include <string>

#define VCL_TRANSLATE_NOOP(context, text) text

namespace vcl {

// The translation of `text` in `context` (UTF-8), or `text` itself where
// there is none.
std::string TranslateText(const char* context, const char* text);

}
