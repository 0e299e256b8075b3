#include "package/Frame.h"

#include "common/Messages.h"
#include "platform/Resources.h"
#include "units/BoolProp.h"
#include "units/ColorProperty.h"
#include "units/DateTimeProp.h"
#include "units/ExprProperty.h"
#include "units/SetProp.h"
#include "units/VisualVantor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace Vantor52 {

namespace {

constexpr std::array<const char*, 2> RequiredPackages { "dsnide50", "vcl50" };

constexpr std::array<TPackageUnit, 7> Units { {
    { "Vantor52", nullptr, nullptr, nullptr },
    { "SetProp", &SetProp::Initialization, &SetProp::Finalization, &SetProp::Register },
    { "BoolProp", &BoolProp::Initialization, &BoolProp::Finalization, &BoolProp::Register },
    { "ExprProperty", &ExprProperty::Initialization, &ExprProperty::Finalization, &ExprProperty::Register },
    { "DateTimeProp", &DateTimeProp::Initialization, &DateTimeProp::Finalization, &DateTimeProp::Register },
    { "ColorProperty", &ColorProperty::Initialization, &ColorProperty::Finalization, &ColorProperty::Register },
    { "VisualVantor", &VisualVantor::Initialization, &VisualVantor::Finalization, &VisualVantor::Register },
} };

// Each unit starts after the platform units it uses.
constexpr std::array<const TPackageUnit*, 6> StartOrder {
    &Units[6],
    &Units[5],
    &Units[4],
    &Units[3],
    &Units[2],
    &Units[1],
};

constexpr TPackageInfo Info {
    "Corvane Software property editors",
    RequiredPackages.data(),
    static_cast<int32_t>(RequiredPackages.size()),
    Units.data(),
    static_cast<int32_t>(Units.size()),
};

void CopyText(char* target, size_t size, const char* text)
{
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(target, text, length);
    target[length] = '\0';
}

void Report(TPackageError* error, const char* className, const char* message)
{
    if (error == nullptr)
        return;
    CopyText(error->ClassName, sizeof error->ClassName, className);
    CopyText(error->Message, sizeof error->Message, message);
}

// The class name and message of the exception being handled.
void ReportCurrentException(TPackageError* error)
{
    try {
        throw;
    } catch (const vcl::Exception& e) {
        Report(error, e.ClassName(), e.Message().c_str());
    } catch (const std::exception& e) {
        Report(error, "Exception", e.what());
    } catch (...) {
        Report(error, "Exception", "Unknown exception");
    }
}

std::unique_ptr<vcl::TLanguageModule>& LanguageModule()
{
    static std::unique_ptr<vcl::TLanguageModule> module;
    return module;
}

}

const TPackageInfo& PackageInfo()
{
    return Info;
}

std::span<const TPackageUnit* const> UnitOrder()
{
    return StartOrder;
}

int32_t RunInitialization(std::span<const TPackageUnit* const> order, TPackageError* error) noexcept
{
    size_t started = 0;
    try {
        for (; started < order.size(); ++started)
            if (order[started]->Initialization != nullptr)
                order[started]->Initialization();
        return 0;
    } catch (...) {
        ReportCurrentException(error);
    }
    RunFinalization(order.first(started));
    return 1;
}

void RunFinalization(std::span<const TPackageUnit* const> order) noexcept
{
    for (auto unit = order.rbegin(); unit != order.rend(); ++unit) {
        if ((*unit)->Finalization == nullptr)
            continue;
        try {
            (*unit)->Finalization();
        } catch (...) {
            TPackageError error {};
            ReportCurrentException(&error);
            std::fprintf(stderr, "Vantor52: finalization of unit %s failed: %s: %s\n", (*unit)->Name, error.ClassName,
                error.Message);
        }
    }
}

void Attach(const std::string& moduleFileName)
{
    Detach();
    LanguageModule() = vcl::LoadLanguageModule(moduleFileName, "Vantor52", CatalogFits);
    SetMessageModule(LanguageModule().get());
}

void Detach()
{
    SetMessageModule(nullptr);
    LanguageModule().reset();
}

}
