/*
 * Opens a name only when it is a regular file, and reads from an open file at an offset without
 * moving its position, on Windows and POSIX systems alike. On Windows the kind is checked on the
 * name before opening; on POSIX systems it is checked on the opened descriptor. ReadFileAt repeats
 * positioned reads until the request is met, the file ends or the system reports an error.
 */
#include "vellomar/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>

#include "vellomar/WideName.h" // windows.h, without its min and max
#else
#include <cerrno>

#include <unistd.h>
#endif

#include <algorithm>
#include <limits>

namespace vellomar {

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
    // On success fdopen hands the descriptor to the FILE. On failure the descriptor is still open,
    // so it is closed below.
    std::FILE* file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr)
        close(fd);
#endif
    if (file != nullptr)
        size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

std::int64_t ReadFileAt(std::FILE* file, std::uint64_t offset, std::uint8_t* dst, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::uint64_t at = offset + done;
#ifdef _WIN32
        // A positioned read on a handle opened without overlapping: it waits for its bytes.
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        // Each pass asks for at most half the DWORD range, so a request beyond 2 GiB takes several
        // passes. The 64-bit offset is split into its low and high 32 bits.
        const auto ask = static_cast<DWORD>(std::min<std::size_t>(size - done, std::numeric_limits<DWORD>::max() / 2));
        DWORD got = 0;
        if (!ReadFile(handle, dst + done, ask, &got, &position))
            return GetLastError() == ERROR_HANDLE_EOF ? static_cast<std::int64_t>(done) : -1;
#else
        const auto ask = std::min<std::size_t>(size - done, std::numeric_limits<ssize_t>::max());
        const ssize_t got = pread(fileno(file), dst + done, ask, static_cast<off_t>(at));
        if (got < 0) {
            // A read interrupted by a signal is tried again at the same offset.
            if (errno == EINTR)
                continue;
            return -1;
        }
#endif
        if (got == 0)
            break; // the file ends here
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace vellomar
