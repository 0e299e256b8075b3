#pragma once

// The language the inspector speaks: its own texts from its translation
// catalog (vantor-inspector.LANG.qm beside the program), Qt's own texts
// (dialog buttons, standard menus) from Qt's catalogs for the language,
// and the month names of the date texts. The package's texts follow the
// same language through the class library (vcl::SetUILanguage).

#include <iosfwd>
#include <string>
#include <vector>

namespace inspector {

// Installs the translations of `code` ("de", "de_AT"; empty for the
// environment's language) on the running application, looking for the
// inspector's catalog in each of `folders` in turn. A language other than English that has
// no catalog keeps the texts English and gives false; when it was asked
// for (`code` not empty) `warnings` are told so, once.
bool InstallLanguage(const std::string& code, const std::vector<std::string>& folders, std::ostream& warnings);

// Installs the translations InstallLanguage loaded on the application
// object that replaced the one they were installed on.
void ReinstallLanguage();

// The file name of the inspector's catalog of `language` in `folder`.
std::string InspectorCatalogFileName(const std::string& folder, const std::string& language);

}
