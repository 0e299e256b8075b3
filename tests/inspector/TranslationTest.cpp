// The inspector's German: every text the sources of the inspector and of
// the editor framework mark for translation has a finished translation
// that keeps its placeholders, and the program speaks it, with Qt's own
// texts and the month names, under --lang de.

#include "ProgramRunSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace inspector::testing;

struct TEntry {
    QString Translation;
    // False until the catalog proves otherwise, so a new entry counts as untranslated.
    bool Finished = false;
};

using TCatalog = std::map<std::pair<QString, QString>, TEntry>;

// The messages of a catalog source (.ts) by context and source text.
TCatalog ReadCatalog(const QString& fileName)
{
    TCatalog catalog;
    QFile file(fileName);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failure is recorded
    // and reading goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In a .ts file the name comes before the messages of its context, and the source before
        // its translation. The two variables therefore hold the right key when a translation is
        // reached, and context carries over from message to message.
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // Must be read before readElementText, which moves the reader past this element and
            // its attributes. Finished translations carry no type, while others are marked, for
            // example as unfinished.
            const QString type = xml.attributes().value("type").toString();
            TEntry& entry = catalog[{ context, source }];
            entry.Finished = type.isEmpty();
            // Plural forms are nested elements, which the default mode would report as an error;
            // here their texts are joined.
            entry.Translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return catalog;
}

// A set ignores order and repetition, so a translation may turn "%1 of %2" into "%2 von %1" but
// may not drop or add a number.
std::set<QString> Placeholders(const QString& text)
{
    std::set<QString> found;
    static const QRegularExpression placeholder("%[0-9]+");
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// Checks from the sources towards de.ts: each extracted text is looked up by context and wording,
// so changing an English text calls for a new entry in the catalog.
TEST(Translation, EveryTextOfTheSourcesHasAFinishedGermanTranslation)
{
    // What the sources hold now, read by Qt's own extractor.
    const TTempPath extracted("extracted.ts");
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // The alias makes lupdate treat VCL_TRANSLATE_NOOP like Qt's own marker; without it the texts
    // marked that way would be missing from the extraction and go unchecked.
    lupdate.start(QStringLiteral(VANTOR_LUPDATE),
        { "-silent", "-no-obsolete", "-locations", "none", "-tr-function-alias", "QT_TRANSLATE_NOOP+=VCL_TRANSLATE_NOOP",
            QStringLiteral(VANTOR_SOURCE_DIR) + "/inspector", QStringLiteral(VANTOR_SOURCE_DIR) + "/host", "-ts",
            QString::fromStdString(extracted.Str()) });
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << "lupdate did not finish";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    const TCatalog sources = ReadCatalog(QString::fromStdString(extracted.Str()));
    // With an empty extraction the loop below would pass without checking anything.
    ASSERT_GT(sources.size(), 10u);

    const TCatalog german = ReadCatalog(QStringLiteral(VANTOR_SOURCE_DIR) + "/inspector/translations/de.ts");
    for (const auto& [key, entry] : sources) {
        const std::string where = key.first.toStdString() + ": \"" + key.second.toStdString() + "\"";
        const auto found = german.find(key);
        if (found == german.end()) {
            // Not fatal, so one run lists all missing texts.
            ADD_FAILURE() << "not in de.ts (run lupdate and translate it): " << where;
            continue;
        }
        EXPECT_TRUE(found->second.Finished && !found->second.Translation.isEmpty()) << "untranslated: " << where;
        EXPECT_EQ(Placeholders(found->second.Translation), Placeholders(key.second)) << "placeholders: " << where;
    }
}

TEST(Translation, TheProgramSpeaksTheLanguageAndWarnsOnceOfAnUnknownOne)
{
    const TRun help = RunProgram({ "--lang", "de", "--help" });
    EXPECT_EQ(help.Status, 0) << help.Err;
    // The inspector's own text, and Qt's for its own options.
    EXPECT_NE(help.Out.find("Die Sprache der Texte"), std::string::npos) << help.Out;
    // This is Qt's English description of --help; finding it would mean that Qt's own translation
    // was not loaded.
    EXPECT_EQ(help.Out.find("Displays help"), std::string::npos) << help.Out;

    // A script's transcript keeps its "error: " lines, their messages in the language.
    const TRun script = RunProgram({ "--lang", "de", "--no-package", "--batch" }, "frobnicate\nhelp get\n");
    // The unknown command sets the status, yet the help command after it still runs.
    EXPECT_EQ(script.Status, 1);
    EXPECT_EQ(SplitLines(script.Out),
        (std::vector<std::string> { "error: unbekannter Befehl 'frobnicate'", "get ROW", "  Gibt den Wert der Zeile aus.",
            "  Beispiel: get Font.Name" }));

    // The editor framework's messages too.
    const TRun stock = RunProgram({ "--lang", "de", "--no-package", "--batch" }, "select Sample1\nset Visible maybe\n");
    EXPECT_EQ(stock.Out, "error: EPropertyError: Ungültiger Eigenschaftswert\n");

    // The month names of the class library follow the language.
    const TRun dates = RunScriptWithPackage("select Sample1\nrows Created\n", { "--lang", "de" });
    EXPECT_EQ(dates.Status, 0) << dates.Err;
    // The newline matters: " = Februar" alone would also be found in the English " = February".
    EXPECT_NE(dates.Out.find(" = Februar\n"), std::string::npos) << dates.Out;

    // The rarer texts too: the option errors (read after the language is
    // installed), the program's own lines on the standard error, and the
    // less common command errors.
    struct TCase {
        std::vector<std::string> Args;
        std::string Input;
        // Compared as a whole, whereas Err only has to occur somewhere in the standard error.
        std::string Out;
        std::string Err;
    };
    // The first case names the language after the faulty option and still expects German. In batch
    // mode a command error appears twice: plain in the transcript, and on the standard error with
    // its script line, such as <stdin>:2 for the second command.
    for (const TCase& c : std::vector<TCase> {
             { { "--frobnicate", "--lang=de" }, "", "", "vantor-inspector: unbekannte Option --frobnicate\n" },
             { { "-lang", "de", "--package", "x.so", "--no-package" }, "", "",
                 "vantor-inspector: --package und --no-package schließen einander aus\n" },
             { { "--lang", "de", "--no-package", "--batch", "--select", "Sample1" }, "", "",
                 "vantor-inspector: --select richtet das Fenster ein, das --batch nicht öffnet\n" },
             { { "--lang", "de", "--no-package" }, "select Sample1\nget Width\n", "100\n",
                 "vantor-inspector: keine Anzeige; der Terminal-Inspektor startet\n" },
             { { "--lang", "de", "--no-package", "--batch" }, "prop Sample1\n",
                 "error: erwartet KOMP.EIGENSCHAFT, nicht 'Sample1'\n",
                 "<stdin>:1: error: erwartet KOMP.EIGENSCHAFT, nicht 'Sample1'\n" },
             { { "--lang", "de", "--no-package", "--batch" }, "select Sample1\ndraw Color c.png 10 10 all\n",
                 "error: erwartet 'selected', nicht 'all'; Aufruf: draw ROW FILE W H [selected]\n",
                 "<stdin>:2: error: erwartet 'selected', nicht 'all'; Aufruf: draw ROW FILE W H [selected]\n" },
         }) {
        const TRun run = RunProgram(c.Args, c.Input);
        const std::string what = c.Args.front() + " " + c.Input;
        EXPECT_EQ(run.Out, c.Out) << what;
        EXPECT_NE(run.Err.find(c.Err), std::string::npos) << what << "\n" << run.Err;
    }

    // An unknown language is no error: the script runs as usual and the status stays 0.
    const TRun unknown = RunProgram({ "--lang", "xx", "--no-package", "--batch" }, "select Sample1\nget Width\n");
    EXPECT_EQ(unknown.Status, 0) << unknown.Err;
    EXPECT_EQ(unknown.Out, "100\n");
    const std::string warning = "no translation for the language 'xx'; the texts stay English";
    const size_t first = unknown.Err.find(warning);
    EXPECT_NE(first, std::string::npos) << unknown.Err;
    // Starting one past the first match finds only a second one. If there was no first, npos + 1
    // wraps to 0 and the whole text is searched, again without a match, so only the check above
    // fails.
    EXPECT_EQ(unknown.Err.find(warning, first + 1), std::string::npos) << "told more than once:\n" << unknown.Err;
    // British English has nothing to translate, so it must not cause the warning.
    const TRun english = RunProgram({ "--lang", "en_GB", "--no-package", "--batch" }, "select Sample1\nget Width\n");
    EXPECT_EQ(english.Err.find("no translation"), std::string::npos) << english.Err;
}

}
