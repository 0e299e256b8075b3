#include "units/ColorProperty.h"

#include <cstdint>

namespace ColorProperty {

namespace {
int32_t InitCount = 0;
}

// The unit has nothing to build; it only keeps its count.
void Initialization()
{
    --InitCount;
}

void Finalization()
{
    ++InitCount;
}

void Register()
{
}

}
