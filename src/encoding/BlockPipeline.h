#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vellomar {

// Makes block b of bytes into a buffer and returns its length. worker, below the count of workers
// asked for, names the thread it runs on, so that it can keep state of its own.
using TMakeBlock = std::function<std::size_t(unsigned worker, std::uint64_t b, char* buffer)>;

// Makes count blocks of bytes on worker threads and hands them to put on the calling thread, in
// their order, so that handing over overlaps making. make writes a block into a buffer of
// slotBytes; it runs on any thread. A put that returns false stops the run: no later block is
// handed over. The first exception that make or put throws stops the run too, and is thrown again
// on the calling thread. At most a few blocks per worker exist at a time, so memory does not grow
// with count. With no worker, or a single block, everything runs on the calling thread, as worker
// 0. Returns false when put stopped the run.
bool MakeInOrder(std::uint64_t count, std::size_t slotBytes, unsigned workers, const TMakeBlock& make,
                 const std::function<bool(std::string_view)>& put);

} // namespace vellomar
