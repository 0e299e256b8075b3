/*
 * Loads one package library, runs the registration of its units inside a group and undoes both in
 * the opposite order. The constructor and the destructor share Release, so a registration that
 * fails halfway is unwound like a normal end.
 */
#include "inspector/core/PackageHost.h"

#include "host/DsgnIntf.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace inspector {

TPackageHost::TPackageHost(const std::string& fileName)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) {
        const bool exists = std::filesystem::exists(fileName, error);
        throw vcl::EPackageError("Cannot load package " + fileName + (exists ? ": not a file" : ": no such file"));
    }
    FPackage = vcl::LoadPackage(fileName);
    try {
        FRegistrations = std::make_unique<dsgn::TRegistrationGroup>();
        for (const TPackageUnit& unit : FPackage->Units()) {
            if (unit.Register)
                unit.Register();
        }
        FRegistrations->Close();
    } catch (...) {
        // The destructor does not run for a constructor that throws, and the members alone would
        // drop the package without calling UnloadPackage.
        Release();
        throw;
    }
}

TPackageHost::~TPackageHost()
{
    Release();
}

void TPackageHost::Release() noexcept
{
    if (!FPackage)
        return;
    try {
        FRegistrations.reset();
        vcl::UnloadPackage(std::move(FPackage));
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "vantor-inspector: unloading the package: %s: %s\n", e.ClassName(), e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantor-inspector: unloading the package: %s\n", e.what());
    }
    FPackage.reset();
}

std::string DefaultPackageFileName()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current directory stands in for the program's.
    const std::filesystem::path directory = error ? std::filesystem::path(".") : program.parent_path();
    // Beside the program in the build tree; in the package folder of an
    // installed one.
    const std::filesystem::path beside = directory / vcl::PackageFileName("Vantor52");
    if (std::filesystem::exists(beside, error))
        return beside.string();
    // Returned without a check that it exists; TPackageHost reports a missing file when it is
    // loaded.
    return (directory / VANTOR_PACKAGES_FROM_PROGRAM / vcl::PackageFileName("Vantor52")).lexically_normal().string();
}

}
