// The package library: its C entry points and its attach and detach.

#include "package/Frame.h"

#include <cstdio>
#include <exception>

extern "C" {

int32_t Initialize(TPackageError* error)
{
    return Vantor52::RunInitialization(Vantor52::UnitOrder(), error);
}

void Finalize(void)
{
    Vantor52::RunFinalization(Vantor52::UnitOrder());
}

const TPackageInfo* GetPackageInfoTable(void)
{
    return &Vantor52::PackageInfo();
}
}

namespace {

// Attach runs when the library is loaded, detach when it is unloaded. A
// language module that cannot be set up leaves the English texts.
class TModuleAttachment {
public:
    TModuleAttachment()
    {
        try {
            Vantor52::Attach(vcl::GetModuleFileName(&Anchor));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Vantor52: %s; using English\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Vantor52: cannot choose the language module; using English\n");
        }
    }
    ~TModuleAttachment() { Vantor52::Detach(); }
    TModuleAttachment(const TModuleAttachment&) = delete;
    TModuleAttachment& operator=(const TModuleAttachment&) = delete;

private:
    static constexpr int Anchor = 0;
};

const TModuleAttachment Attachment;

}
