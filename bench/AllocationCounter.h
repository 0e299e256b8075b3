#pragma once

// Counts the heap allocations the program makes, so a benchmark can show
// how many a call costs. Linking AllocationCounter.cpp replaces the global
// operator new for the whole program. The expression benchmark prints its
// count as "ratio: heap_allocations_per_short_setvalue = X".

#include <cstdint>

namespace bench {

// Allocations made so far.
uint64_t AllocationCount();

// The allocations `call` makes, on average over `runs` calls.
template<typename Call>
double AllocationsPerCall(int runs, Call call)
{
    const uint64_t before = AllocationCount();
    for (int i = 0; i < runs; ++i)
        call();
    return static_cast<double>(AllocationCount() - before) / runs;
}

}
