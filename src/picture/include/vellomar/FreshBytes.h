#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace vellomar {

// A large block of bytes, zero when made: a picture's pixels, the encoder's blocks of text. It
// comes from the system already zero, and fresh pages are zeroed only as they are first touched,
// so a writer touches each page once, not twice. On Linux a block of a huge page or more starts on
// a huge-page boundary and asks for huge pages, so that it costs a few page faults instead of
// thousands; the room skipped to reach the boundary is never touched.
class TFreshBytes {
public:
    TFreshBytes() = default;
    explicit TFreshBytes(std::size_t size); // throws std::bad_alloc
    TFreshBytes(const TFreshBytes& other);
    TFreshBytes& operator=(const TFreshBytes& other);
    // A moved-from block is empty, not a view of the new owner's bytes.
    TFreshBytes(TFreshBytes&& other) noexcept
        : block_(std::move(other.block_)), data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)) {}
    TFreshBytes& operator=(TFreshBytes&& other) noexcept {
        block_ = std::move(other.block_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::uint8_t* data() noexcept { return data_; }
    const std::uint8_t* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }

private:
    struct TFree {
        void operator()(std::uint8_t* p) const noexcept;
    };
    std::unique_ptr<std::uint8_t[], TFree> block_;
    std::uint8_t* data_ = nullptr; // inside block_
    std::size_t size_ = 0;
};

} // namespace vellomar
