#include "ByteSource.h"

#include <algorithm>
#include <cstring>

#include "vellomar/LoadErrors.h"
#include "vellomar/RegularFile.h"

namespace vellomar::detail {

bool TByteSource::Read(std::uint8_t* dst, std::size_t n) {
    if (Ensure(n) < n)
        return false;
    std::memcpy(dst, Data(), n);
    Consume(n);
    return true;
}

std::uint64_t TByteSource::Skip(std::uint64_t n) {
    std::uint64_t skipped = 0;
    while (skipped < n) {
        const std::size_t have = Ensure(kMaxRequest);
        if (have == 0)
            break;
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(have, n - skipped));
        Consume(step);
        skipped += step;
    }
    return skipped;
}

TMemorySource::TMemorySource(std::span<const std::uint8_t> data) : data_(data) {
    SetSize(data.size());
    SetWindow(data.data(), data.data() + data.size(), data.size());
}

std::size_t TMemorySource::ReadAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n) const {
    if (offset >= data_.size())
        return 0;
    const auto copied = static_cast<std::size_t>(std::min<std::uint64_t>(n, data_.size() - offset));
    std::memcpy(dst, data_.data() + offset, copied);
    return copied;
}

TFileSource::TFileSource(const std::string& fileName) {
    std::uint64_t size = 0;
    file_.reset(OpenRegularFile(fileName, size));
    if (!file_)
        throw EFOpenError(fileName);
    // Our own buffer does the chunking; a second one inside stdio would only copy.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    SetSize(size);
    bufferSize_ = static_cast<std::size_t>(std::clamp<std::uint64_t>(size, kMaxRequest, kChunk));
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize_); // every byte is read before it is used
    SetWindow(buffer_.get(), buffer_.get(), 0);
}

std::size_t TFileSource::ReadAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n) const {
    const std::int64_t got = ReadFileAt(file_.get(), offset, dst, n);
    if (got < 0)
        throw EReadError(lfReadFailed);
    return static_cast<std::size_t>(got);
}

std::size_t TFileSource::Refill(std::size_t n) {
    const std::size_t kept = Buffered();
    std::memmove(buffer_.get(), Data(), kept);
    std::size_t filled = kept;
    std::uint64_t fileOffset = Position() + kept;
    // The first read brings the headers and not much more: a picture whose rows are then read
    // where they lie (DecodeRows) needs nothing further through this window.
    const std::size_t window = fileOffset == 0 ? std::min(bufferSize_, kFirstChunk) : bufferSize_;
    // Never past the length measured at open, so Position() <= Size() even if the file grows.
    const auto room = static_cast<std::size_t>(
        std::min<std::uint64_t>(window - kept, Size() - std::min(Size(), fileOffset)));
    const std::size_t target = kept + room;
    while (filled < target) {
        const std::size_t got = std::fread(buffer_.get() + filled, 1, target - filled, file_.get());
        filled += got;
        fileOffset += got;
        if (got == 0) {
            if (std::ferror(file_.get()))
                throw EReadError(lfReadFailed);
            break; // shorter than measured: it shrank while open; callers see the end of data
        }
        if (filled >= n)
            break;
    }
    SetWindow(buffer_.get(), buffer_.get() + filled, fileOffset);
    return filled;
}

} // namespace vellomar::detail
