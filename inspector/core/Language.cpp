#include "inspector/core/Language.h"

#include "platform/Resources.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <ostream>

namespace inspector {

namespace {

// Loads the first catalog of `candidates` that `load` finds into a
// translator of the application's, which keeps it to the end of the run.
template<typename Load>
bool InstallTranslator(const std::vector<std::string>& candidates, Load load)
{
    for (const std::string& language : candidates) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (load(*translator, language)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

bool IsEnglish(const std::string& code)
{
    return code.empty() || code == "en" || code.rfind("en_", 0) == 0 || code.rfind("en-", 0) == 0;
}

// The class library's month names in the language's own words.
void SetMonthNames(const QLocale& locale)
{
    vcl::TFormatSettings& settings = vcl::FormatSettings();
    for (int month = 1; month <= 12; ++month) {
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
    if (!code.empty())
        vcl::SetUILanguage(code);
    const std::string language = vcl::GetUILanguage();
    if (IsEnglish(language))
        return true;
    const std::vector<std::string> candidates = vcl::LanguageCandidates(language);
    const bool own = InstallTranslator(candidates, [&](QTranslator& translator, const std::string& candidate) {
        for (const std::string& folder : folders) {
            const QString file = QString::fromStdString(InspectorCatalogFileName(folder, candidate));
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
    InstallTranslator(candidates, [](QTranslator& translator, const std::string& candidate) {
        return translator.load(QString::fromStdString("qtbase_" + candidate),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    });
    const QLocale locale(QString::fromStdString(language));
    QLocale::setDefault(locale);
    SetMonthNames(locale);
    return true;
}

}
