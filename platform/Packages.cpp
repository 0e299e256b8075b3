#include "platform/Packages.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace vcl {

namespace {

std::string LastDlError()
{
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

template<typename Proc>
Proc FindEntryPoint(void* handle, const std::string& fileName, const char* name)
{
    dlerror();
    void* address = dlsym(handle, name);
    // dlsym also searches the libraries this one needs; only the library's
    // own functions count as its entry points.
    link_map* map = nullptr;
    Dl_info info {};
    if (address != nullptr
        && (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || dladdr(address, &info) == 0
            || info.dli_fname == nullptr || std::strcmp(info.dli_fname, map->l_name) != 0))
        address = nullptr;
    if (address == nullptr)
        throw EPackageError(fileName + " is not a package: entry point " + name + " not found");
    return reinterpret_cast<Proc>(address);
}

// Closes the library unless ownership passes on.
struct THandleGuard {
    void* Handle = nullptr;
    ~THandleGuard()
    {
        if (Handle != nullptr)
            dlclose(Handle);
    }
};

}

EPackageInitError::EPackageInitError(std::string className, std::string message)
    : EPackageError(std::move(message))
    , FClassName(std::move(className))
{
}

TPackage::TPackage(std::string fileName, void* handle)
    : FFileName(std::move(fileName))
    , FHandle(handle)
{
}

TPackage::~TPackage()
{
    Unload();
}

void TPackage::Start()
{
    const auto initialize = FindEntryPoint<TPackageInitializeProc>(FHandle, FFileName, "Initialize");
    FFinalize = FindEntryPoint<TPackageFinalizeProc>(FHandle, FFileName, "Finalize");
    const auto getInfo = FindEntryPoint<TGetPackageInfoTableProc>(FHandle, FFileName, "GetPackageInfoTable");

    FInfo = getInfo();
    if (FInfo == nullptr || FInfo->RequiresCount < 0 || FInfo->UnitCount < 0
        || (FInfo->RequiresCount > 0 && FInfo->Requires == nullptr)
        || (FInfo->UnitCount > 0 && FInfo->Units == nullptr))
        throw EPackageError(FFileName + " is not a package: its package information is invalid");
    for (const std::string& required : Requires())
        if (!PackageLoaded(required))
            throw EPackageError(
                "Cannot load package " + FFileName + ": it requires package " + required + ", which is not present");

    TPackageError error {};
    if (initialize(&error) != 0) {
        error.ClassName[sizeof error.ClassName - 1] = '\0';
        error.Message[sizeof error.Message - 1] = '\0';
        throw EPackageInitError(error.ClassName, error.Message);
    }
    FStarted = true;
}

void TPackage::Unload()
{
    if (FStarted && FFinalize != nullptr)
        FFinalize();
    FStarted = false;
    if (FHandle != nullptr)
        dlclose(FHandle);
    FHandle = nullptr;
}

std::string TPackage::Description() const
{
    return FInfo->Description != nullptr ? FInfo->Description : "";
}

std::vector<std::string> TPackage::Requires() const
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < FInfo->RequiresCount; ++i)
        names.emplace_back(FInfo->Requires[i] != nullptr ? FInfo->Requires[i] : "");
    return names;
}

std::vector<TPackageUnit> TPackage::Units() const
{
    return { FInfo->Units, FInfo->Units + FInfo->UnitCount };
}

std::unique_ptr<TPackage> LoadPackage(const std::string& fileName)
{
    // Resolving every symbol now makes a library with unmet references fail
    // here, with the loader's explanation, instead of at some later call.
    THandleGuard guard { dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL) };
    if (guard.Handle == nullptr)
        throw EPackageError("Cannot load package " + fileName + ": " + LastDlError());
    std::unique_ptr<TPackage> package(new TPackage(fileName, guard.Handle));
    guard.Handle = nullptr;
    package->Start();
    return package;
}

void UnloadPackage(std::unique_ptr<TPackage> package)
{
    if (package)
        package->Unload();
}

bool PackageLoaded(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    for (const std::string& file : { "lib" + name + ".so", name + ".so" }) {
        void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle != nullptr) {
            dlclose(handle);
            return true;
        }
    }
    return false;
}

std::string PackageFileName(const std::string& name)
{
    return name + ".so";
}

std::string GetModuleFileName(const void* address)
{
    Dl_info info {};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

}
