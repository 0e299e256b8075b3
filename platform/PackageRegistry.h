#pragma once

// The host's own bookkeeping of loaded packages, which LoadPackage and the
// package's unloading keep.

#include "platform/Packages.h"

namespace vcl {

// A package has started under `name` from the library `handle`.
void RegisterLoadedPackage(const std::string& name, const std::string& version, void* handle);
// The package of library `handle` is stopping.
void UnregisterLoadedPackage(void* handle);

}
