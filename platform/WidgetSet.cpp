/*
 * Finds the widget set beside the library holding this code and loads it once. Loading runs its
 * static TWidgetSetRegistration objects, which fill the part slots before dlopen returns.
 */
#include "WidgetSet.h"

#include "platform/Version.h"

#include <dlfcn.h>

#include <mutex>

namespace vcl {

namespace {

bool GLoaded = false;

std::string OwnFolder()
{
    // Asks the loader which file holds LoadWidgetSet. With no folder found, the empty result
    // leaves dlopen a bare file name to search for.
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(&LoadWidgetSet), &info) == 0 || !info.dli_fname)
        return {};
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

}

std::string WidgetSetFile()
{
    static const std::string file = OwnFolder() + "libvcl50ui.so." + std::to_string(VCL_VERSION_MAJOR);
    return file;
}

bool WidgetSetLoaded()
{
    return GLoaded;
}

void LoadWidgetSet()
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    if (GLoaded)
        return;
    // Never closed: its parts live as long as the class library.
    if (!dlopen(WidgetSetFile().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        const char* reason = dlerror();
        throw EWidgetSetError("The widget set " + WidgetSetFile() + " cannot be loaded: "
            + (reason ? reason : "unknown reason"));
    }
    GLoaded = true;
}

TWidgetSetRegistration::TWidgetSetRegistration(const std::function<void()>& install)
{
    // May run inside dlopen with LoadWidgetSet's lock held, so `install` must not call
    // LoadWidgetSet.
    install();
    GLoaded = true;
}

}
