#include "platform/Resources.h"

#include "platform/FileContent.h"
#include "QtStrings.h"

#include <QByteArray>
#include <QString>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vcl {

namespace {

std::optional<std::string>& UILanguage()
{
    static std::optional<std::string> language;
    return language;
}

// ---- Checking a compiled catalog ----------------------------------------
//
// A compiled catalog is a 16-byte magic number, then blocks of a tag byte,
// a 32-bit big-endian length and that many bytes. The translator trusts the
// offsets and lengths inside the blocks, so that one damaged byte can make
// its first look-up read far past the catalog; every one a look-up can
// follow is checked here before the translator sees the catalog.

constexpr unsigned char CatalogMagic[16]
    = { 0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd };
// The largest catalog read: far beyond any catalog of messages.
constexpr uint64_t MaxCatalogSize = 16 * 1024 * 1024;

// Block tags, and the tags of a message record's fields.
constexpr uint8_t cbContexts = 0x2f, cbHashes = 0x42, cbMessages = 0x69, cbNumerusRules = 0x88, cbLanguage = 0xa7;
constexpr uint8_t mtEnd = 1, mtTranslation = 3, mtObsolete1 = 5, mtSourceText = 6, mtContext = 7, mtComment = 8;

// The big-endian number of `bytes` bytes at `at`.
uint32_t ReadBigEndian(std::string_view data, size_t at, size_t bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

uint32_t Read32(std::string_view data, size_t at)
{
    return ReadBigEndian(data, at, 4);
}

uint32_t Read16(std::string_view data, size_t at)
{
    return ReadBigEndian(data, at, 2);
}

// The message record at `at`: tagged fields, each within the block, up to
// its end tag.
bool MessageRecordFits(std::string_view messages, size_t at)
{
    while (at < messages.size()) {
        const auto tag = static_cast<unsigned char>(messages[at++]);
        if (tag == mtEnd)
            return true;
        if (messages.size() - at < 4)
            return false;
        if (tag == mtObsolete1) {
            at += 4;
            continue;
        }
        if (tag != mtTranslation && tag != mtSourceText && tag != mtContext && tag != mtComment)
            return false;
        const uint32_t length = Read32(messages, at);
        at += 4;
        if (tag == mtTranslation && length == 0xFFFFFFFF)
            continue; // no translation
        if ((tag == mtTranslation && length % 2 != 0) || length > messages.size() - at)
            return false;
        at += length;
    }
    return false;
}

// The context table: its size, then as many offsets into the pool of
// length-prefixed names that follows, each run of names ending with 0.
bool ContextTableFits(std::string_view contexts)
{
    if (contexts.size() < 2)
        return false;
    const uint32_t slotCount = Read16(contexts, 0);
    const size_t pool = 2 + size_t { slotCount } * 2;
    if (slotCount == 0 || pool > contexts.size())
        return false;
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        const uint32_t offset = Read16(contexts, 2 + size_t { slot } * 2);
        if (offset == 0)
            continue;
        size_t at = pool + size_t { offset } * 2;
        for (;;) {
            if (at >= contexts.size())
                return false;
            const auto length = static_cast<unsigned char>(contexts[at++]);
            if (length == 0)
                break;
            if (length > contexts.size() - at)
                return false;
            at += length;
        }
    }
    return true;
}

// Empty when the translator can use the catalog safely, else what is wrong.
std::string CatalogFault(std::string_view data)
{
    if (data.size() < sizeof CatalogMagic || std::memcmp(data.data(), CatalogMagic, sizeof CatalogMagic) != 0)
        return "not a translation catalog";
    std::string_view hashes;
    std::string_view messages;
    std::string_view contexts;
    for (size_t at = sizeof CatalogMagic; at < data.size();) {
        if (data.size() - at < 5 || Read32(data, at + 1) > data.size() - at - 5)
            return "truncated";
        const auto tag = static_cast<unsigned char>(data[at]);
        const std::string_view block = data.substr(at + 5, Read32(data, at + 1));
        at += 5 + block.size();
        switch (tag) {
        case cbHashes:
            hashes = block;
            break;
        case cbMessages:
            messages = block;
            break;
        case cbContexts:
            contexts = block;
            break;
        case cbNumerusRules:
        case cbLanguage:
            break;
        default:
            // Dependencies too: the translator would go and load the
            // catalogs they name, which no catalog of a module has.
            return "damaged (unknown block)";
        }
    }
    // One with nothing to translate would give English without a word.
    if (hashes.empty() || messages.empty())
        return "holds no messages";
    if (hashes.size() % 8 != 0)
        return "damaged (message table)";
    for (size_t entry = 0; entry < hashes.size(); entry += 8) {
        const uint32_t offset = Read32(hashes, entry + 4);
        if (offset >= messages.size() || !MessageRecordFits(messages, offset))
            return "damaged (message)";
    }
    if (!contexts.empty() && !ContextTableFits(contexts))
        return "damaged (context table)";
    return {};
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

// The translator reads the checked bytes in place: they live as long as it.
struct TLanguageModule::TCatalog {
    QByteArray Data;
    QTranslator Translator;
};

TLanguageModule::TLanguageModule(const std::string& fileName, std::string context)
    : FFileName(fileName)
    , FContext(std::move(context))
    , FCatalog(std::make_unique<TCatalog>())
{
    try {
        FCatalog->Data = QByteArray::fromStdString(ReadFileContent(fileName, MaxCatalogSize));
    } catch (const EFileReadError& e) {
        throw EResourceError("Cannot read translation catalog " + fileName + ": " + e.Reason());
    }
    const std::string fault
        = CatalogFault(std::string_view(FCatalog->Data.constData(), static_cast<size_t>(FCatalog->Data.size())));
    if (!fault.empty())
        throw EResourceError("Cannot read translation catalog " + fileName + ": " + fault);
    if (!FCatalog->Translator.load(
            reinterpret_cast<const uchar*>(FCatalog->Data.constData()), static_cast<int>(FCatalog->Data.size())))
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

std::unique_ptr<TLanguageModule> LoadLanguageModule(const std::string& moduleFileName, const std::string& context,
    const TCatalogCheck& fits, const std::vector<std::string>& folders)
{
    for (const std::string& language : LanguageCandidates(GetUILanguage())) {
        std::string fileName = LanguageModuleFileName(moduleFileName, language);
        std::error_code error;
        for (auto folder = folders.begin(); !std::filesystem::is_regular_file(fileName, error) && folder != folders.end();
             ++folder)
            fileName = (std::filesystem::path(*folder) / std::filesystem::path(fileName).filename()).string();
        if (!std::filesystem::is_regular_file(fileName, error))
            continue;
        try {
            auto module = std::make_unique<TLanguageModule>(fileName, context);
            if (fits && !fits(*module))
                throw EResourceError("The translation catalog " + fileName + " does not fit its module");
            return module;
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

}
