#include "LoadOutcome.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "vellomar/Exception.h"

namespace vellomar::test {

std::string LoadOutcome(const std::function<void()>& load, const std::string& fifo) {
    std::future<std::string> outcome = std::async(std::launch::async, [&load] {
        try {
            load();
        } catch (const Exception& e) {
            return e.Message;
        }
        return std::string("loaded");
    });
    if (outcome.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return outcome.get();
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
    outcome.wait();
    return "hung";
}

} // namespace vellomar::test
