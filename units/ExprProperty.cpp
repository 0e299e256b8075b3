#include "units/ExprProperty.h"

#include <cstdint>

namespace ExprProperty {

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
