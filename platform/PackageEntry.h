#pragma once

// What a package library needs to be loadable: its three entry points,
// written by VCL_PACKAGE from its information, and the routines that start
// and stop its units.
//
//     constexpr TPackageUnit Units[] { { "HelloUnit", nullptr, nullptr, &HelloUnit::Register } };
//     constexpr TPackageRequirement Requires[] { { "dsnide50", VCL_VERSION }, { "vcl50", VCL_VERSION } };
//     constexpr TPackageInfo Info { VCL_PACKAGE_INFO_FORMAT, "Hello", "1.0", "Hello editors",
//         Requires, 2, Units, 1 };
//     VCL_PACKAGE(Info)

#include "platform/Packages.h"
#include "platform/Version.h"

#include <cstdint>
#include <span>

namespace vcl {

// Starts the units in `order`. When one raises, the ones already started
// are stopped again in reverse order, `error` receives the exception's class
// name and message, and the result is nonzero; nothing is thrown.
int32_t StartPackageUnits(
    std::span<const TPackageUnit* const> order, TPackageError* error, const char* packageName) noexcept;

// Stops the units in the reverse of `order`. A unit's clean-up that raises
// is reported on the standard error under `packageName` and the others
// still run.
void StopPackageUnits(std::span<const TPackageUnit* const> order, const char* packageName) noexcept;

// The same in the order the package information lists its units.
int32_t StartPackageUnits(const TPackageInfo& info, TPackageError* error) noexcept;
void StopPackageUnits(const TPackageInfo& info) noexcept;

}

// The package's entry points over its information `info`: Initialize starts
// the units in the order the information lists them, Finalize stops them
// in reverse.
#define VCL_PACKAGE(info)                                                                                              \
    extern "C" int32_t Initialize(TPackageError* error)                                                                \
    {                                                                                                                  \
        return ::vcl::StartPackageUnits(info, error);                                                                  \
    }                                                                                                                  \
    extern "C" void Finalize(void)                                                                                     \
    {                                                                                                                  \
        ::vcl::StopPackageUnits(info);                                                                                 \
    }                                                                                                                  \
    extern "C" const TPackageInfo* GetPackageInfoTable(void)                                                           \
    {                                                                                                                  \
        return &(info);                                                                                                \
    }
