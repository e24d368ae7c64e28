#include "vellomar/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include "vellomar/WideName.h"
#else
#include <unistd.h>
#endif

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
    std::FILE* file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr)
        close(fd);
#endif
    if (file != nullptr)
        size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

} // namespace vellomar
