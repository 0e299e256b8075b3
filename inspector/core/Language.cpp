/*
 * Settles the language, loads the inspector's and Qt's catalogs for it and sets the default locale
 * and month names to match. InstallLanguage stops when the inspector's own catalog is not found,
 * before it touches Qt's texts, the locale or the month names, so these do not change language on
 * their own. Translators that loaded go into one list for the whole process, which
 * ReinstallLanguage walks once the application object has been replaced.
 */
#include "inspector/core/Language.h"

#include "platform/Resources.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <ostream>

namespace inspector {

namespace {

// The translators installed, kept to the end of the run; they outlive the
// application object, which a run may replace.
std::vector<std::unique_ptr<QTranslator>>& Translators()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// Loads the first catalog of `candidates` that `load` finds into a
// translator and installs it on the application.
template<typename Load>
bool InstallTranslator(const std::vector<std::string>& candidates, Load load)
{
    for (const std::string& language : candidates) {
        auto translator = std::make_unique<QTranslator>();
        if (load(*translator, language)) {
            // Qt stores the bare pointer and takes no ownership; moving the unique_ptr into the
            // list leaves the translator at the same address.
            QCoreApplication::installTranslator(translator.get());
            Translators().push_back(std::move(translator));
            return true;
        }
    }
    return false;
}

bool IsEnglish(const std::string& code)
{
    // "en_GB" and "en-US" count as English, "eng" does not; an empty code does too.
    return code.empty() || code == "en" || code.rfind("en_", 0) == 0 || code.rfind("en-", 0) == 0;
}

// The class library's month names in the language's own words.
void SetMonthNames(const QLocale& locale)
{
    vcl::TFormatSettings& settings = vcl::FormatSettings();
    for (int month = 1; month <= 12; ++month) {
        // QLocale counts months from 1 and the array from 0, so January goes to slot 0. The
        // standalone form is the name used without a day, which differs from the inflected one in
        // some languages.
        settings.LongMonthNames[static_cast<size_t>(month - 1)]
            = locale.standaloneMonthName(month, QLocale::LongFormat).toStdString();
        settings.ShortMonthNames[static_cast<size_t>(month - 1)]
            = locale.standaloneMonthName(month, QLocale::ShortFormat).toStdString();
    }
}

}

std::string InspectorCatalogFileName(const std::string& folder, const std::string& language)
{
    return folder + "/vantor-inspector." + language + ".qm";
}

bool InstallLanguage(const std::string& code, const std::vector<std::string>& folders, std::ostream& warnings)
{
    // An empty code leaves the class library's language alone; reading it back gives the later
    // steps the one in force.
    if (!code.empty())
        vcl::SetUILanguage(code);
    const std::string language = vcl::GetUILanguage();
    if (IsEnglish(language))
        return true;
    const std::vector<std::string> candidates = vcl::LanguageCandidates(language);
    const bool own = InstallTranslator(candidates, [&](QTranslator& translator, const std::string& candidate) {
        for (const std::string& folder : folders) {
            const QString file = QString::fromStdString(InspectorCatalogFileName(folder, candidate));
            // QTranslator::load can fall back to shorter file names by itself, so the exact file
            // is checked first. An earlier candidate in the last folder wins over a later
            // candidate in the first.
            if (QFileInfo(file).isFile() && translator.load(file))
                return true;
        }
        return false;
    });
    if (!own) {
        // Only a language asked for on the command line is worth a word.
        if (code.empty())
            return false;
        warnings << "vantor-inspector: no translation for the language '" << language << "'; the texts stay English"
                 << std::endl;
        return false;
    }
    // The result is not used: without a Qt catalog only Qt's own texts stay untranslated.
    InstallTranslator(candidates, [](QTranslator& translator, const std::string& candidate) {
        return translator.load(QString::fromStdString("qtbase_" + candidate),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    });
    const QLocale locale(QString::fromStdString(language));
    QLocale::setDefault(locale);
    SetMonthNames(locale);
    return true;
}

void ReinstallLanguage()
{
    // Qt asks the translator installed last first, so going through the list in its order keeps
    // the same precedence.
    for (const auto& translator : Translators())
        QCoreApplication::installTranslator(translator.get());
}

}
