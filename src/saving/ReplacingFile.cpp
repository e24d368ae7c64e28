#include "vellomar/ReplacingFile.h"

#include <filesystem>
#include <system_error>

#include "vellomar/PlatformFiles.h"

namespace vellomar {

namespace {

namespace fs = std::filesystem;

// The file a name finally leads to, so that a symbolic link is kept and its target replaced.
std::string ResolvedTarget(const std::string& target) {
    std::error_code ec;
    const fs::path path(target);
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return target;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? target : resolved.string();
}

// A hidden name in the target's own folder, so that the rename stays on one file system. A long
// name is shortened, so that the suffix still fits the file system's limit of 255, and never
// inside a UTF-8 character: some file systems refuse a name that is not valid UTF-8.
std::string TemporaryPrefix(const std::string& target) {
    constexpr std::size_t kKeptNameBytes = 200;
    const fs::path path(target);
    std::string name = path.filename().string();
    if (name.size() > kKeptNameBytes) {
        std::size_t cut = kKeptNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) // a continuation byte
            --cut;
        name.resize(cut);
    }
    const std::string hidden = std::string(".").append(name).append(".");
    return (path.parent_path() / hidden).string();
}

} // namespace

TReplacingFile::~TReplacingFile() { Discard(); }

bool TReplacingFile::Open(const std::string& target) {
    Discard();
    target_ = ResolvedTarget(target);
    const platform::TFileKind kind = platform::KindOf(target_);
    if (kind == platform::TFileKind::Other) {
        // A device or a pipe is written as it is; a folder fails to open here.
        file_ = platform::OpenExisting(target_);
        return file_ != nullptr;
    }
    // Replacing a file through the folder's write permission would surprise its owner.
    if (kind == platform::TFileKind::Regular && !platform::MayWrite(target_))
        return false;
    platform::TExitSignalsHeld held;
    file_ = platform::CreateNewFile(TemporaryPrefix(target_), temporary_);
    if (file_ == nullptr)
        return false;
    platform::RemoveOnExitSignal(temporary_);
    if (kind == platform::TFileKind::Regular && !platform::CopyPermissions(file_, target_)) {
        Discard();
        return false;
    }
    return true;
}

bool TReplacingFile::Commit(bool durable) {
    if (file_ == nullptr)
        return false;
    bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    if (ok && durable && !temporary_.empty()) // a pipe or a device has no disk to flush to
        ok = platform::FlushToDisk(file_);
    std::FILE* file = file_;
    file_ = nullptr;
    ok = std::fclose(file) == 0 && ok;
    if (temporary_.empty())
        return ok;
    platform::TExitSignalsHeld held;
    if (ok && platform::MoveOver(temporary_, target_, durable)) {
        platform::DisarmExitSignal();
        temporary_.clear();
        return true;
    }
    Discard();
    return false;
}

void TReplacingFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        platform::TExitSignalsHeld held;
        platform::RemoveFile(temporary_);
        platform::DisarmExitSignal();
        temporary_.clear();
    }
}

} // namespace vellomar
