#pragma once

// Language modules: the translated texts of a module, read from a compiled
// translation catalog that lies beside the module's file, and the user
// interface language that picks the catalog.
//
// Texts of the class library and of packages are single-byte strings in
// UTF-8, as the catalogs' texts are given.

#include "Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

VCL_DECLARE_EXCEPTION(EResourceError, Exception, "Resource error")

// The language the host runs in, as a locale code ("de", "de_DE"); empty
// for the built-in English. The host sets it from its command line; until
// then it comes from LC_ALL, LC_MESSAGES or LANG, the first one set, without
// the code set and modifier ("de_DE.UTF-8" gives "de_DE"; "C" and "POSIX"
// give English). Setting "" returns to the environment's language.
void SetUILanguage(const std::string& code);
std::string GetUILanguage();
std::string LanguageFromLocale(const std::string& locale);

// The catalog names tried for a language, most specific first:
// "de_DE" gives "de_DE", then "de".
std::vector<std::string> LanguageCandidates(const std::string& code);

// A compiled translation catalog (.qm). A module's messages are keyed by
// their number: the catalog's context is the module's name and each source
// text the message number in decimal ("65530" in context "Vantor52").
class TLanguageModule {
public:
    // Reads the catalog at `fileName`; raises EResourceError when the file
    // cannot be read as a catalog, or is damaged where a look-up would
    // read it.
    TLanguageModule(const std::string& fileName, std::string context);
    ~TLanguageModule();
    TLanguageModule(const TLanguageModule&) = delete;
    TLanguageModule& operator=(const TLanguageModule&) = delete;

    // The translation of message `id` in UTF-8, or "" when the catalog has
    // none, so that the caller falls back to its own text.
    std::string LoadString(int32_t id) const;

    const std::string& FileName() const { return FFileName; }
    const std::string& Context() const { return FContext; }

private:
    struct TCatalog;
    std::string FFileName;
    std::string FContext;
    std::unique_ptr<TCatalog> FCatalog;
};

// The catalog file for a module and a language: beside the module, its file
// name without the extension, the language and ".qm"
// ("bin/Vantor52.so", "de" gives "bin/Vantor52.de.qm").
std::string LanguageModuleFileName(const std::string& moduleFileName, const std::string& language);

// Whether a catalog that reads gives the module what it needs (every text
// keeps its English placeholders, say).
using TCatalogCheck = std::function<bool(const TLanguageModule&)>;

// Finds and loads the language module of the module at `moduleFileName` for
// the current UI language. Returns null when no catalog exists (English).
// A catalog that exists but cannot be read, or that `fits` refuses, is
// reported once on the standard error and null is returned.
// The catalog is looked for beside the module first, then in each of
// `folders` under the same file name.
std::unique_ptr<TLanguageModule> LoadLanguageModule(const std::string& moduleFileName, const std::string& context,
    const TCatalogCheck& fits = {}, const std::vector<std::string>& folders = {});

}
