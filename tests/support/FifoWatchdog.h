#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vellomar::test {

// Frees code stuck opening the named pipe fifo, so that a test of it fails instead of hanging: while
// it lives, after a few seconds it opens the pipe's other end. A stuck writer is given a reader
// that takes whatever comes until the writer closes; a stuck reader a writer that closes at once.
// Fired says whether it had to.
class TFifoWatchdog {
public:
    enum class TStuck { Writer, Reader };

    explicit TFifoWatchdog(std::string fifo, TStuck stuck = TStuck::Writer);
    ~TFifoWatchdog();
    TFifoWatchdog(const TFifoWatchdog&) = delete;
    TFifoWatchdog& operator=(const TFifoWatchdog&) = delete;

    bool Fired() const noexcept { return fired_; }

private:
    void Watch();

    std::string fifo_;
    TStuck stuck_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace vellomar::test
