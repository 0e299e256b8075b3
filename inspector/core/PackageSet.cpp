/*
 * Holds the loaded packages as a vector of hosts in load order and fills it at startup from
 * several places. Each package enters through Load, which rewords what a failing start raised;
 * TryLoad turns a failure into a line of text, while LoadStartupPackages calls Load directly to
 * tell an unmet requirement from other failures. PackageFolders and PackageFilesIn supply the
 * candidates, and files are compared by canonical path, so one reached by two names counts once.
 */
#include "inspector/core/PackageSet.h"

#include "inspector/core/Texts.h"

#include <algorithm>
#include <exception>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <system_error>
#include <utility>

namespace inspector {

namespace {

// Resolves links and relative parts so that paths can be compared as text; a path that does not
// exist in full is accepted too, and on an error the name is used as given.
std::string Canonical(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(fileName, error);
    return error ? fileName : path.string();
}

// Writes why the package `fileName` did not load, as one line.
void ReportSkipped(const std::string& fileName, const std::exception_ptr& failure, std::ostream& errors)
{
    // Rethrown only to sort it by type: a class library exception brings a full message, while any
    // other gets the file name put before its text.
    try {
        std::rethrow_exception(failure);
    } catch (const vcl::Exception& e) {
        errors << "vantor-inspector: "
               << TranslateText(
                      "PackageSet", QT_TRANSLATE_NOOP("PackageSet", "%1; the package is skipped"), { e.Message() })
               << '\n';
    } catch (const std::exception& e) {
        errors << "vantor-inspector: "
               << TranslateText("PackageSet",
                      QT_TRANSLATE_NOOP("PackageSet", "Cannot load package %1: %2; the package is skipped"),
                      { fileName, e.what() })
               << '\n';
    }
}

std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : program.parent_path().string();
}

}

TPackageSet::~TPackageSet()
{
    // The vector's own destructor promises no order, and a package must go before the ones it
    // requires.
    while (!FHosts.empty())
        FHosts.pop_back();
}

const vcl::TPackage& TPackageSet::Load(const std::string& fileName)
{
    try {
        // The host is built before the vector takes it, so a constructor that throws leaves FHosts
        // as it was.
        FHosts.push_back(std::make_unique<TPackageHost>(fileName));
    } catch (const vcl::EPackageInitError& e) {
        throw vcl::EPackageError("Cannot start package " + fileName + ": " + e.ClassName() + ": " + e.Message());
    } catch (const vcl::EPackageError&) {
        // Passed on as it is, so that its exact type survives: LoadStartupPackages catches
        // EPackageRequirementError to try the file again.
        throw;
    } catch (const vcl::Exception& e) {
        // What a unit's registration raised.
        throw vcl::EPackageError("Cannot start package " + fileName + ": " + e.ClassName() + ": " + e.Message());
    }
    return FHosts.back()->Package();
}

bool TPackageSet::TryLoad(const std::string& fileName, std::ostream& errors)
{
    try {
        Load(fileName);
        return true;
    } catch (const std::exception&) {
        ReportSkipped(fileName, std::current_exception(), errors);
    }
    return false;
}

void TPackageSet::Unload(const std::string& name)
{
    const auto found = std::find_if(
        FHosts.begin(), FHosts.end(), [&](const auto& host) { return host->Package().Name() == name; });
    if (found == FHosts.end())
        throw vcl::EPackageError("No package named " + name + " is loaded");
    // Looks at the direct requirements of each loaded package, and throws before anything has
    // changed.
    for (const auto& host : FHosts)
        for (const auto& required : host->Package().Requires())
            if (required.first == name)
                throw vcl::EPackageError(
                    "Cannot unload package " + name + ": package " + host->Package().Name() + " requires it");
    // Destroying the host unloads the package, which ends any reference Load returned for it; the
    // rest keep their load order.
    FHosts.erase(found);
}

std::vector<const vcl::TPackage*> TPackageSet::Packages() const
{
    std::vector<const vcl::TPackage*> packages;
    // The hosts own the packages, so a pointer holds until its package is unloaded, even when the
    // vector grows.
    for (const auto& host : FHosts)
        packages.push_back(&host->Package());
    return packages;
}

const vcl::TPackage* TPackageSet::Find(const std::string& name) const
{
    for (const auto& host : FHosts)
        if (host->Package().Name() == name)
            return &host->Package();
    return nullptr;
}

bool TPackageSet::HasFile(const std::string& fileName) const
{
    const std::string wanted = Canonical(fileName);
    return std::any_of(FHosts.begin(), FHosts.end(),
        [&](const auto& host) { return Canonical(host->Package().FileName()) == wanted; });
}

std::vector<std::string> PackageFolders()
{
    std::vector<std::string> folders;
    folders.push_back((std::filesystem::path(ProgramFolder()) / VANTOR_PACKAGES_FROM_PROGRAM).lexically_normal().string());
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An XDG_DATA_HOME that is empty or relative is passed over and HOME is used instead.
    if (data != nullptr && *data == '/')
        folders.push_back(std::string(data) + "/vantor52/packages");
    else if (home != nullptr && *home != '\0')
        folders.push_back(std::string(home) + "/.local/share/vantor52/packages");
    if (const char* path = std::getenv("VANTOR52_PACKAGE_PATH")) {
        const std::string list = path;
        // Empty entries are dropped, and a missing last colon is clamped to the length. "/a::/b"
        // gives "/a" (0 to 2), nothing at 3, then "/b" (4 to 6); start becomes 7, past the size of
        // 6, and the loop ends.
        for (size_t start = 0; start <= list.size();) {
            const size_t colon = std::min(list.find(':', start), list.size());
            if (colon > start)
                folders.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    return folders;
}

std::vector<std::string> PackageFilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A folder that cannot be opened sets the error at once and gives an empty list; an error
    // while stepping ends the listing with the files found so far.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        if (path.extension() == ".so" && entries->is_regular_file(error))
            files.push_back(path.string());
    }
    // Directory order is arbitrary; sorting makes the load order, and with it which editors win,
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

void LoadStartupPackages(TPackageSet& packages, bool none, const std::vector<std::string>& files, std::ostream& errors)
{
    if (none)
        return;
    // Each file is tried once, however many of the places name it: the
    // inspector's own package lies in the first package folder once
    // installed.
    std::set<std::string> seen;
    std::vector<std::string> pending;
    auto add = [&](const std::string& file) {
        if (seen.insert(Canonical(file)).second && !packages.HasFile(file))
            pending.push_back(file);
    };
    add(DefaultPackageFileName());
    for (const std::string& folder : PackageFolders())
        for (const std::string& file : PackageFilesIn(folder))
            add(file);
    // Added last because editors of later packages win over those of earlier ones.
    for (const std::string& file : files)
        add(file);

    // In that order, except that a package that requires one not loaded yet
    // waits for the others and is tried again after them, for as long as
    // a round loads anything; what still waits is reported then.
    std::vector<std::pair<std::string, std::exception_ptr>> waiting;
    // Say A requires B, and C requires a D that is nowhere. Round one loads B while A and C wait,
    // round two loads A, round three loads nothing and ends the loop, leaving C to be reported
    // once.
    for (bool progress = true; !pending.empty() && progress;) {
        progress = false;
        // Cleared each round, so only the failures of the last one are left to report.
        waiting.clear();
        for (const std::string& file : pending) {
            try {
                packages.Load(file);
                progress = true;
            } catch (const vcl::EPackageRequirementError&) {
                waiting.emplace_back(file, std::current_exception());
            } catch (const std::exception&) {
                // Any other failure is final: it is reported now and the file is not tried again.
                ReportSkipped(file, std::current_exception(), errors);
            }
        }
        pending.clear();
        for (const auto& entry : waiting)
            pending.push_back(entry.first);
    }
    for (const auto& [file, failure] : waiting)
        ReportSkipped(file, failure, errors);
}

}
