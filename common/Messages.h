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

enum TMessageId : int32_t {
    SUnknownCharacter = 65504, // "Unknown character: '%s'"
    SNoPropertyNamed = 65505, // "No property named '%s'"
    SPropertyNotNumeric = 65506, // "Property '%s' is not numeric"
    SInProperty = 65507, // " in property '%s'"
    SUnknownTokenType = 65508, // "Internal error in TParseStream.GetTokenValue: Unknown token type (%d)"
    SSyntaxError = 65509, // "Syntax error in expression"
    SResultOutOfRange = 65510, // "Expression result %d must be in the range [%d, %d]"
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
    SUnknownElementKind = 65531, // "Internal error: unknown date time element kind: %d"
    SMultiplePushBack = 65532, // "Internal error in TParseStream.BackupToken: attempt to push back multiple tokens"
    SMissingOperand = 65533, // "Syntax error: missing operand in expression"
    SUnbalancedParentheses = 65534, // "Syntax error: unbalanced parentheses"
    SMissingTerm = 65535, // "Syntax error: missing term at end of expression"
};

// The message's text in the current language. A number that holds no
// message gives an empty text.
std::string LoadMessage(int32_t id);

// The language module messages are read from, or null for the built-in
// English. The caller keeps ownership; the package's attach sets it and its
// detach clears it before freeing the module.
void SetMessageModule(const vcl::TLanguageModule* module);
const vcl::TLanguageModule* GetMessageModule();

}
