#pragma once

#include <cstdio>
#include <string>

namespace vellomar {

// An output file that replaces its target only once it is complete. The bytes go into a new hidden
// file beside the target, which Commit renames over it in one step; until then, and on every
// failure, the target is exactly as it was. A file left uncommitted is removed by the destructor
// (an exception), or by SIGINT, SIGTERM and SIGHUP; only SIGKILL can leave it behind.
//
// A target that exists but is no regular file (a device, a pipe) cannot be replaced and is
// written directly. A target reached through a symbolic link is replaced where the link points,
// so the link stays.
class TReplacingFile {
public:
    TReplacingFile() = default;
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // False when the target may not be written (an existing file without write permission, a
    // folder) or the new file cannot be created beside it.
    bool Open(const std::string& target);
    std::FILE* Stream() const noexcept { return file_; }
    // Closes the file, flushing it to the disk first when durable, and puts it in place. False
    // when any step fails; then the new file is gone and the target untouched.
    bool Commit(bool durable);

private:
    void Discard();

    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temporary_; // empty when writing the target directly
};

} // namespace vellomar
