#include "platform/Resources.h"

#include "platform/QtBridge.h"

#include <QString>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace vcl {

namespace {

std::optional<std::string>& UILanguage()
{
    static std::optional<std::string> language;
    return language;
}

std::string EnvironmentLanguage()
{
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return LanguageFromLocale(value);
    }
    return {};
}

}

void SetUILanguage(const std::string& code)
{
    if (code.empty())
        UILanguage().reset();
    else
        UILanguage() = LanguageFromLocale(code);
}

std::string GetUILanguage()
{
    if (UILanguage())
        return *UILanguage();
    return EnvironmentLanguage();
}

std::string LanguageFromLocale(const std::string& locale)
{
    std::string code = locale.substr(0, locale.find_first_of(".@"));
    if (code == "C" || code == "POSIX")
        return {};
    return code;
}

std::vector<std::string> LanguageCandidates(const std::string& code)
{
    std::vector<std::string> candidates;
    if (code.empty())
        return candidates;
    candidates.push_back(code);
    const auto separator = code.find_first_of("_-");
    if (separator != std::string::npos && separator > 0)
        candidates.push_back(code.substr(0, separator));
    return candidates;
}

struct TLanguageModule::TCatalog {
    QTranslator Translator;
};

TLanguageModule::TLanguageModule(const std::string& fileName, std::string context)
    : FFileName(fileName)
    , FContext(std::move(context))
    , FCatalog(std::make_unique<TCatalog>())
{
    if (!FCatalog->Translator.load(QString::fromLocal8Bit(fileName.c_str())))
        throw EResourceError("Cannot read translation catalog " + fileName);
}

TLanguageModule::~TLanguageModule() = default;

std::string TLanguageModule::LoadString(int32_t id) const
{
    const QByteArray key = QByteArray::number(id);
    const QString text = FCatalog->Translator.translate(FContext.c_str(), key.constData());
    return detail::FromQString(text);
}

std::string LanguageModuleFileName(const std::string& moduleFileName, const std::string& language)
{
    std::filesystem::path path(moduleFileName);
    path.replace_filename(path.stem().string() + "." + language + ".qm");
    return path.string();
}

std::unique_ptr<TLanguageModule> LoadLanguageModule(const std::string& moduleFileName, const std::string& context)
{
    for (const std::string& language : LanguageCandidates(GetUILanguage())) {
        const std::string fileName = LanguageModuleFileName(moduleFileName, language);
        std::error_code error;
        if (!std::filesystem::is_regular_file(fileName, error))
            continue;
        try {
            return std::make_unique<TLanguageModule>(fileName, context);
        } catch (const EResourceError&) {
            // A broken catalog is not a reason to try a less specific one:
            // the user asked for this language and gets English, once told.
            std::fprintf(
                stderr, "%s: cannot read translation catalog %s; using English\n", context.c_str(), fileName.c_str());
            return nullptr;
        }
    }
    return nullptr;
}

std::string AnsiToUtf8(const std::string& text)
{
    return detail::ToQString(text).toUtf8().toStdString();
}

std::string Utf8ToAnsi(const std::string& text)
{
    return detail::FromQString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}
