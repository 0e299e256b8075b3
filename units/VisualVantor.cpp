#include "units/VisualVantor.h"

#include "common/UnitCounter.h"

#include <cstdint>

namespace VisualVantor {

namespace {
int32_t InitCount = 0;
}

// The unit has nothing to build; it only keeps its count.
void Initialization()
{
    Vantor52::StartUnit(InitCount);
}

void Finalization()
{
    Vantor52::StopUnit(InitCount);
}

void Register()
{
}

}
