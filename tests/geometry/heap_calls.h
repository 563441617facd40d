// Counts the calls on the C heap, through which the memory wrapper and the standard containers allocate, so that a
// test can tell that some work allocated nothing.
#pragma once

#include <cstddef>

namespace corvel::test {

// False where the heap cannot be watched, as under a sanitizer.
bool Heap_Calls_Are_Counted();

std::size_t Heap_Calls();

}  // namespace corvel::test
