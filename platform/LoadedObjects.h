#pragma once

// The objects the system loader has mapped into this process: the program
// and its libraries.

#include <cstdint>

namespace vcl {

// The EM_ machine number of this program.
uint16_t OwnMachine();

// The loaded object (the link map of the program or of a library) whose
// mapping holds `address`; null for none.
const void* LoadedObjectOf(const void* address);

}
