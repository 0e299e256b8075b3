/*
 * Loads package libraries, starts them and takes them down again. LoadPackage checks the file's
 * headers, opens it with the system loader and hands the handle to a TPackage, whose Start finds
 * the entry points, checks the package information against the registry and only then initializes
 * the units. Each failure on the way is thrown as an exception, and the guards and the TPackage
 * destructor release what was opened. Unloading goes the other way: registry entry, Finalize, then
 * the library itself.
 */
#include "platform/Packages.h"

#include "platform/FileContent.h"
#include "platform/LibraryCheck.h"
#include "platform/LoadedObjects.h"
#include "platform/PackageRegistry.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace vcl {

namespace {

// dlerror clears the message it returns, so this must be called once, straight after the failing
// call.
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
    // An address whose owner cannot be established counts as not found. Without this test, a
    // library lacking Finalize could be given the one of a package it links to.
    if (address != nullptr
        && (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || LoadedObjectOf(address) != map))
        address = nullptr;
    if (address == nullptr)
        throw EPackageError(fileName + " is not a package: entry point " + name + " not found");
    return reinterpret_cast<Proc>(address);
}

// Closes a file descriptor on every path out.
struct TFileGuard {
    int Handle = -1;
    ~TFileGuard()
    {
        if (Handle >= 0)
            ::close(Handle);
    }
};

// Reads `size` bytes at `offset`; false when the file ends before them.
bool ReadAt(int handle, void* buffer, size_t size, uint64_t offset)
{
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        // pread may deliver less than asked, so the loop goes on from where it stopped; a signal
        // arriving first only means another try.
        const ssize_t got = ::pread(handle, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative count a read error; the caller sees both as
        // false, and the buffer may be partly filled.
        if (got <= 0)
            return false;
        out += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

// The checker's many small reads (hash chains a word at a time) come from
// blocks of the file read once each.
class TBlockReader {
public:
    TBlockReader(int handle, uint64_t fileSize)
        : FHandle(handle)
        , FFileSize(fileSize)
    {
    }

    bool Read(void* buffer, size_t size, uint64_t offset)
    {
        // Subtracting instead of adding offset and size avoids wraparound on huge values from a
        // damaged header. In a file of 100 bytes, 20 bytes at 90 are refused because only 10
        // remain.
        if (offset > FFileSize || size > FFileSize - offset)
            return false;
        // A whole table is read at once, as it is.
        if (size >= BlockSize)
            return ReadAt(FHandle, buffer, size, offset);
        auto* out = static_cast<uint8_t*>(buffer);
        while (size > 0) {
            // A read may straddle blocks: 8 bytes at 16380 take 4 from the block at 0, then 4 from
            // the block at 16384.
            const uint64_t start = offset - offset % BlockSize;
            const TBlock* block = Block(start);
            if (block == nullptr || offset - start >= block->Size)
                return false;
            const size_t part = std::min<size_t>(size, block->Size - (offset - start));
            std::memcpy(out, block->Bytes.get() + (offset - start), part);
            out += part;
            size -= part;
            offset += part;
        }
        return true;
    }

private:
    static constexpr uint64_t BlockSize = 16 * 1024;

    struct TBlock {
        std::unique_ptr<uint8_t[]> Bytes;
        size_t Size = 0;
    };

    // The pointer stays good as more blocks are added, because unordered_map does not move its
    // elements when it grows. A block that fails to read is not kept, so a later call tries again.
    const TBlock* Block(uint64_t start)
    {
        const auto found = FBlocks.find(start);
        if (found != FBlocks.end())
            return &found->second;
        TBlock block;
        // The last block is shorter: in a file of 20000 bytes the one at 16384 holds 3616. The
        // start must lie inside the file, which the range test in Read ensures.
        block.Size = static_cast<size_t>(std::min(BlockSize, FFileSize - start));
        block.Bytes = std::make_unique_for_overwrite<uint8_t[]>(block.Size);
        if (!ReadAt(FHandle, block.Bytes.get(), block.Size, start))
            return nullptr;
        return &FBlocks.emplace(start, std::move(block)).first->second;
    }

    int FHandle;
    uint64_t FFileSize;
    std::unordered_map<uint64_t, TBlock> FBlocks;
};

// The loader trusts a library's headers, so they are checked against the
// file first.
void CheckLibraryFile(const std::string& fileName, const std::string& path)
{
    // Throws on every call, so the code after each test can count on that test having passed.
    auto refuse = [&](const std::string& why) { throw EPackageError("Cannot load package " + fileName + ": " + why); };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, which the
    // file kind test below then refuses.
    TFileGuard file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    if (file.Handle < 0)
        refuse(std::error_code(errno, std::generic_category()).message());
    struct stat status { };
    // Asking through the descriptor makes the kind and size those of the very file the reader goes
    // on to read.
    if (::fstat(file.Handle, &status) != 0)
        refuse(std::error_code(errno, std::generic_category()).message());
    if (!S_ISREG(status.st_mode))
        refuse("it is " + NonRegularKind(status.st_mode) + ", not a file");
    const auto fileSize = static_cast<uint64_t>(status.st_size);
    TBlockReader reader(file.Handle, fileSize);
    const std::string fault = CheckLibraryHeaders(
        fileSize, [&](void* buffer, size_t size, uint64_t offset) { return reader.Read(buffer, size, offset); },
        OwnMachine());
    if (!fault.empty())
        refuse(fault);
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

// Also the clean-up after a failed Start: the library is closed, but Finalize is not called unless
// initialization had succeeded.
TPackage::~TPackage()
{
    Unload();
}

void TPackage::Start()
{
    // All three entry points are found before any of them is called, so a library lacking one is
    // refused with no unit started.
    const auto initialize = FindEntryPoint<TPackageInitializeProc>(FHandle, FFileName, "Initialize");
    FFinalize = FindEntryPoint<TPackageFinalizeProc>(FHandle, FFileName, "Finalize");
    const auto getInfo = FindEntryPoint<TGetPackageInfoTableProc>(FHandle, FFileName, "GetPackageInfoTable");

    FInfo = getInfo();
    CheckInfo();

    TPackageError error {};
    if (initialize(&error) != 0) {
        // The package fills these buffers, so a terminator is forced before they are read as
        // strings. The exception is given the text while the library is still open.
        error.ClassName[sizeof error.ClassName - 1] = '\0';
        error.Message[sizeof error.Message - 1] = '\0';
        throw EPackageInitError(error.ClassName, error.Message);
    }
    // Set before registering, so that if the registration throws, the destructor still finalizes
    // the units that have started.
    FStarted = true;
    RegisterLoadedPackage(Name(), Version(), FHandle);
}

// The information must be of this host's layout, name the package and its
// version, and every package it requires must be present at its version.
void TPackage::CheckInfo() const
{
    // Throws on every call; later tests rely on this when they follow pointers that earlier ones
    // found not null.
    auto invalid = [&](const std::string& why) {
        throw EPackageError(FFileName + " is not a package: its package information is invalid" + why);
    };
    if (FInfo == nullptr)
        invalid("");
    // Tested before the other fields, whose layout is only known once the format matches.
    if (FInfo->Format != VCL_PACKAGE_INFO_FORMAT)
        invalid(" (it was built for another version of the class library)");
    if (FInfo->RequiresCount < 0 || FInfo->UnitCount < 0 || (FInfo->RequiresCount > 0 && FInfo->Requires == nullptr)
        || (FInfo->UnitCount > 0 && FInfo->Units == nullptr))
        invalid("");
    if (FInfo->Name == nullptr || *FInfo->Name == '\0' || std::strchr(FInfo->Name, '/') != nullptr)
        invalid(" (it has no name)");
    if (FInfo->Version == nullptr || !ValidPackageVersion(FInfo->Version))
        invalid(" (its version is not numbers separated by dots)");

    // Name and Version build strings straight from the information's pointers, so this must come
    // after the null tests above.
    const std::string title = "Cannot load package " + FFileName + ": " + Name() + " " + Version();
    if (const auto present = LoadedPackageVersion(Name()))
        throw EPackageError(title + " is already loaded, in version " + *present);
    // An empty version accepts whichever is present. Otherwise the present one must not be lower:
    // with 1.9 required, 1.10 will do and 1.8 is refused.
    for (const auto& [required, least] : Requires()) {
        const std::string wanted = "package " + required + (least.empty() ? "" : " " + least + " or later");
        const auto present = LoadedPackageVersion(required);
        // An absent package has its own exception type, so a caller can tell it from one present
        // in too old a version.
        if (!present)
            throw EPackageRequirementError(title + " requires " + wanted + ", which is not present");
        if (!least.empty() && ComparePackageVersions(*present, least) < 0)
            throw EPackageError(title + " requires " + wanted + ", but " + required + " " + *present + " is present");
    }
}

// May be called again without effect, as the flag and the handle are reset; UnloadPackage relies
// on this, since the destructor calls it once more.
void TPackage::Unload()
{
    if (FStarted) {
        // Leaves the registry first, so that the package is no longer found as present while its
        // units are being finalized.
        UnregisterLoadedPackage(FHandle);
        if (FFinalize != nullptr)
            FFinalize();
    }
    FStarted = false;
    // Comes after FFinalize, whose code lies in this library. Once it is closed, FInfo must not be
    // followed, so the accessors below are for use before unloading.
    if (FHandle != nullptr)
        dlclose(FHandle);
    FHandle = nullptr;
}

std::string TPackage::Name() const
{
    return FInfo->Name;
}

std::string TPackage::Version() const
{
    return FInfo->Version;
}

std::string TPackage::Description() const
{
    return FInfo->Description != nullptr ? FInfo->Description : "";
}

std::vector<std::pair<std::string, std::string>> TPackage::Requires() const
{
    std::vector<std::pair<std::string, std::string>> names;
    for (int32_t i = 0; i < FInfo->RequiresCount; ++i) {
        const TPackageRequirement& r = FInfo->Requires[i];
        names.emplace_back(r.Name != nullptr ? r.Name : "", r.Version != nullptr ? r.Version : "");
    }
    return names;
}

std::vector<TPackageUnit> TPackage::Units() const
{
    // The records are copied, but the pointers in them still lead to the package's own data and
    // functions.
    return { FInfo->Units, FInfo->Units + FInfo->UnitCount };
}

std::unique_ptr<TPackage> LoadPackage(const std::string& fileName)
{
    // A name without a slash would be searched for on the library path;
    // the package loaded is exactly the file named.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    if (error)
        throw EPackageError("Cannot load package " + fileName + ": " + error.message());
    // Tidies the text only, without consulting the disk: "/opt/a/../Hello.so" becomes
    // "/opt/Hello.so". The check and dlopen are given this same path.
    const std::string path = absolute.lexically_normal().string();
    CheckLibraryFile(fileName, path);
    // Resolving every symbol now makes a library with unmet references fail
    // here, with the loader's explanation, instead of at some later call.
    THandleGuard guard { dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) };
    if (guard.Handle == nullptr)
        throw EPackageError("Cannot load package " + fileName + ": " + LastDlError());
    std::unique_ptr<TPackage> package(new TPackage(fileName, guard.Handle));
    // The package owns the handle from here. Cleared before Start, because a throw from there
    // destroys the package, and a guard still holding the handle would close it a second time.
    guard.Handle = nullptr;
    package->Start();
    return package;
}

void UnloadPackage(std::unique_ptr<TPackage> package)
{
    // Unloads at once; the object itself goes when the parameter does. A null pointer is ignored.
    if (package)
        package->Unload();
}

std::string PackageFileName(const std::string& name)
{
    return name + ".so";
}

std::string GetModuleFileName(const void* address)
{
    // A library's link map names its file; the program's names none, and
    // dladdr tells it instead (searching the program's symbols).
    if (const auto* map = static_cast<const link_map*>(LoadedObjectOf(address));
        map != nullptr && map->l_name != nullptr && *map->l_name != '\0')
        return map->l_name;
    // Reached for the program itself and for an address in no loaded object; for the latter dladdr
    // fails and the result is empty.
    Dl_info info {};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

}
