#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vellomar {

// Makes count blocks of bytes on worker threads and hands them to put on the calling thread, in
// their order, so that handing over overlaps making. make(b, buffer) writes block b into a buffer
// of slotBytes and returns its length; it runs on any thread and must not throw. A put that returns
// false stops the run: no later block is handed over. At most a few blocks per worker exist at a
// time, so memory does not grow with count. With no worker, or a single block, everything runs on
// the calling thread. Returns false when put stopped the run.
bool MakeInOrder(std::uint64_t count, std::size_t slotBytes, unsigned workers,
                 const std::function<std::size_t(std::uint64_t, char*)>& make,
                 const std::function<bool(std::string_view)>& put);

} // namespace vellomar
