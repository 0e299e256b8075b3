#pragma once

// The batch commands on packages: list them, load one and unload one while
// the inspector runs. A package's editors are released before it goes, and
// the rows are made anew with the editors that remain or were added.

#include <iosfwd>
#include <string>

namespace inspector {

class TInspectorModel;
class TPackageSet;

// One line per loaded package, in load order: name, version, file.
void ListPackages(const TPackageSet& packages, std::ostream& out);

// Runs `package load FILE`, `package unload NAME` or `package reload NAME`
// (the file the package was loaded from, loaded again) on the model's rows.
// ECommandError for another action; EPackageError for a package refused.
void RunPackageAction(TInspectorModel& model, TPackageSet& packages, const std::string& action, const std::string& what,
    std::ostream& out);

}
