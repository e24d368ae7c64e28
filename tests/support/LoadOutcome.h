#pragma once

#include <functional>
#include <string>

namespace vellomar::test {

// What load did: the message of the Exception it raised, "loaded" when it returned normally, "hung"
// when it was still running after a few seconds. A load that hangs is taken to be blocked opening
// the named pipe fifo for reading; a watchdog then opens and closes its writing end, which frees it,
// so the test still ends.
std::string LoadOutcome(const std::function<void()>& load, const std::string& fifo);

} // namespace vellomar::test
