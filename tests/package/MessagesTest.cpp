/*
 * Checks message look-up in English and through translated catalogs, and how the interface
 * language is chosen. A catalog test puts a .qm file into a temporary folder, sets the language,
 * calls Attach with a package path in that folder and compares what LoadMessage returns. The
 * language has to be set before Attach, which looks for a catalog in it. The attached module, the
 * language and the locale variables belong to the whole process, so the fixtures undo them after a
 * test. The last tests cover locale names and environment variables without a catalog.
 */
#include "common/Messages.h"
#include "package/Frame.h"

#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>

namespace {

namespace fs = std::filesystem;
using namespace Vantor52;
using enum TMessageId;

struct TMessage {
    TMessageId Id;
    const char* English;
};

// The expected English texts, spelled out so that a change in the real table is noticed. The
// German test also reads from them which placeholders a translation has to keep.
const TMessage Messages[] = {
    { SUnknownCharacter, "Unknown character: '%s'" },
    { SNoPropertyNamed, "No property named '%s'" },
    { SPropertyNotNumeric, "Property '%s' is not numeric" },
    { SInProperty, " in property '%s'" },
    { SUnknownTokenType, "Internal error in TParseStream.GetTokenValue: Unknown token type (%d)" },
    { SSyntaxError, "Syntax error in expression" },
    { SResultOutOfRange, "Expression result %d must be in the range [%d, %d]" },
    { SRed, "Red" },
    { SGreen, "Green" },
    { SBlue, "Blue" },
    { SYear, "Year" },
    { SMonth, "Month" },
    { SDay, "Day" },
    { SHours, "Hours" },
    { SMinutes, "Minutes" },
    { SSeconds, "Seconds" },
    { SMilliSeconds, "MilliSeconds" },
    { SNow, "Now" },
    { SUnknownElementKind, "Internal error: unknown date time element kind: %d" },
    { SMultiplePushBack, "Internal error in TParseStream.BackupToken: attempt to push back multiple tokens" },
    { SMissingOperand, "Syntax error: missing operand in expression" },
    { SUnbalancedParentheses, "Syntax error: unbalanced parentheses" },
    { SMissingTerm, "Syntax error: missing term at end of expression" },
};

// Numbers that have no message: a run from 65511 to 65519 and single values out to both ends of
// int32_t. LoadMessage has to answer them with an empty string.
const int32_t NoMessage[]
    = { 65511, 65512, 65513, 65514, 65515, 65516, 65517, 65518, 65519, 0, -1, 65503, 65536, INT32_MIN, INT32_MAX };

// The placeholders of a text, in order.
std::vector<std::string> Placeholders(const std::string& text)
{
    // Static, so the pattern is compiled once. "Expression result %d must be in the range [%d,
    // %d]" yields %d three times, while "100%% daneben" yields nothing, as neither s nor d follows
    // a percent sign.
    static const std::regex placeholder("%[sd]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// A temporary folder standing in for the package's folder, with the
// package's catalogs compiled into it.
class LanguageModules : public testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps parallel test runs apart, and the counter keeps the tests of
        // one run apart.
        FDir = fs::path(testing::TempDir())
            / ("vantor_messages_" + std::to_string(getpid()) + "_" + std::to_string(++FRun));
        // A process number can come round again, so a folder left by an earlier run is emptied
        // first.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }

    void TearDown() override
    {
        // The module goes before the folder with its catalog does. Without this call it would stay
        // attached for later tests, and the English test asserts that there is none.
        Detach();
        // An empty language hands the choice back to the locale variables.
        vcl::SetUILanguage("");
        fs::remove_all(FDir);
    }

    std::string PackageFile() const { return (FDir / "Vantor52.so").string(); }

    // Compiles a catalog from `source` to Vantor52.LANGUAGE.qm beside the package.
    void Compile(const fs::path& source, const std::string& language) const
    {
        const fs::path target = FDir / ("Vantor52." + language + ".qm");
        // The single quotes keep blanks in the paths from splitting the shell's arguments.
        const std::string command
            = std::string("'") + VANTOR_LRELEASE + "' -silent '" + source.string() + "' -qm '" + target.string() + "'";
        // A failed assertion leaves only this method. The calling test runs on and then reports
        // its own look-ups as failed too.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(fs::exists(target));
    }

    // Writes a catalog source with the given (number, UTF-8 text) entries.
    fs::path WriteSource(const std::string& name, const std::vector<std::pair<TMessageId, std::string>>& entries) const
    {
        // The message number, as decimal text, is the source string of an entry, so 65515 becomes
        // <source>65515</source>. The texts go into the XML unescaped and must not contain bare
        // markup characters such as & or <.
        const fs::path source = FDir / name;
        std::ofstream out(source);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
               "<context><name>Vantor52</name>\n";
        for (const auto& [id, text] : entries)
            out << "<message><source>" << static_cast<int32_t>(id) << "</source><translation>" << text
                << "</translation></message>\n";
        out << "</context>\n</TS>\n";
        // The stream is closed on return, so the source is completely on disk before Compile
        // passes it on.
        return source;
    }

    fs::path FDir;
    static inline int FRun = 0;
};

TEST(Messages, EnglishTableWithoutLanguageModule)
{
    // With a module attached the loop below would test a catalog instead of the built-in table.
    ASSERT_EQ(GetMessageModule(), nullptr);
    for (const TMessage& m : Messages)
        EXPECT_EQ(LoadMessage(m.Id), m.English) << m.English;
    for (int32_t id : NoMessage)
        EXPECT_EQ(LoadMessage(TMessageId { id }), "") << id;
}

TEST_F(LanguageModules, GermanCatalogTranslatesEveryMessageKeepingItsPlaceholders)
{
    Compile(VANTOR_GERMAN_TS, "de");
    vcl::SetUILanguage("de");
    Attach(PackageFile());
    ASSERT_NE(GetMessageModule(), nullptr);

    // A translation has to differ from the English text, so an entry that is missing and falls
    // back to English fails here. Its placeholders must be the same ones in the same order, since
    // the arguments are supplied in the English order.
    for (const TMessage& m : Messages) {
        SCOPED_TRACE(m.English);
        const std::string german = LoadMessage(m.Id);
        EXPECT_NE(german, m.English);
        EXPECT_EQ(Placeholders(german), Placeholders(m.English));
    }
    const std::pair<TMessageId, const char*> names[] = {
        { SNow, "Jetzt" },
        { SRed, "Rot" },
        { SGreen, "Gr\xC3\xBCn" },
        { SBlue, "Blau" },
        { SYear, "Jahr" },
        { SMonth, "Monat" },
        { SDay, "Tag" },
        { SHours, "Stunden" },
        { SMinutes, "Minuten" },
        { SSeconds, "Sekunden" },
        { SMilliSeconds, "Millisekunden" },
    };
    for (const auto& [id, german] : names)
        EXPECT_EQ(LoadMessage(id), german) << german;
    EXPECT_EQ(LoadMessage(SInProperty), " in Eigenschaft '%s'") << "the leading blank is kept";

    // The language is still "de" here, so it is detaching alone that brings English back.
    Detach();
    EXPECT_EQ(LoadMessage(SNow), "Now");
}

TEST_F(LanguageModules, UntranslatedMessagesFallBackAndGapsStayEmpty)
{
    // Three kinds of entry: a normal one, one for a number that has no English message, and one
    // with an empty translation. The word with the umlaut is split into two literals because the c
    // after \xBC would otherwise be read as a further hex digit.
    Compile(WriteSource("partial.ts",
                { { SNow, "Jetzt" },
                    { TMessageId { 65515 },
                        "L\xC3\xBC"
                        "cke" },
                    { SRed, "" } }),
        "de");
    vcl::SetUILanguage("de");
    Attach(PackageFile());
    EXPECT_EQ(LoadMessage(SNow), "Jetzt");
    // SGreen has no entry and SRed an empty one; both give the English text.
    EXPECT_EQ(LoadMessage(SGreen), "Green");
    EXPECT_EQ(LoadMessage(SRed), "Red");
    // The catalog does hold a text for this number, but a number without an English message stays
    // empty.
    EXPECT_EQ(LoadMessage(TMessageId { 65515 }), "");
}

TEST_F(LanguageModules, MostSpecificCatalogWins)
{
    Compile(WriteSource("de.ts", { { SNow, "Jetzt" } }), "de");
    Compile(WriteSource("de_AT.ts", { { SNow, "Jetzerl" } }), "de_AT");
    struct Case {
        const char* Language;
        const char* Now;
    };
    // "de_AT.UTF-8" finds the de_AT catalog once the encoding is cut off. "de_CH" has none of its
    // own and falls back to "de", while "fr_FR" and "C" find nothing and give English.
    const Case cases[] = {
        { "de_AT.UTF-8", "Jetzerl" },
        { "de_CH", "Jetzt" },
        { "de", "Jetzt" },
        { "fr_FR", "Now" },
        { "C", "Now" },
    };
    // There is no Detach between the cases, so Attach itself has to drop the previous module.
    // Otherwise "fr_FR" would still answer "Jetzt" from the case before it.
    for (const Case& c : cases) {
        vcl::SetUILanguage(c.Language);
        Attach(PackageFile());
        EXPECT_EQ(LoadMessage(SNow), c.Now) << c.Language;
    }
}

TEST_F(LanguageModules, MissingCatalogMeansEnglish)
{
    vcl::SetUILanguage("de");
    // Capturing starts before Attach, because the point is that a catalog that does not exist is
    // passed over silently, unlike a damaged one.
    testing::internal::CaptureStderr();
    Attach(PackageFile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GetMessageModule(), nullptr);
    EXPECT_EQ(LoadMessage(SNow), "Now");
}

TEST_F(LanguageModules, CorruptCatalogIsReportedOnceAndEnglishUsed)
{
    const fs::path catalog = FDir / "Vantor52.de.qm";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Attach looks for it.
    std::ofstream(catalog) << "this is no catalog";
    // There is no de_DE catalog, so the corrupt one is reached through the fallback to "de".
    vcl::SetUILanguage("de_DE");
    testing::internal::CaptureStderr();
    Attach(PackageFile());
    // The look-ups run while stderr is captured. The exact comparison below therefore fails if any
    // of them repeats the notice.
    for (const TMessage& m : Messages)
        EXPECT_EQ(LoadMessage(m.Id), m.English);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Vantor52: cannot read translation catalog " + catalog.string() + "; using English\n");
}

// One damaged byte anywhere in a catalog, which the translator would take
// on trust and read far past its data, is found before the catalog is used:
// every look-up then gives the German text, or English after the notice.
TEST_F(LanguageModules, ADamagedCatalogIsRefusedBeforeItsFirstLookUp)
{
    Compile(VANTOR_GERMAN_TS, "de");
    const fs::path catalog = FDir / "Vantor52.de.qm";
    std::string whole;
    {
        // The inner block closes the catalog before the loop starts to overwrite it.
        std::ifstream in(catalog, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A catalog of this size also makes sure that the fixed offset used at the end lies inside it.
    ASSERT_GT(whole.size(), 1000u);
    const std::string notice = "Vantor52: cannot read translation catalog " + catalog.string() + "; using English\n";
    vcl::SetUILanguage("de");
    size_t refused = 0;
    for (size_t offset = 0; offset < whole.size(); ++offset) {
        for (const char value : { '\xB9', '\xFF', '\x00' }) {
            std::string damaged = whole;
            // The byte already has this value, so writing it would damage nothing.
            if (damaged[offset] == value)
                continue;
            damaged[offset] = value;
            std::ofstream(catalog, std::ios::binary | std::ios::trunc) << damaged;
            testing::internal::CaptureStderr();
            Attach(PackageFile());
            // The texts themselves are not compared. The look-ups run so that a late notice, or a
            // crash on damaged data, shows up.
            for (const TMessage& m : Messages)
                LoadMessage(m.Id);
            const std::string told = testing::internal::GetCapturedStderr();
            // Either the catalog is accepted in silence or the notice appears exactly once. A
            // module must be attached in the first case and absent in the second.
            EXPECT_TRUE(told.empty() || told == notice) << told;
            EXPECT_EQ(told.empty(), GetMessageModule() != nullptr) << offset;
            refused += told.empty() ? 0 : 1;
        }
    }
    // Accepting every damaged catalog would satisfy the loop, so at least one refusal is demanded.
    EXPECT_GT(refused, 0u);
    // The damage a tester found: a message's length made huge.
    std::string damaged = whole;
    // The loop allows either outcome for a byte; for this one the catalog must be refused.
    damaged[373] = '\xB9';
    std::ofstream(catalog, std::ios::binary | std::ios::trunc) << damaged;
    testing::internal::CaptureStderr();
    Attach(PackageFile());
    EXPECT_EQ(LoadMessage(SNoPropertyNamed), "No property named '%s'");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), notice);
}

// A catalog that is too short, or whose texts lose or change the English
// placeholders, gets the one notice and English.
TEST_F(LanguageModules, ACatalogThatDoesNotFitIsRefusedWithTheNotice)
{
    Compile(VANTOR_GERMAN_TS, "de");
    std::string whole;
    {
        std::ifstream in(FDir / "Vantor52.de.qm", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const fs::path catalog = FDir / "Vantor52.de.qm";
    // Each step writes the whole catalog anew, so no case depends on the one before. The first
    // three cut it short, down to one missing byte; the others drop a placeholder, turn %d into
    // %s, and add one where English has none.
    const std::function<void()> damages[] = {
        [&] { std::ofstream(catalog, std::ios::binary | std::ios::trunc) << whole.substr(0, 20); },
        [&] { std::ofstream(catalog, std::ios::binary | std::ios::trunc) << whole.substr(0, 16); },
        [&] { std::ofstream(catalog, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 1); },
        [&] {
            Compile(
                WriteSource("lost.ts", { { SNow, "Jetzt" }, { SNoPropertyNamed, "Keine solche Eigenschaft" } }), "de");
        },
        [&] {
            Compile(WriteSource("changed.ts", { { SResultOutOfRange, "Ergebnis %s nicht in [%d, %d]" } }), "de");
        },
        [&] {
            Compile(WriteSource("added.ts", { { SSyntaxError, "Syntaxfehler %s" } }), "de");
        },
    };
    vcl::SetUILanguage("de");
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        damages[i]();
        testing::internal::CaptureStderr();
        Attach(PackageFile());
        // In the case with the lost placeholder the entry for SNow is sound, yet English is
        // expected: one unfit text rejects the whole catalog. The last two cases have no entry for
        // SNow, so there the notice is the evidence.
        EXPECT_EQ(LoadMessage(SNow), "Now");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Vantor52: cannot read translation catalog " + catalog.string() + "; using English\n");
    }
    // Placeholders kept, in another wording, and a percent sign: it fits.
    Compile(WriteSource("fits.ts", { { SResultOutOfRange, "100%% daneben: %d nicht in [%d, %d]" } }), "de");
    // The path is the one refused just before, so Attach has to read the file again and not
    // remember the refusal.
    Attach(PackageFile());
    // The text comes back unformatted, with its doubled percent sign.
    EXPECT_EQ(LoadMessage(SResultOutOfRange), "100%% daneben: %d nicht in [%d, %d]");
}

TEST_F(LanguageModules, ReadingACorruptCatalogDirectlyRaises)
{
    const fs::path catalog = FDir / "broken.qm";
    std::ofstream(catalog) << "garbage";
    // The constructor reports an unreadable file by an exception, whereas Attach prints the notice
    // and leaves English in force.
    EXPECT_THROW(vcl::TLanguageModule(catalog.string(), "Vantor52"), vcl::EResourceError);
}

TEST(UILanguage, FromLocaleNames)
{
    // Encoding and modifier are cut off, so "de_DE.UTF-8@euro" becomes "de_DE". "C" and "POSIX"
    // name no language and give an empty code, also when an encoding follows.
    const std::pair<const char*, const char*> cases[] = {
        { "de_DE.UTF-8", "de_DE" },
        { "de", "de" },
        { "sr_RS@latin", "sr_RS" },
        { "de_DE.UTF-8@euro", "de_DE" },
        { "C", "" },
        { "POSIX", "" },
        { "C.UTF-8", "" },
        { "", "" },
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(vcl::LanguageFromLocale(locale), code) << locale;

    // The order is the search order, the most specific code first. An empty code has no
    // candidates.
    EXPECT_EQ(vcl::LanguageCandidates("de_DE"), (std::vector<std::string> { "de_DE", "de" }));
    EXPECT_EQ(vcl::LanguageCandidates("de"), (std::vector<std::string> { "de" }));
    EXPECT_TRUE(vcl::LanguageCandidates("").empty());
    EXPECT_EQ(vcl::LanguageModuleFileName("/x/bin/Vantor52.so", "de"), "/x/bin/Vantor52.de.qm");
}

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public testing::Test {
protected:
    void TearDown() override
    {
        // An entry without a value stands for a variable that was not set, and it is removed again
        // instead of being left empty.
        for (const auto& [name, value] : FSaved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        vcl::SetUILanguage("");
    }

    void Set(const std::string& name, const char* value)
    {
        // Only the first change of a variable saves its value. A later one would save what the
        // test itself had set.
        if (!FSaved.contains(name)) {
            // The value is copied into a string at once, as setenv may invalidate the pointer from
            // getenv.
            const char* old = std::getenv(name.c_str());
            FSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

    std::map<std::string, std::optional<std::string>> FSaved;
};

TEST_F(LocaleEnvironment, FirstSetVariableGivesTheLanguageUntilTheHostSetsOne)
{
    struct Case {
        const char* All;
        const char* Messages;
        const char* Lang;
        const char* Expected;
    };
    // LC_ALL comes before LC_MESSAGES and that before LANG. An empty variable counts as not set,
    // so the second case gives "de_DE".
    const Case cases[] = {
        { "fr_FR.UTF-8", "de_DE.UTF-8", "it_IT", "fr_FR" },
        { "", "de_DE.UTF-8", "it_IT", "de_DE" },
        { nullptr, nullptr, "it_IT.UTF-8", "it_IT" },
        { nullptr, nullptr, "C.UTF-8", "" },
        { nullptr, nullptr, nullptr, "" },
    };
    // A language set by the host would hide the variables. It is cleared once, and GetUILanguage
    // must then follow each change of them.
    vcl::SetUILanguage("");
    for (const Case& c : cases) {
        Set("LC_ALL", c.All);
        Set("LC_MESSAGES", c.Messages);
        Set("LANG", c.Lang);
        EXPECT_EQ(vcl::GetUILanguage(), c.Expected) << (c.Lang ? c.Lang : "(none)");
    }
    vcl::SetUILanguage("de");
    EXPECT_EQ(vcl::GetUILanguage(), "de");
}

}
