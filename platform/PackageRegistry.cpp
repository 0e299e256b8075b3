// The packages present in the process: the libraries packages require and
// the packages loaded, each with its version, and what a version is.

#include "platform/PackageRegistry.h"

#include "platform/LoadedObjects.h"
#include "platform/Version.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vcl {

namespace {

struct TEntry {
    std::string Name;
    std::string Version;
    // The loaded package's library, null for a library that announced itself.
    void* Handle = nullptr;
};

// The list is built on first use, so it is ready even for a caller running during static
// initialisation. Callers hold EntriesLock.
std::vector<TEntry>& Entries()
{
    // The class library itself is always present.
    static std::vector<TEntry> entries { { "vcl50", VCL_VERSION, nullptr } };
    return entries;
}

std::mutex& EntriesLock()
{
    static std::mutex lock;
    return lock;
}

// The pointer is good only while EntriesLock is held, as a later insertion or removal may move the
// entries.
const TEntry* Find(const std::string& name)
{
    const auto& entries = Entries();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const TEntry& e) { return e.Name == name; });
    return found != entries.end() ? &*found : nullptr;
}

void Remove(const auto& matches)
{
    auto& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(), matches), entries.end());
}

// The number at the front of `text` from `pos`, moving past it and the dot
// after it; 0 once the text is used up.
unsigned long long NextNumber(const std::string& text, size_t& pos)
{
    unsigned long long value = 0;
    while (pos < text.size() && text[pos] != '.') {
        const unsigned digit = static_cast<unsigned>(text[pos] - '0');
        // Characters other than digits are skipped, and digits are dropped once value reaches
        // 1000000000000, so it cannot overflow. "1b2" reads as 12.
        value = digit < 10 && value < 1000000000000ULL ? value * 10 + digit : value;
        ++pos;
    }
    if (pos < text.size())
        ++pos;
    return value;
}

}

bool PackageLoaded(const std::string& name)
{
    return LoadedPackageVersion(name).has_value();
}

std::optional<std::string> LoadedPackageVersion(const std::string& name)
{
    const std::lock_guard lock(EntriesLock());
    const TEntry* entry = Find(name);
    if (entry == nullptr)
        return std::nullopt;
    // The text is copied into the result before the lock is released.
    return entry->Version;
}

void RegisterLibraryPackage(const std::string& name, const std::string& version)
{
    const std::lock_guard lock(EntriesLock());
    if (Find(name) == nullptr)
        Entries().push_back({ name, version, nullptr });
}

void UnregisterLibraryPackage(const std::string& name)
{
    const std::lock_guard lock(EntriesLock());
    // The Handle test spares a loaded package of the same name.
    Remove([&](const TEntry& e) { return e.Name == name && e.Handle == nullptr; });
}

// Adds without looking for a duplicate; TPackage::Start has CheckInfo refuse a name already
// present before it gets here.
void RegisterLoadedPackage(const std::string& name, const std::string& version, void* handle)
{
    const std::lock_guard lock(EntriesLock());
    Entries().push_back({ name, version, handle });
}

void UnregisterLoadedPackage(void* handle)
{
    const std::lock_guard lock(EntriesLock());
    Remove([&](const TEntry& e) { return e.Handle == handle; });
}

// Compares link maps: the one of the object holding the address against the one behind each loaded
// package's handle. An address in the program or in a library that announced itself gives an empty
// name.
std::string PackageOfAddress(const void* address)
{
    const void* object = LoadedObjectOf(address);
    if (object == nullptr)
        return {};
    const std::lock_guard lock(EntriesLock());
    for (const TEntry& entry : Entries()) {
        link_map* map = nullptr;
        if (entry.Handle != nullptr && dlinfo(entry.Handle, RTLD_DI_LINKMAP, &map) == 0 && map == object)
            return entry.Name;
    }
    return {};
}

bool ValidPackageVersion(const std::string& version)
{
    // True just after a digit, so each dot needs a digit before it and the text must end in one:
    // "1.10" passes, while "", ".1", "1..2" and "1." fail.
    bool digitBefore = false;
    for (const char c : version) {
        if (c == '.' && digitBefore)
            digitBefore = false;
        else if (c >= '0' && c <= '9')
            digitBefore = true;
        else
            return false;
    }
    return digitBefore;
}

int ComparePackageVersions(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    // A version that runs out supplies zeros, so "1" equals "1.0". Parts compare as numbers: for
    // "1.10" and "1.9" the first parts tie, then 10 against 9 gives 1.
    while (i < a.size() || j < b.size()) {
        const unsigned long long x = NextNumber(a, i);
        const unsigned long long y = NextNumber(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}
