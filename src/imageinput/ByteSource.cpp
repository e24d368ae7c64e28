#include "ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>

#include "vellomar/LoadErrors.h"
#ifdef _WIN32
#include "vellomar/WideName.h"
#endif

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

TMemorySource::TMemorySource(std::span<const std::uint8_t> data) {
    SetSize(data.size());
    SetWindow(data.data(), data.data() + data.size(), data.size());
}

namespace {

// Opens the name for reading only when it is a regular file; null otherwise. A pipe with no
// writer would block a plain open forever, so the open does not wait, and the check is made on
// what was opened. Folders, devices and pipes have no length to check the header's sizes against.
std::FILE* OpenRegularFile(const std::string& fileName, std::uint64_t& size) {
#ifdef _WIN32
    const std::wstring wide = platform::WideName(fileName);
    struct _stat64 info {};
    if (_wstat64(wide.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    std::FILE* file = _wfopen(wide.c_str(), L"rb");
#else
    struct stat info {};
    // O_NONBLOCK changes nothing for reading a regular file.
    const int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr)
        close(fd);
#endif
    if (file != nullptr)
        size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

} // namespace

TFileSource::TFileSource(const std::string& fileName) {
    std::uint64_t size = 0;
    file_.reset(OpenRegularFile(fileName, size));
    if (!file_)
        throw EFOpenError(fileName);
    // Our own buffer does the chunking; a second one inside stdio would only copy.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    SetSize(size);
    buffer_.resize(static_cast<std::size_t>(std::clamp<std::uint64_t>(size, kMaxRequest, kChunk)));
    SetWindow(buffer_.data(), buffer_.data(), 0);
}

std::size_t TFileSource::Refill(std::size_t n) {
    const std::size_t kept = Buffered();
    std::memmove(buffer_.data(), Data(), kept);
    std::size_t filled = kept;
    std::uint64_t fileOffset = Position() + kept;
    // Never past the length measured at open, so Position() <= Size() even if the file grows.
    const auto room = static_cast<std::size_t>(
        std::min<std::uint64_t>(buffer_.size() - kept, Size() - std::min(Size(), fileOffset)));
    const std::size_t target = kept + room;
    while (filled < target) {
        const std::size_t got = std::fread(buffer_.data() + filled, 1, target - filled, file_.get());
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
    SetWindow(buffer_.data(), buffer_.data() + filled, fileOffset);
    return filled;
}

} // namespace vellomar::detail
