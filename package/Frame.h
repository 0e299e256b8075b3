#pragma once

// The package frame: the package's information, the order in which its
// units start and stop, and the package's attach and detach.

#include "platform/Packages.h"

#include <cstdint>
#include <span>
#include <string>

namespace Vantor52 {

// The package information the host reads: required packages, description
// and the contained units in the package's listing order.
const TPackageInfo& PackageInfo();

// The editor units in the order they start.
std::span<const TPackageUnit* const> UnitOrder();

// Starts the units in `order`. When one raises, the ones already started
// are stopped again in reverse order, `error` receives the exception's class
// name and message, and the result is nonzero; nothing is thrown.
int32_t RunInitialization(std::span<const TPackageUnit* const> order, TPackageError* error) noexcept;

// Stops the units in the reverse of `order`. A unit's clean-up that raises
// is reported on the standard error and the others still run.
void RunFinalization(std::span<const TPackageUnit* const> order) noexcept;

// Module attach: chooses the language module for the package file
// `moduleFileName` and reads messages from it; detach frees it again.
void Attach(const std::string& moduleFileName);
void Detach();

}
