/*
 * Finds the window library on disk, loads it once and hands out its table of entries.
 * WindowLibrary asks WindowLibraryFile for the path, resolves the one entry, checks the table it
 * returns and caches it under a lock.
 */
#include "inspector/core/WindowLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace inspector {

namespace {

const TWindowLibrary* GLibrary = nullptr;

std::string Reason()
{
    // dlerror clears its message as it returns it, so it is called once and the result kept.
    const char* reason = dlerror();
    return reason ? reason : "unknown reason";
}

}

std::string WindowLibraryFile()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the search starts from the current directory.
    const fs::path folder = error ? fs::path(".") : program.parent_path();
    // Beside the program in the build tree; in the library folder of an
    // installed one.
    const fs::path beside = folder / VANTOR_WINDOW_LIBRARY;
    if (fs::exists(beside, error))
        return beside.string();
    return (folder / VANTOR_LIBDIR_FROM_PROGRAM / VANTOR_WINDOW_LIBRARY).lexically_normal().string();
}

const TWindowLibrary& WindowLibrary()
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    if (GLibrary)
        return *GLibrary;
    const std::string file = WindowLibraryFile();
    // Never closed: the window's objects and Qt's hold on them outlive any
    // one caller.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        throw EWindowLibraryError("The window library " + file + " cannot be loaded: " + Reason());
    using TEntry = const TWindowLibrary* ();
    auto* entry = reinterpret_cast<TEntry*>(dlsym(handle, WindowLibraryEntry));
    if (!entry)
        throw EWindowLibraryError("The window library " + file + " has no entry " + WindowLibraryEntry);
    const TWindowLibrary* library = entry();
    if (!library || library->Size != sizeof(TWindowLibrary))
        throw EWindowLibraryError("The window library " + file + " is of another build of the inspector");
    // Cached only after the checks pass, so a failed load is tried afresh on the next call.
    GLibrary = library;
    return *GLibrary;
}

}
