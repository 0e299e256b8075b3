/*
 * Runs a package's units through their life and turns what they throw into text. Starting walks a
 * list of unit pointers forward; at the first failure the units already started go to the stopping
 * routine, which walks them backward. A start failure reaches the caller in the fixed buffers of
 * TPackageError, a stop failure goes to the standard error.
 */
#include "platform/PackageEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace vcl {

namespace {

void CopyText(char* target, size_t size, const char* text)
{
    // One byte is kept for the terminator, so size must be at least 1. Longer text is cut: with
    // size 8, "Unknown exception" becomes "Unknown".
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
    // Rethrowing recovers the exception's type, so this works only while one is being handled;
    // otherwise the bare throw ends the program.
    try {
        throw;
    } catch (const Exception& e) {
        Report(error, e.ClassName(), e.Message().c_str());
    } catch (const std::exception& e) {
        Report(error, "Exception", e.what());
    } catch (...) {
        Report(error, "Exception", "Unknown exception");
    }
}

std::vector<const TPackageUnit*> ListingOrder(const TPackageInfo& info)
{
    std::vector<const TPackageUnit*> order;
    for (int32_t i = 0; i < info.UnitCount; ++i)
        order.push_back(&info.Units[i]);
    return order;
}

}

int32_t StartPackageUnits(
    std::span<const TPackageUnit* const> order, TPackageError* error, const char* packageName) noexcept
{
    // Counts units passed, with or without an Initialization. If the third raises, started is 2:
    // the first two are finalized, the third is not.
    size_t started = 0;
    try {
        for (; started < order.size(); ++started)
            if (order[started]->Initialization != nullptr)
                order[started]->Initialization();
        return 0;
    } catch (...) {
        ReportCurrentException(error);
    }
    StopPackageUnits(order.first(started), packageName);
    return 1;
}

void StopPackageUnits(std::span<const TPackageUnit* const> order, const char* packageName) noexcept
{
    for (auto unit = order.rbegin(); unit != order.rend(); ++unit) {
        if ((*unit)->Finalization == nullptr)
            continue;
        try {
            (*unit)->Finalization();
        } catch (...) {
            TPackageError error {};
            ReportCurrentException(&error);
            std::fprintf(stderr, "%s: finalization of unit %s failed: %s: %s\n", packageName, (*unit)->Name,
                error.ClassName, error.Message);
        }
    }
}

int32_t StartPackageUnits(const TPackageInfo& info, TPackageError* error) noexcept
{
    // Building the list may run out of memory, before any unit has started. The temporary list
    // lives until the call using it returns.
    try {
        return StartPackageUnits(ListingOrder(info), error, info.Name != nullptr ? info.Name : "package");
    } catch (...) {
        ReportCurrentException(error);
        return 1;
    }
}

void StopPackageUnits(const TPackageInfo& info) noexcept
{
    try {
        StopPackageUnits(ListingOrder(info), info.Name != nullptr ? info.Name : "package");
    } catch (...) {
        std::fprintf(stderr, "%s: cannot stop its units: out of memory\n", info.Name != nullptr ? info.Name : "package");
    }
}

}
