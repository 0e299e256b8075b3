#pragma once

// Package libraries: the C interface a package exports, and the host's side
// that loads one, checks it, starts it and stops it.
//
// A package exports three C functions, found by name (PackageEntry.h writes
// them for a package):
//   int32_t Initialize(TPackageError* error)  starts the units in unit order;
//                                              returns 0, or nonzero with
//                                              `error` filled when a unit's
//                                              initialisation raised
//   void Finalize(void)                        stops them in reverse order
//   const TPackageInfo* GetPackageInfoTable(void)
// No C++ exception leaves these functions: a failure travels as the status
// and the error's class name and message, which the host raises again.

#include "Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern "C" {

typedef void (*TUnitProc)(void);

// One unit of a package: its name, its start and stop routines and its
// registration procedure; a routine the unit lacks is null.
struct TPackageUnit {
    const char* Name;
    TUnitProc Initialization;
    TUnitProc Finalization;
    TUnitProc Register;
};

// A package that must be present before this one loads, at `Version` or
// later (null or empty: any version).
struct TPackageRequirement {
    const char* Name;
    const char* Version;
};

// The layout of TPackageInfo this host reads; the information's first field
// says which layout a package was built with.
#define VCL_PACKAGE_INFO_FORMAT 2

// A package's information. `Name` is unique in a process; `Version` is
// numbers separated by dots ("1.2.0").
struct TPackageInfo {
    int32_t Format;
    const char* Name;
    const char* Version;
    const char* Description;
    const TPackageRequirement* Requires;
    int32_t RequiresCount;
    const TPackageUnit* Units;
    int32_t UnitCount;
};

// Room for the exception that stopped a package's initialisation; longer
// texts are cut, always ending in a zero byte.
struct TPackageError {
    char ClassName[64];
    char Message[1024];
};

typedef int32_t (*TPackageInitializeProc)(TPackageError* error);
typedef void (*TPackageFinalizeProc)(void);
typedef const TPackageInfo* (*TGetPackageInfoTableProc)(void);
}

namespace vcl {

VCL_DECLARE_EXCEPTION(EPackageError, Exception, "Package error")
// A package requires one that is not loaded: it may load once that one has.
VCL_DECLARE_EXCEPTION(EPackageRequirementError, EPackageError, "Package error")

// The exception a package's initialisation raised, raised again in the host
// under the package's class name.
class EPackageInitError : public EPackageError {
public:
    EPackageInitError(std::string className, std::string message);
    const char* ClassName() const noexcept override { return FClassName.c_str(); }

private:
    std::string FClassName;
};

// A loaded and started package. Destroying it stops and unloads it.
class TPackage {
public:
    ~TPackage();
    TPackage(const TPackage&) = delete;
    TPackage& operator=(const TPackage&) = delete;

    const std::string& FileName() const { return FFileName; }
    std::string Name() const;
    std::string Version() const;
    std::string Description() const;
    // The packages this one requires, each with its least version.
    std::vector<std::pair<std::string, std::string>> Requires() const;
    // The units in the order the package lists them.
    std::vector<TPackageUnit> Units() const;

private:
    friend std::unique_ptr<TPackage> LoadPackage(const std::string& fileName);
    friend void UnloadPackage(std::unique_ptr<TPackage> package);
    TPackage(std::string fileName, void* handle);

    void Start();
    void CheckInfo() const;
    void Unload();

    std::string FFileName;
    void* FHandle = nullptr;
    TPackageFinalizeProc FFinalize = nullptr;
    const TPackageInfo* FInfo = nullptr;
    bool FStarted = false;
};

// Loads the package library `fileName`, checks that it is a package whose
// required packages are all present in the process, and calls its
// Initialize. Raises EPackageError naming the problem, or the exception the
// package's initialisation raised; the library is unloaded again then.
// The host calls the units' Register procedures itself afterwards.
std::unique_ptr<TPackage> LoadPackage(const std::string& fileName);

// Calls Finalize and unloads the library.
void UnloadPackage(std::unique_ptr<TPackage> package);

// Whether a package named `name` is in the process: a loaded package, or
// one of the libraries a package may require (vcl50, dsnide50).
bool PackageLoaded(const std::string& name);

// The version of the package `name` in the process; none when it is absent.
std::optional<std::string> LoadedPackageVersion(const std::string& name);

// A library that packages may require announces itself while it is loaded,
// from a static object's construction and destruction.
void RegisterLibraryPackage(const std::string& name, const std::string& version);
void UnregisterLibraryPackage(const std::string& name);

// The name of the loaded package whose library holds `address`; empty when
// no package holds it (the program, the libraries).
std::string PackageOfAddress(const void* address);

// Whether `version` is numbers separated by single dots.
bool ValidPackageVersion(const std::string& version);

// Compares two versions number by number, a missing number counting as 0:
// negative when `a` is older than `b`, 0 when equal, positive when newer.
int ComparePackageVersions(const std::string& a, const std::string& b);

// The file name a package library has on this platform ("Vantor52" gives
// "Vantor52.so").
std::string PackageFileName(const std::string& name);

// The file of the library or program that holds `address`.
std::string GetModuleFileName(const void* address);

}
