#pragma once

// The inspector's own texts in the user's language. A text is marked where
// it is written, with QT_TRANSLATE_NOOP and a literal context, so that the
// catalog's extractor finds it; this looks it up at run time.

#include <QtGlobal> // QT_TRANSLATE_NOOP, which marks the texts

#include <string>
#include <vector>

namespace inspector {

// `text` of `context` in the installed language, its %1, %2, ... replaced
// by `args` in turn (an argument's own % signs are kept as they are).
std::string TranslateText(const char* context, const char* text, const std::vector<std::string>& args = {});

}
