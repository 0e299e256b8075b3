/*
 * Turns a message number into text, taking the current language module's translation first and the
 * English table's otherwise. The table decides which numbers exist, so a module is never asked for
 * a number outside it. One module pointer is the only state that changes; checking a catalog works
 * on the module handed in and leaves that pointer alone.
 */
#include "common/Messages.h"

#include "platform/Resources.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vantor52 {

namespace {

struct TMessage {
    TMessageId Id;
    const char* Text;
};

// The built-in English of every message; the numbers 65511 to 65519 hold none.
constexpr TMessage EnglishMessages[] = {
    { TMessageId::SUnknownCharacter, "Unknown character: '%s'" },
    { TMessageId::SNoPropertyNamed, "No property named '%s'" },
    { TMessageId::SPropertyNotNumeric, "Property '%s' is not numeric" },
    { TMessageId::SInProperty, " in property '%s'" },
    { TMessageId::SUnknownTokenType, "Internal error in TParseStream.GetTokenValue: Unknown token type (%d)" },
    { TMessageId::SSyntaxError, "Syntax error in expression" },
    { TMessageId::SResultOutOfRange, "Expression result %d must be in the range [%d, %d]" },
    { TMessageId::SRed, "Red" },
    { TMessageId::SGreen, "Green" },
    { TMessageId::SBlue, "Blue" },
    { TMessageId::SYear, "Year" },
    { TMessageId::SMonth, "Month" },
    { TMessageId::SDay, "Day" },
    { TMessageId::SHours, "Hours" },
    { TMessageId::SMinutes, "Minutes" },
    { TMessageId::SSeconds, "Seconds" },
    { TMessageId::SMilliSeconds, "MilliSeconds" },
    { TMessageId::SNow, "Now" },
    { TMessageId::SUnknownElementKind, "Internal error: unknown date time element kind: %d" },
    { TMessageId::SMultiplePushBack,
        "Internal error in TParseStream.BackupToken: attempt to push back multiple tokens" },
    { TMessageId::SMissingOperand, "Syntax error: missing operand in expression" },
    { TMessageId::SUnbalancedParentheses, "Syntax error: unbalanced parentheses" },
    { TMessageId::SMissingTerm, "Syntax error: missing term at end of expression" },
};

// Not owned. Constant initialization makes it null before any dynamic initializer runs, so a
// message loaded that early comes out in English.
constinit const vcl::TLanguageModule* MessageModule = nullptr;

}

std::string LoadMessage(TMessageId id)
{
    const auto* row = std::ranges::find(EnglishMessages, id, &TMessage::Id);
    if (row == std::end(EnglishMessages))
        return {};
    if (MessageModule != nullptr) {
        std::string translated = MessageModule->LoadString(static_cast<int32_t>(id));
        // An empty string counts as not translated, so a partial catalog falls back to English
        // message by message.
        if (!translated.empty())
            return translated;
    }
    return row->Text;
}

namespace {

// The conversions of a format text ("%s", "%d", "%-8.2f"), in order.
std::vector<std::string> Placeholders(const std::string& text)
{
    std::vector<std::string> found;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
        size_t end = at + 1;
        // For "%-8.2f" at 0 this steps over "-8.2" to end = 5, and the six characters from 0 are
        // kept.
        while (end < text.size() && std::strchr("-0123456789.:", text[end]) != nullptr)
            ++end;
        if (end < text.size() && text[end] == '%' && end == at + 1) {
            at = end + 1; // "%%" is the percent sign
            continue;
        }
        found.push_back(text.substr(at, end + 1 - at));
        // After a text ending in a bare percent sign this lies past the size, where find gives
        // npos and the loop ends.
        at = end + 1;
    }
    return found;
}

}

bool CatalogFits(const vcl::TLanguageModule& module)
{
    return std::ranges::all_of(EnglishMessages, [&](const TMessage& row) {
        const std::string translated = module.LoadString(static_cast<int32_t>(row.Id));
        // An untranslated message passes, since LoadMessage gives its English. A "%d" turned into
        // "%s" fails, as does a dropped or added conversion.
        return translated.empty() || Placeholders(translated) == Placeholders(row.Text);
    });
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
