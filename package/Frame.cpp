/*
 * Describes the package to its host through constant tables, and passes starting and stopping of
 * its units on to the platform. UnitOrder gives the start order, which the caller hands back to
 * RunInitialization and RunFinalization. Attach and Detach separately manage one language module
 * that the message code uses through a plain pointer.
 */
#include "package/Frame.h"

#include "common/Messages.h"
#include "platform/PackageEntry.h"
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
#include <filesystem>
#include <memory>

namespace Vantor52 {

namespace {

constexpr std::array<TPackageRequirement, 2> RequiredPackages { {
    { "dsnide50", VCL_VERSION },
    { "vcl50", VCL_VERSION },
} };

// StartOrder points into this table by index, so inserting or moving an entry means renumbering it
// there. The first entry has no functions and is left out of that order.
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

// Both counts come from the arrays, so they follow when an entry is added.
constexpr TPackageInfo Info {
    VCL_PACKAGE_INFO_FORMAT,
    "Vantor52",
    VANTOR_PACKAGE_VERSION,
    "Corvane Software property editors",
    RequiredPackages.data(),
    static_cast<int32_t>(RequiredPackages.size()),
    Units.data(),
    static_cast<int32_t>(Units.size()),
};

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

// An exception that got out of here would end the process, because of noexcept.
int32_t RunInitialization(std::span<const TPackageUnit* const> order, TPackageError* error) noexcept
{
    return vcl::StartPackageUnits(order, error, Info.Name);
}

void RunFinalization(std::span<const TPackageUnit* const> order) noexcept
{
    vcl::StopPackageUnits(order, Info.Name);
}

void Attach(const std::string& moduleFileName)
{
    // The assignment below destroys any earlier module, so the message code must let go of it
    // first.
    Detach();
    // Beside the package in the build tree, in the catalog folder once
    // installed.
    const std::filesystem::path installed
        = std::filesystem::path(moduleFileName).parent_path() / VANTOR_CATALOGS_FROM_PACKAGE;
    LanguageModule() = vcl::LoadLanguageModule(moduleFileName, "Vantor52", CatalogFits, { installed.string() });
    SetMessageModule(LanguageModule().get());
}

void Detach()
{
    // Cleared before the reset, or the message code would briefly hold a dangling pointer. With
    // nothing attached the reset does nothing, as on the first Attach.
    SetMessageModule(nullptr);
    LanguageModule().reset();
}

}
