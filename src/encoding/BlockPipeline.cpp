#include "BlockPipeline.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "vellomar/FreshBytes.h"

namespace vellomar {

namespace {

// Blocks b and b + slots share a buffer: block b + slots is made only once block b is handed over.
class TOrderedBlocks {
public:
    TOrderedBlocks(std::uint64_t count, std::size_t slotBytes, unsigned workers, const TMakeBlock& make)
        : count_(count), make_(make), slots_(2 * std::size_t{workers} + 1), buffers_(slots_.size() * slotBytes) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            slots_[i].data = reinterpret_cast<char*>(buffers_.data()) + i * slotBytes;
    }

    ~TOrderedBlocks() { Stop(); }

    // False when not even one thread could be started.
    bool Start(unsigned workers) {
        for (unsigned i = 0; i < workers; ++i) {
            try {
                threads_.emplace_back([this, i] { Work(i); });
            } catch (const std::system_error&) {
                break; // fewer workers only make it slower
            }
        }
        return !threads_.empty();
    }

    bool HandOver(const std::function<bool(std::string_view)>& put) {
        for (std::uint64_t b = 0; b < count_; ++b) {
            TSlot& slot = SlotOf(b);
            {
                std::unique_lock lock(mutex_);
                made_.wait(lock, [&] { return slot.made || failure_; });
                if (failure_)
                    std::rethrow_exception(failure_); // the destructor stops the other workers
            }
            const bool more = put({slot.data, slot.size});
            {
                std::lock_guard lock(mutex_);
                slot.made = false;
                ++handedOver_;
                stopping_ = stopping_ || !more;
            }
            freed_.notify_all(); // each worker waits for a buffer of its own
            if (!more)
                return false;
        }
        return true;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        freed_.notify_all();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }

private:
    struct TSlot {
        char* data = nullptr; // in buffers_
        std::size_t size = 0;
        bool made = false;
    };

    TSlot& SlotOf(std::uint64_t b) { return slots_[static_cast<std::size_t>(b % slots_.size())]; }

    void Work(unsigned worker) {
        std::unique_lock lock(mutex_);
        while (!stopping_ && claimed_ < count_) {
            const std::uint64_t b = claimed_++;
            freed_.wait(lock, [&] { return stopping_ || b < handedOver_ + slots_.size(); });
            if (stopping_)
                return;
            TSlot& slot = SlotOf(b);
            lock.unlock();
            std::size_t size = 0;
            std::exception_ptr failure;
            try {
                size = make_(worker, b, slot.data);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure) {
                // Blocks before this one may never be made now: the caller must not wait for them.
                failure_ = failure_ ? failure_ : failure;
                stopping_ = true;
                made_.notify_one();
                freed_.notify_all();
                return;
            }
            slot.size = size;
            slot.made = true;
            made_.notify_one(); // the caller, the only one who waits for a block
        }
    }

    const std::uint64_t count_;
    const TMakeBlock& make_;
    std::vector<TSlot> slots_;
    TFreshBytes buffers_; // one block for all slots: a few huge pages rather than thousands of pages
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable made_;  // a block was made
    std::condition_variable freed_; // a buffer was freed, or the run stops
    std::uint64_t claimed_ = 0;    // blocks given to a worker
    std::uint64_t handedOver_ = 0; // blocks put, whose buffers are free again
    bool stopping_ = false;
    std::exception_ptr failure_; // the first block that could not be made
};

bool MakeHere(std::uint64_t count, std::size_t slotBytes, const TMakeBlock& make,
              const std::function<bool(std::string_view)>& put) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(slotBytes);
    for (std::uint64_t b = 0; b < count; ++b)
        if (!put({buffer.get(), make(0, b, buffer.get())}))
            return false;
    return true;
}

} // namespace

bool MakeInOrder(std::uint64_t count, std::size_t slotBytes, unsigned workers, const TMakeBlock& make,
                 const std::function<bool(std::string_view)>& put) {
    if (workers == 0 || count < 2)
        return MakeHere(count, slotBytes, make, put);
    TOrderedBlocks blocks(count, slotBytes, workers, make);
    if (!blocks.Start(workers))
        return MakeHere(count, slotBytes, make, put);
    return blocks.HandOver(put); // the destructor stops and joins the workers, also on a throw
}

} // namespace vellomar
