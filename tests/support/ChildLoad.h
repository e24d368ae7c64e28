#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vellomar::test {

// What a load did in a child process of its own, so that its peak memory is its own.
struct TChildLoad {
    std::string outcome;         // the Exception's message, or "loaded"
    std::uint64_t peakGrowth = 0; // bytes of peak resident memory beyond what the child began with
};

// Runs load in a forked child and reports its outcome and the growth of its peak resident memory.
TChildLoad LoadInChild(const std::function<void()>& load);

} // namespace vellomar::test
