#pragma once

// The package's numbered messages. Each is fetched by its number at the
// moment of use, from the language module chosen when the package was
// attached, or from the built-in English table.

#include <cstdint>
#include <string>

namespace vcl {
class TLanguageModule;
}

namespace Vantor52 {

// A message's number, which also keys its translations in the catalogs.
enum class TMessageId : int32_t {
    SUnknownCharacter = 65504,
    SNoPropertyNamed = 65505,
    SPropertyNotNumeric = 65506,
    SInProperty = 65507,
    SUnknownTokenType = 65508,
    SSyntaxError = 65509,
    SResultOutOfRange = 65510,
    SRed = 65520,
    SGreen = 65521,
    SBlue = 65522,
    SYear = 65523,
    SMonth = 65524,
    SDay = 65525,
    SHours = 65526,
    SMinutes = 65527,
    SSeconds = 65528,
    SMilliSeconds = 65529,
    SNow = 65530,
    SUnknownElementKind = 65531,
    SMultiplePushBack = 65532,
    SMissingOperand = 65533,
    SUnbalancedParentheses = 65534,
    SMissingTerm = 65535,
};

// The message's text in the current language. A number that holds no
// message gives an empty text.
std::string LoadMessage(TMessageId id);

// The language module messages are read from, or null for the built-in
// English. The caller keeps ownership; the package's attach sets it and its
// detach clears it before freeing the module.
void SetMessageModule(const vcl::TLanguageModule* module);

// Whether every message the catalog translates keeps the placeholders of
// its English text, in their order; a catalog that does not would make
// messages lose or misplace what they tell.
bool CatalogFits(const vcl::TLanguageModule& module);
const vcl::TLanguageModule* GetMessageModule();

}
