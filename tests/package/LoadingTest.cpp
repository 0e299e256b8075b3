#include "TestTrace.h"

#include "platform/Packages.h"
#include "platform/Resources.h"
#include "platform/Version.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The inspector has the editor framework loaded before any package, and so
// has this test, which also loads copies of the package from elsewhere:
// those find the framework by its name, loaded.
void* const DesignFramework = dlopen(VANTOR_DESIGN_LIBRARY, RTLD_NOW);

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
    EXPECT_EQ(package->Name(), "Vantor52");
    using TRequired = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(package->Requires(), (TRequired { { "dsnide50", VCL_VERSION }, { "vcl50", VCL_VERSION } }));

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
        // The entry points of a library it needs are not its own.
        { VANTOR_TEST_BORROWER,
            { std::string(VANTOR_TEST_BORROWER) + " is not a package: entry point Initialize not found" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName);
        ExpectRefused(c.FileName, c.Parts);
    }
    EXPECT_TRUE(TestTrace().empty()) << "a refused package was started";
}

// A scratch folder of the test's own, removed again.
class TScratchDir {
public:
    explicit TScratchDir(const std::string& name)
        : FPath(std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(FPath);
        std::filesystem::create_directories(FPath);
    }
    ~TScratchDir() { std::filesystem::remove_all(FPath); }
    std::filesystem::path operator/(const std::string& name) const { return FPath / name; }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The loader maps a library's segments from the file as its headers say; a
// truncated or damaged library is refused before the loader sees it.
TEST_F(PackageLoading, RefusesATruncatedOrDamagedLibrary)
{
    const TScratchDir dir("vantor_truncated");
    const std::string whole = ReadBytes(VANTOR_PACKAGE_FILE);
    ASSERT_GT(whole.size(), 300000u);
    // The same library without section headers: only its segments tell.
    std::string unsectioned = whole;
    std::fill_n(unsectioned.begin() + offsetof(ElfW(Ehdr), e_shoff), sizeof(ElfW(Off)), '\0');
    std::string otherMachine = whole;
    otherMachine[offsetof(ElfW(Ehdr), e_machine)] ^= 0x7f;

    struct Case {
        std::string Bytes;
        std::string Why;
    };
    const Case cases[] = {
        { whole.substr(0, 20), "not a shared library" },
        { whole.substr(0, 4096), "truncated" },
        { whole.substr(0, 65536), "truncated" },
        { whole.substr(0, 204800), "truncated" },
        { whole.substr(0, whole.size() / 2), "truncated" },
        { whole.substr(0, whole.size() - 1), "truncated" },
        { unsectioned.substr(0, 65536), "segments claim more" },
        { otherMachine, "another machine" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Bytes.size()) + " bytes");
        const std::string file = (dir / "Broken.so").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Bytes;
        ExpectRefused(file, { "Cannot load package " + file + ": ", c.Why });
    }
    // The unsectioned library is sound as long as its segments are whole.
    const std::string file = (dir / "Unsectioned.so").string();
    std::ofstream(file, std::ios::binary) << unsectioned;
    vcl::UnloadPackage(vcl::LoadPackage(file));
}

// A name without a slash is the file in the current folder, never one the
// loader finds on its search path (the program's own folder is on it).
TEST_F(PackageLoading, LoadsExactlyTheFileNamed)
{
    const TScratchDir dir("vantor_named");
    const auto oldDir = std::filesystem::current_path();
    for (const char* name : { "Vantor52.so", "mypkg.so" }) {
        SCOPED_TRACE(name);
        TestTrace().clear();
        std::filesystem::copy_file(VANTOR_TEST_GOOD, dir / name);
        std::filesystem::current_path(dir.Path());
        std::unique_ptr<vcl::TPackage> package;
        EXPECT_NO_THROW(package = vcl::LoadPackage(name));
        std::filesystem::current_path(oldDir);
        ASSERT_TRUE(package);
        EXPECT_EQ(package->Description(), "Test package");
        EXPECT_EQ(TestTrace(), (std::vector<std::string> { "Initialize" }));
        vcl::UnloadPackage(std::move(package));
    }
}

TEST_F(PackageLoading, RefusesAPackageWhoseRequirementIsMissingOrOlder)
{
    ExpectRefused(VANTOR_TEST_NEEDS_MISSING,
        { VANTOR_TEST_NEEDS_MISSING, "Test_needs_missing 1.0 requires package nosuchpkg, which is not present" });
    ExpectRefused(VANTOR_TEST_TOO_NEW,
        { VANTOR_TEST_TOO_NEW,
            std::string("Test_too_new 1.0 requires package vcl50 999.1 or later, but vcl50 ") + VCL_VERSION
                + " is present" });
    EXPECT_TRUE(TestTrace().empty()) << "a refused package was started";
}

TEST_F(PackageLoading, RefusesASecondPackageOfTheSameName)
{
    const auto first = vcl::LoadPackage(VANTOR_TEST_GOOD);
    EXPECT_EQ(vcl::LoadedPackageVersion("Test_good"), "1.0");
    ExpectRefused(VANTOR_TEST_REBUILT, { VANTOR_TEST_REBUILT, "Test_good 1.0 is already loaded, in version 1.0" });
    EXPECT_EQ(TestTrace(), (std::vector<std::string> { "Initialize" }));
}

// Unloading takes the library out of the process, so the file loaded again
// is the one on disk now: a package rebuilt while the host runs.
TEST_F(PackageLoading, UnloadingRemovesTheLibrarySoARebuildIsLoadedAnew)
{
    for (const char* file : { VANTOR_TEST_GOOD, VANTOR_PACKAGE_FILE }) {
        SCOPED_TRACE(file);
        auto package = vcl::LoadPackage(file);
        const std::string name = package->Name();
        EXPECT_TRUE(vcl::PackageLoaded(name));
        vcl::UnloadPackage(std::move(package));
        EXPECT_FALSE(vcl::PackageLoaded(name));
        EXPECT_EQ(dlopen(file, RTLD_LAZY | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
    }

    const TScratchDir dir("vantor_rebuilt");
    const auto file = dir / "Test.so";
    std::filesystem::copy_file(VANTOR_TEST_GOOD, file);
    auto package = vcl::LoadPackage(file.string());
    EXPECT_EQ(package->Description(), "Test package");
    vcl::UnloadPackage(std::move(package));
    std::filesystem::copy_file(VANTOR_TEST_REBUILT, file, std::filesystem::copy_options::overwrite_existing);
    package = vcl::LoadPackage(file.string());
    EXPECT_EQ(package->Description(), "Test package, rebuilt");
}

TEST(PackageVersions, AreNumbersComparedOneByOne)
{
    struct Case {
        const char* A;
        const char* B;
        int Order;
    };
    const Case cases[] = {
        { "1.0", "1.0.0", 0 },
        { "1.2", "1.10", -1 },
        { "2", "1.99.99", 1 },
        { "1.0.1", "1.0", 1 },
        { "0010", "10", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
        EXPECT_EQ(vcl::ComparePackageVersions(c.A, c.B), c.Order);
        EXPECT_EQ(vcl::ComparePackageVersions(c.B, c.A), -c.Order);
    }
    for (const char* valid : { "1", "1.0", "10.20.30" })
        EXPECT_TRUE(vcl::ValidPackageVersion(valid)) << valid;
    for (const char* invalid : { "", "1.", ".1", "1..2", "1.0-beta", "v1" })
        EXPECT_FALSE(vcl::ValidPackageVersion(invalid)) << invalid;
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
    EXPECT_EQ(module.LoadString(65521), "Gr\xC3\xBCn");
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
    ASSERT_NE(DesignFramework, nullptr) << dlerror();
    EXPECT_TRUE(vcl::PackageLoaded("vcl50"));
    EXPECT_EQ(vcl::LoadedPackageVersion("dsnide50"), VCL_VERSION);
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
