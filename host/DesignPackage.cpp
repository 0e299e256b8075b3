// The editor framework announces itself to the package loader while it is
// in the process, so packages may require it by name and version.

#include "platform/Packages.h"
#include "platform/Version.h"

namespace dsgn {

namespace {

class TDesignPackage {
public:
    TDesignPackage() { vcl::RegisterLibraryPackage("dsnide50", VCL_VERSION); }
    ~TDesignPackage() { vcl::UnregisterLibraryPackage("dsnide50"); }
    TDesignPackage(const TDesignPackage&) = delete;
    TDesignPackage& operator=(const TDesignPackage&) = delete;
};

const TDesignPackage DesignPackage;

}

}
