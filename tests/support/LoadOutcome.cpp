/*
 * Runs load while a watchdog guards the fifo, and turns what happened into one string.
 */
#include "LoadOutcome.h"

#include "FifoWatchdog.h"
#include "vellomar/Exception.h"

namespace vellomar::test {

std::string LoadOutcome(const std::function<void()>& load, const std::string& fifo) {
    const TFifoWatchdog watchdog(fifo, TFifoWatchdog::TStuck::Reader);
    std::string outcome = "loaded";
    try {
        load();
    } catch (const Exception& e) {
        outcome = e.Message;
    }
    // A fired watchdog gives "hung" whatever the freed load then returned or raised.
    return watchdog.Fired() ? "hung" : outcome;
}

} // namespace vellomar::test
