// Feeds arbitrary bytes, most of them damaged shared libraries, to the
// check a package file passes before the system loader sees it. The check
// must return, with a reason or without, never read outside the file and
// give the same answer every time; an accepted file cut to its file header
// must be refused. Nothing is ever loaded.
//
// The first corpus directory gets a seed copied into it unless it has one
// (files "made-N"): a small library of the build's own.

#include "platform/LibraryCheck.h"
#include "platform/LoadedObjects.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "package_fuzz: %s\n", what);
    std::abort();
}

// Reads of the bytes in memory, as the package loader's reads of the file
// are: false past the end.
std::string Check(const uint8_t* data, size_t size)
{
    return vcl::CheckLibraryHeaders(
        size,
        [&](void* buffer, size_t count, uint64_t offset) {
            if (offset > size || count > size - offset)
                return false;
            std::memcpy(buffer, data + offset, count);
            return true;
        },
        vcl::OwnMachine());
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        if (arg.empty() || arg[0] == '-')
            continue;
        std::error_code error;
        if (std::filesystem::is_directory(arg, error) && !std::filesystem::exists(arg + "/made-0", error))
            std::filesystem::copy_file(VANTOR_SEED_LIBRARY, arg + "/made-0", error);
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string first = Check(data, size);
    if (Check(data, size) != first)
        Fail("the check gave two answers for the same bytes");
    // The headers of an accepted file lie inside it: cut anywhere inside
    // its program headers, it is refused.
    if (first.empty() && size > 64) {
        const std::string cut = Check(data, 64);
        if (cut.empty())
            Fail("a library cut to its file header was accepted");
    }
    return 0;
}
