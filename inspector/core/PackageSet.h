#pragma once

// The packages the inspector has loaded, in load order, and where it looks
// for them: its own package, the package folders and the files named.

#include "inspector/core/PackageHost.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace inspector {

class TPackageSet {
public:
    TPackageSet() = default;
    // Unloads every package, the last loaded first.
    ~TPackageSet();
    TPackageSet(const TPackageSet&) = delete;
    TPackageSet& operator=(const TPackageSet&) = delete;

    // Loads the package `fileName` after the others, so its editors win
    // over theirs for the same property. EPackageError naming the file and
    // the problem (for a failing start: its class name and message); nothing
    // stays loaded then.
    const vcl::TPackage& Load(const std::string& fileName);
    // As Load, writing the failure as one line on `errors` instead.
    bool TryLoad(const std::string& fileName, std::ostream& errors);
    // Unloads the package `name`: its editor registrations go, its units
    // finalise in reverse order, its library is closed. Every editor it made
    // must be gone. EPackageError when no such package is loaded or a loaded
    // one requires it.
    void Unload(const std::string& name);

    // The loaded packages in load order.
    std::vector<const vcl::TPackage*> Packages() const;
    const vcl::TPackage* Find(const std::string& name) const;
    // Whether the file (as the file system tells, whatever its path) is a
    // loaded package.
    bool HasFile(const std::string& fileName) const;

private:
    std::vector<std::unique_ptr<TPackageHost>> FHosts;
};

// The package folders in search order: lib/vantor52/packages beside an
// installed program, $XDG_DATA_HOME/vantor52/packages (else
// ~/.local/share/vantor52/packages), then each folder of
// VANTOR52_PACKAGE_PATH (colon-separated).
std::vector<std::string> PackageFolders();

// The package libraries of a folder ("*.so"), by name; none when the folder
// is missing or cannot be read.
std::vector<std::string> PackageFilesIn(const std::string& folder);

// What the inspector loads as it starts: its own package, then every
// package of the folders, then each of `files`; with `none`, nothing. A
// package that requires one not loaded yet loads after the others it can
// follow, so that the order of the folders and files does not matter. A
// package that fails is written on `errors` and skipped; a file already
// loaded is skipped.
void LoadStartupPackages(TPackageSet& packages, bool none, const std::vector<std::string>& files, std::ostream& errors);

}
