#pragma once

// The inspector's side of a package's life: load and start it, let its
// units register their editors in a registration group of their own, and
// at the end free that group, stop the package and unload it.

#include "platform/Packages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dsgn {
class TRegistrationGroup;
}

namespace inspector {

class TPackageHost {
public:
    // Loads the package and calls every unit's Register. EPackageError
    // naming the problem when the file is missing or is refused; the
    // exception a unit raised otherwise. Nothing stays loaded then.
    explicit TPackageHost(const std::string& fileName);
    // Frees the package's editor registrations, then stops and unloads it.
    // Every editor the package made must be gone by then.
    ~TPackageHost();
    TPackageHost(const TPackageHost&) = delete;
    TPackageHost& operator=(const TPackageHost&) = delete;

    const vcl::TPackage& Package() const { return *FPackage; }

private:
    void Release() noexcept;

    std::unique_ptr<vcl::TPackage> FPackage;
    // The package's editor registrations, freed before it is unloaded.
    std::unique_ptr<dsgn::TRegistrationGroup> FRegistrations;
};

// The inspector's own package: the one built beside the program, else the
// one in the package folder of the installed program.
std::string DefaultPackageFileName();

}
