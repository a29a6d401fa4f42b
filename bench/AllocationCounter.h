#pragma once

#include <cstdint>

// Counts the program's heap allocations through operator new, which this
// benchmark binary replaces, so that a benchmark can report what one frame
// allocates.
namespace AllocationCounter {

std::uint64_t count();

} // namespace AllocationCounter
