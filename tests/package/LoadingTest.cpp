#include "TestTrace.h"

#include "platform/Packages.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class PackageLoading : public testing::Test {
protected:
    void SetUp() override { TestTrace().clear(); }

    // Loading must fail with EPackageError whose message holds every part.
    static void ExpectRefused(const std::string& fileName, const std::vector<std::string>& parts)
    {
        try {
            vcl::LoadPackage(fileName);
            ADD_FAILURE() << fileName << " was loaded";
        } catch (const vcl::EPackageError& e) {
            for (const std::string& part : parts)
                EXPECT_NE(e.Message().find(part), std::string::npos) << e.Message();
        }
    }
};

TEST_F(PackageLoading, BuiltPackageListsItsContents)
{
    auto package = vcl::LoadPackage(VANTOR_PACKAGE_FILE);
    EXPECT_EQ(package->Description(), "Corvane Software property editors");
    EXPECT_EQ(package->Requires(), (std::vector<std::string> { "dsnide50", "vcl50" }));

    const std::vector<std::string> expected { "Vantor52", "SetProp", "BoolProp", "ExprProperty", "DateTimeProp",
        "ColorProperty", "VisualVantor" };
    const auto units = package->Units();
    ASSERT_EQ(units.size(), expected.size());
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(units[i].Name, expected[i]);
        // The package unit has no routines; every editor unit has all three.
        const bool editorUnit = i != 0;
        EXPECT_EQ(units[i].Initialization != nullptr, editorUnit);
        EXPECT_EQ(units[i].Finalization != nullptr, editorUnit);
        EXPECT_EQ(units[i].Register != nullptr, editorUnit);
    }
    vcl::UnloadPackage(std::move(package));
}

TEST_F(PackageLoading, BuiltPackageIsNamedForThePlatform)
{
    EXPECT_EQ(std::filesystem::path(VANTOR_PACKAGE_FILE).filename(), vcl::PackageFileName("Vantor52"));
}

TEST_F(PackageLoading, StartsOnLoadAndStopsOnUnload)
{
    auto package = vcl::LoadPackage(VANTOR_TEST_GOOD);
    EXPECT_EQ(TestTrace(), (std::vector<std::string> { "Initialize" }));
    for (const TPackageUnit& unit : package->Units())
        unit.Register();
    vcl::UnloadPackage(std::move(package));
    EXPECT_EQ(TestTrace(), (std::vector<std::string> { "Initialize", "Register", "Finalize" }));
}

TEST_F(PackageLoading, DestroyingAPackageStopsIt)
{
    {
        auto package = vcl::LoadPackage(VANTOR_TEST_GOOD);
    }
    EXPECT_EQ(TestTrace(), (std::vector<std::string> { "Initialize", "Finalize" }));
}

TEST_F(PackageLoading, RefusesWhatIsNoPackage)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / ("vantor_loading_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string textFile = (dir / "Notes.so").string();
    std::ofstream(textFile) << "not a library\n";
    const std::string missing = (dir / "Missing.so").string();

    struct Case {
        std::string FileName;
        std::vector<std::string> Parts;
    };
    const Case cases[] = {
        { missing, { "Cannot load package " + missing + ": ", "No such file" } },
        { textFile, { "Cannot load package " + textFile + ": " } },
        { VANTOR_TEST_NOTHING,
            { std::string(VANTOR_TEST_NOTHING) + " is not a package: entry point Initialize not found" } },
        { VANTOR_TEST_NO_FINALIZE,
            { std::string(VANTOR_TEST_NO_FINALIZE) + " is not a package: entry point Finalize not found" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName);
        ExpectRefused(c.FileName, c.Parts);
    }
    EXPECT_TRUE(TestTrace().empty()) << "a refused package was started";
}

TEST_F(PackageLoading, RefusesAPackageWhoseRequirementIsMissing)
{
    ExpectRefused(VANTOR_TEST_NEEDS_MISSING, { VANTOR_TEST_NEEDS_MISSING, "requires package nosuchpkg" });
    EXPECT_TRUE(TestTrace().empty()) << "a refused package was started";
}

TEST_F(PackageLoading, RaisesTheInitialisationFailureUnderItsClassName)
{
    try {
        vcl::LoadPackage(VANTOR_TEST_FAILING_INIT);
        ADD_FAILURE() << "the package was loaded";
    } catch (const vcl::EPackageInitError& e) {
        EXPECT_STREQ(e.ClassName(), "ERangeError");
        EXPECT_EQ(e.Message(), "Range check error");
    }
    // A package that did not start is not finalised.
    EXPECT_EQ(TestTrace(), (std::vector<std::string> { "Initialize" }));
}

TEST(PackageCatalog, BuiltBesideThePackage)
{
    const auto catalog = std::filesystem::path(VANTOR_PACKAGE_FILE).replace_filename("Vantor52.de.qm");
    const vcl::TLanguageModule module(catalog.string(), "Vantor52");
    EXPECT_EQ(module.LoadString(65530), "Jetzt");
    EXPECT_EQ(module.LoadString(65521),
        "Gr\xFC"
        "n");
}

// The package's attach looks for its catalog beside itself, by its own file
// name: a broken one there is reported as it loads.
TEST(PackageCatalog, AttachReadsTheCatalogBesideThePackage)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / ("vantor_attach_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto package = dir / "Vantor52.so";
    std::filesystem::copy_file(VANTOR_PACKAGE_FILE, package);
    const auto catalog = dir / "Vantor52.de.qm";
    std::ofstream(catalog) << "broken";

    vcl::SetUILanguage("de");
    testing::internal::CaptureStderr();
    vcl::UnloadPackage(vcl::LoadPackage(package.string()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Vantor52: cannot read translation catalog " + catalog.string() + "; using English\n");

    std::filesystem::copy_file(std::filesystem::path(VANTOR_PACKAGE_FILE).replace_filename("Vantor52.de.qm"), catalog,
        std::filesystem::copy_options::overwrite_existing);
    testing::internal::CaptureStderr();
    vcl::UnloadPackage(vcl::LoadPackage(package.string()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    vcl::SetUILanguage("");
    std::filesystem::remove_all(dir);
}

TEST(PackagePresence, FindsTheHostsOwnLibrariesOnly)
{
    EXPECT_TRUE(vcl::PackageLoaded("vcl50"));
    for (const char* name : { "nosuchpkg", "", "../vcl50" })
        EXPECT_FALSE(vcl::PackageLoaded(name)) << name;
}

TEST(PackagePresence, ModuleFileNameOfAnAddress)
{
    static const int local = 0;
    const std::string program = vcl::GetModuleFileName(&local);
    EXPECT_EQ(std::filesystem::path(program).filename(), "package_loading_tests");
}

}
