#include "FifoWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace vellomar::test {

TFifoWatchdog::TFifoWatchdog(std::string fifo, TStuck stuck)
    : fifo_(std::move(fifo)), stuck_(stuck), thread_([this] { Watch(); }) {}

TFifoWatchdog::~TFifoWatchdog() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
}

void TFifoWatchdog::Watch() {
    {
        std::unique_lock lock(mutex_);
        if (stop_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_; }))
            return;
    }
    fired_ = true;
    if (stuck_ == TStuck::Reader) {
        // Its open returns once a writer comes; the writer's closing then ends its reads.
        const int writer = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            close(writer);
        return;
    }
    // Not blocking, in case no writer waits after all; then the reads end at once.
    const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0)
        return;
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    char buffer[1 << 16];
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
    close(reader);
}

} // namespace vellomar::test
