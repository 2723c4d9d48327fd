#pragma once

#include <cstddef>

namespace test {

// Counts the program's heap allocations (operator new is replaced in the test binary).
std::size_t allocation_count();

}
