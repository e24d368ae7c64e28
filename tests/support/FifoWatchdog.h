#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vellomar::test {

// Frees a writer stuck opening the named pipe fifo, so that a test of it fails instead of hanging:
// while it lives, after a few seconds it opens the pipe's reading end and reads whatever comes
// until the writer closes. Fired says whether it had to.
class TFifoWatchdog {
public:
    explicit TFifoWatchdog(std::string fifo);
    ~TFifoWatchdog();
    TFifoWatchdog(const TFifoWatchdog&) = delete;
    TFifoWatchdog& operator=(const TFifoWatchdog&) = delete;

    bool Fired() const noexcept { return fired_; }

private:
    void Watch();

    std::string fifo_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace vellomar::test
