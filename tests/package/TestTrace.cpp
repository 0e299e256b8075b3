/*
 * Holds one shared list of strings, created on first use.
 */
#include "TestTrace.h"

std::vector<std::string>& TestTrace()
{
    static std::vector<std::string> trace;
    return trace;
}
