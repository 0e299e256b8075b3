/*
 * Counts nested starts and stops: two starts take 0 to -2, and the second stop cleans up.
 */
#include "common/UnitCounter.h"

#include "platform/Checked.h"

namespace Vantor52 {

bool StartUnit(int32_t& counter)
{
    const int32_t before = counter;
    counter = vcl::CheckedSub(before, int32_t { 1 });
    return before == 0;
}

bool StopUnit(int32_t& counter)
{
    counter = vcl::CheckedAdd(counter, int32_t { 1 });
    return counter == 0;
}

}
