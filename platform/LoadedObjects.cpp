#include "LoadedObjects.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

// The C library's index of loaded objects (glibc 2.35 and later).
#if defined(__GLIBC_PREREQ)
#if __GLIBC_PREREQ(2, 35)
#define VCL_HAVE_DL_FIND_OBJECT 1
#endif
#endif

namespace vcl {

namespace {

// Where the loaded object holding `address` starts, and its link map. The
// loader's own index answers at once; dladdr, where the C library has no
// index, also searches the object's symbols for the nearest.
bool FindLoadedObject(const void* address, const void*& start, const void*& map)
{
#if defined(VCL_HAVE_DL_FIND_OBJECT)
    dl_find_object object {};
    if (_dl_find_object(const_cast<void*>(address), &object) != 0)
        return false;
    start = object.dlfo_map_start;
    map = object.dlfo_link_map;
#else
    Dl_info info {};
    link_map* found = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&found), RTLD_DL_LINKMAP) == 0)
        return false;
    start = info.dli_fbase;
    map = found;
#endif
    return start != nullptr && map != nullptr;
}

}

uint16_t OwnMachine()
{
    // This library's own header, mapped at its start, names the machine.
    const void* start = nullptr;
    const void* map = nullptr;
    if (!FindLoadedObject(reinterpret_cast<const void*>(&OwnMachine), start, map))
        return EM_NONE;
    return static_cast<const ElfW(Ehdr)*>(start)->e_machine;
}

const void* LoadedObjectOf(const void* address)
{
    const void* start = nullptr;
    const void* map = nullptr;
    return FindLoadedObject(address, start, map) ? map : nullptr;
}

}
