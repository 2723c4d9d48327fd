#pragma once

#include <cstddef>

namespace test {

// Counts the program's heap allocations (operator new is replaced in the test binary).
std::size_t allocation_count();

// The largest single allocation since the last reset_largest_allocation().
std::size_t largest_allocation();
void reset_largest_allocation();

}
