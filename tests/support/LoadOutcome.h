#pragma once

#include <functional>
#include <string>

namespace vellomar::test {

// What load did, run on another thread with a time limit: the message of the Exception it raised,
// "loaded" when it returned normally, "hung" when it was still running after a few seconds. A load
// that hangs is taken to be blocked opening the named pipe fifo; its writing end is then opened and
// closed, which frees it, so the test still ends.
std::string LoadOutcome(const std::function<void()>& load, const std::string& fifo);

} // namespace vellomar::test
