#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace vellomar {

// The file a name finally leads to: a symbolic link's target, so that the link is kept and what it
// points to replaced. Nothing for a link that leads nowhere.
std::optional<std::string> FinalTarget(const std::string& name);

// An output file that replaces its target only once it is complete. The bytes go into a new hidden
// file beside the target, which Commit renames over it in one step; until then, and on every
// failure, the target is exactly as it was. A file left uncommitted is removed by the destructor
// (an exception), or by SIGINT, SIGTERM and SIGHUP; only SIGKILL can leave it behind.
//
// A target that exists but is no regular file (a device, a pipe) cannot be replaced and is
// written directly. A target reached through a symbolic link is replaced where the link points,
// so the link stays; a link that leads nowhere is refused.
class TReplacingFile {
public:
    // Who owns the new file: whoever writes it, or the owner and group of the file it replaces
    // (where the system allows giving it to them).
    enum class TOwner { Ours, Kept };

    TReplacingFile() = default;
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // False when the target may not be written (an existing file without write permission, a
    // folder, a link that leads nowhere), the new file cannot be created beside it, or, with Kept,
    // the old file's owner cannot be kept.
    bool Open(const std::string& target, TOwner owner = TOwner::Ours);
    std::FILE* Stream() const noexcept { return file_; }
    // True when the bytes go into a new file that will take the place of an existing file; false
    // for a target that does not exist yet, and for one written directly (a device, a pipe).
    bool ReplacesOldFile() const noexcept { return replacesOld_; }
    // Closes the file, flushing it to the disk first when durable, and puts it in place. False
    // when any step fails; then the new file is gone and the target untouched.
    bool Commit(bool durable);

private:
    void Discard();

    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temporary_; // empty when writing the target directly
    bool replacesOld_ = false;
};

} // namespace vellomar
