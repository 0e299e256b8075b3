#pragma once

// The run-once guard each editor unit keeps over its start and stop.

#include <cstdint>

namespace Vantor52 {

// A unit's run-once guard over its signed 32-bit counter, 0 at load.
// Starting counts down and says whether the unit does its work (the
// counter was 0); stopping counts up and says whether it cleans up (the
// counter is back at 0). A count beyond the counter's range raises
// EIntOverflow and leaves the counter as it was.
bool StartUnit(int32_t& counter);
bool StopUnit(int32_t& counter);

}
