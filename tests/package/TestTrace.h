#pragma once

// The calls test packages make, recorded where the test can read them.

#include <string>
#include <vector>

std::vector<std::string>& TestTrace();
