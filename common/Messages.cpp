#include "common/Messages.h"

#include "platform/Resources.h"

#include <array>

namespace Vantor52 {

namespace {

constexpr int32_t FirstMessage = 65504;

// Indexed by number - FirstMessage; the numbers 65511 to 65519 hold none.
constexpr std::array<const char*, 32> EnglishMessages {
    "Unknown character: '%s'",
    "No property named '%s'",
    "Property '%s' is not numeric",
    " in property '%s'",
    "Internal error in TParseStream.GetTokenValue: Unknown token type (%d)",
    "Syntax error in expression",
    "Expression result %d must be in the range [%d, %d]",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Red",
    "Green",
    "Blue",
    "Year",
    "Month",
    "Day",
    "Hours",
    "Minutes",
    "Seconds",
    "MilliSeconds",
    "Now",
    "Internal error: unknown date time element kind: %d",
    "Internal error in TParseStream.BackupToken: attempt to push back multiple tokens",
    "Syntax error: missing operand in expression",
    "Syntax error: unbalanced parentheses",
    "Syntax error: missing term at end of expression",
};

constinit const vcl::TLanguageModule* MessageModule = nullptr;

}

std::string LoadMessage(int32_t id)
{
    if (id < FirstMessage || id - FirstMessage >= static_cast<int32_t>(EnglishMessages.size()))
        return {};
    const char* english = EnglishMessages[static_cast<size_t>(id - FirstMessage)];
    if (english == nullptr)
        return {};
    if (MessageModule != nullptr) {
        std::string translated = MessageModule->LoadString(id);
        if (!translated.empty())
            return translated;
    }
    return english;
}

void SetMessageModule(const vcl::TLanguageModule* module)
{
    MessageModule = module;
}

const vcl::TLanguageModule* GetMessageModule()
{
    return MessageModule;
}

}
