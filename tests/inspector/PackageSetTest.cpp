// The inspector's packages in load order: loading beside each other,
// refusals, and unloading while another package requires one.

#include "inspector/core/PackageSet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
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

}
}
