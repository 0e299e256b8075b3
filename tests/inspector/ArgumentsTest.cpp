/*
 * Runs SplitArguments over a table of command lines with the words each must give, then over lines
 * with broken quotes, which must throw ECommandError.
 */
#include "inspector/cli/BatchInterpreter.h"
#include "inspector/cli/PropertyText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using inspector::SplitArguments;

struct TSplitCase {
    const char* Line;
    std::vector<std::string> Args;
};

TEST(SplitArguments, SplitsAtBlanksAndReadsQuotesWithEscapes)
{
    // Quoted text joins what it touches, so pre"quoted part"post is one word. A backslash is an
    // escape only inside quotes: back\slash keeps it.
    const TSplitCase cases[] = {
        { "", {} },
        { "   \t ", {} },
        { "get Width", { "get", "Width" } },
        { "  set\tWidth   12  ", { "set", "Width", "12" } },
        { R"(set StringProp "two words")", { "set", "StringProp", "two words" } },
        { R"(set S "")", { "set", "S", "" } },
        { R"("a\\b" "q\"q")", { "a\\b", "q\"q" } },
        { R"("\n\r\t")", { "\n\r\t" } },
        { R"("\x41\x7a\xFC")", { "Az\xFC" } },
        { R"(pre"quoted part"post)", { "prequoted partpost" } },
        { R"(back\slash)", { "back\\slash" } },
    };
    for (const TSplitCase& c : cases)
        EXPECT_EQ(SplitArguments(c.Line), c.Args) << c.Line;
}

TEST(SplitArguments, RefusesMalformedQuotes)
{
    // In "abc\" the closing quote is escaped, so the argument stays open; the last line ends on a
    // bare backslash.
    const char* const lines[] = {
        R"(get "Width)",
        R"(set S "abc\")",
        R"(set S "\q")",
        R"(set S "\x4")",
        R"(set S "\xZZ")",
        R"(set S "\)",
    };
    for (const char* line : lines)
        EXPECT_THROW(SplitArguments(line), inspector::ECommandError) << line;
}

}
