// A small package for the loader's tests. TEST_PACKAGE_KIND picks it:
// 0 a sound package, 1 one requiring a package nobody has, 2 one whose
// initialisation fails, 3 one lacking Finalize, 4 the sound package as
// rebuilt with another description, 5 one requiring a class library newer
// than this one, 6 one requiring the sound package.

#include "TestTrace.h"

#include "platform/Packages.h"

#include <array>
#include <cstring>

namespace {

void Register()
{
    TestTrace().push_back("Register");
}

constexpr const char* Names[] = { "Test_good", "Test_needs_missing", "Test_failing_init", "Test_no_finalize",
    "Test_good", "Test_too_new", "Test_needs_good" };

constexpr std::array<TPackageRequirement, 2> Requires { {
    { "vcl50", TEST_PACKAGE_KIND == 5 ? "999.1" : "1" },
    { TEST_PACKAGE_KIND == 1 ? "nosuchpkg" : TEST_PACKAGE_KIND == 6 ? "Test_good" : "vcl50",
        TEST_PACKAGE_KIND == 6 ? "1.0" : nullptr },
} };
constexpr std::array<TPackageUnit, 1> Units { { { "TestUnit", nullptr, nullptr, &Register } } };
constexpr TPackageInfo Info { VCL_PACKAGE_INFO_FORMAT, Names[TEST_PACKAGE_KIND], "1.0",
    TEST_PACKAGE_KIND == 4 ? "Test package, rebuilt" : "Test package", Requires.data(), 2, Units.data(), 1 };

}

extern "C" {

int32_t Initialize(TPackageError* error)
{
    TestTrace().push_back("Initialize");
    if (TEST_PACKAGE_KIND == 2) {
        std::strcpy(error->ClassName, "ERangeError");
        std::strcpy(error->Message, "Range check error");
        return 1;
    }
    return 0;
}

#if TEST_PACKAGE_KIND != 3
void Finalize(void)
{
    TestTrace().push_back("Finalize");
}
#endif

const TPackageInfo* GetPackageInfoTable(void)
{
    return &Info;
}
}
