#include "TextSource.h"

#include <sys/stat.h>

#include "vellomar/Exception.h"

#ifdef _WIN32
#include "vellomar/WideName.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vellomar::reading {

namespace {

// Null unless the name is a regular file. The open does not wait, so a pipe without a writer
// cannot hang it; what was opened is checked, not the name.
std::FILE* OpenRegularFile(const std::string& fileName, std::uint64_t& size) {
#ifdef _WIN32
    const std::wstring wide = platform::WideName(fileName);
    struct _stat64 info {};
    if (_wstat64(wide.c_str(), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)
        return nullptr;
    std::FILE* file = _wfopen(wide.c_str(), L"rb");
#else
    struct stat info {};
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
    file_.reset(OpenRegularFile(fileName, size_));
    if (!file_)
        throw Exception("Cannot open file " + fileName);
    std::setvbuf(file_.get(), nullptr, _IONBF, 0); // our buffer does the chunking
    buffer_.resize(kChunk);
}

std::string_view TFileSource::Next() {
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (got == 0 && std::ferror(file_.get()))
        throw Exception("Stream read error");
    return {buffer_.data(), got};
}

} // namespace vellomar::reading
