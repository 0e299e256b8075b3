// The inspector's packages in load order: loading beside each other,
// refusals, and unloading while another package requires one.

#include "inspector/core/PackageSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace inspector::testing {
namespace {

std::vector<std::string> Names(const TPackageSet& packages)
{
    std::vector<std::string> names;
    for (const vcl::TPackage* package : packages.Packages())
        names.push_back(package->Name());
    return names;
}

std::string UnloadError(TPackageSet& packages, const std::string& name)
{
    try {
        packages.Unload(name);
    } catch (const vcl::EPackageError& e) {
        return e.Message();
    }
    return "unloaded";
}

TEST(PackageSet, APackageARequiredOneStaysUntilThoseRequiringItAreGone)
{
    TPackageSet packages;
    std::ostringstream errors;
    // Loaded before what it requires, it is reported and skipped.
    EXPECT_FALSE(packages.TryLoad(VANTOR_TEST_NEEDS_GOOD, errors));
    EXPECT_EQ(errors.str(),
        "vantor-inspector: Cannot load package " VANTOR_TEST_NEEDS_GOOD
        ": Test_needs_good 1.0 requires package Test_good 1.0 or later, which is not present; the package is "
        "skipped\n");
    EXPECT_TRUE(packages.TryLoad(VANTOR_TEST_GOOD, errors));
    EXPECT_TRUE(packages.TryLoad(VANTOR_TEST_NEEDS_GOOD, errors));
    EXPECT_EQ(Names(packages), (std::vector<std::string> { "Test_good", "Test_needs_good" }));
    EXPECT_TRUE(packages.HasFile(VANTOR_TEST_GOOD));

    EXPECT_EQ(UnloadError(packages, "Test_good"), "Cannot unload package Test_good: package Test_needs_good requires it");
    EXPECT_EQ(UnloadError(packages, "Nothing"), "No package named Nothing is loaded");
    EXPECT_EQ(Names(packages), (std::vector<std::string> { "Test_good", "Test_needs_good" }));
    EXPECT_EQ(UnloadError(packages, "Test_needs_good"), "unloaded");
    EXPECT_EQ(UnloadError(packages, "Test_good"), "unloaded");
    EXPECT_TRUE(packages.Packages().empty());
    EXPECT_FALSE(vcl::PackageLoaded("Test_good"));
}


// The environment variable set for a test, and put back after it.
class TEnvironmentGuard {
public:
    TEnvironmentGuard(const char* name, const std::string& value)
        : FName(name)
    {
        if (const char* old = std::getenv(name))
            FOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~TEnvironmentGuard()
    {
        if (FOld)
            setenv(FName, FOld->c_str(), 1);
        else
            unsetenv(FName);
    }
    TEnvironmentGuard(const TEnvironmentGuard&) = delete;
    TEnvironmentGuard& operator=(const TEnvironmentGuard&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};

// As the inspector starts, a package loads after those it requires,
// whatever order the folders and the files give; one whose requirement no
// package meets is reported once, and the others load.
TEST(PackageSet, AtTheStartAPackageLoadsAfterThoseItRequires)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("vantor-inspector-ordered-packages-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct TRemove {
        std::filesystem::path Folder;
        ~TRemove() { std::filesystem::remove_all(Folder); }
    } remove { folder };
    // The folder's order puts each package before the one it requires.
    const std::pair<const char*, const char*> copies[]
        = { { VANTOR_TEST_NEEDS_GOOD, "a.so" }, { VANTOR_TEST_NEEDS_MISSING, "b.so" }, { VANTOR_TEST_GOOD, "c.so" } };
    for (const auto& [from, to] : copies)
        std::filesystem::copy_file(from, folder / to);
    // The copies find the library the test packages share by its name,
    // once it is loaded.
    const std::unique_ptr<void, int (*)(void*)> trace(dlopen(VANTOR_TEST_TRACE, RTLD_NOW), &dlclose);
    ASSERT_NE(trace, nullptr) << dlerror();
    const TEnvironmentGuard data("XDG_DATA_HOME", "/nonexistent");
    {
        const TEnvironmentGuard path("VANTOR52_PACKAGE_PATH", folder.string());
        TPackageSet packages;
        std::ostringstream errors;
        LoadStartupPackages(packages, false, {}, errors);
        EXPECT_EQ(Names(packages), (std::vector<std::string> { "Vantor52", "Test_good", "Test_needs_good" }));
        EXPECT_EQ(errors.str(),
            "vantor-inspector: Cannot load package " + (folder / "b.so").string()
                + ": Test_needs_missing 1.0 requires package nosuchpkg, which is not present; the package is "
                  "skipped\n");
    }
    // So do the files named, and a package named twice loads once.
    const TEnvironmentGuard path("VANTOR52_PACKAGE_PATH", "");
    TPackageSet packages;
    std::ostringstream errors;
    LoadStartupPackages(packages, false, { VANTOR_TEST_NEEDS_GOOD, VANTOR_TEST_GOOD, VANTOR_TEST_NEEDS_GOOD }, errors);
    EXPECT_EQ(Names(packages), (std::vector<std::string> { "Vantor52", "Test_good", "Test_needs_good" }));
    EXPECT_EQ(errors.str(), "");
}

}
}
