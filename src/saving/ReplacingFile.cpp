#include "vellomar/ReplacingFile.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "HiddenName.h"
#include "vellomar/PlatformFiles.h"

namespace vellomar {

namespace {

namespace fs = std::filesystem;

} // namespace

std::optional<std::string> FinalTarget(const std::string& name) {
    std::error_code ec;
    const fs::path path(name);
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return name;
    // A link that leads nowhere is refused: replacing it would turn the link into a plain file,
    // and creating what it names could write anywhere the link was set to point.
    if (!fs::exists(path, ec))
        return std::nullopt;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? name : resolved.string();
}

TReplacingFile::~TReplacingFile() { Discard(); }

bool TReplacingFile::Open(const std::string& target, TOwner owner) {
    Discard();
    const std::optional<std::string> finalTarget = FinalTarget(target);
    if (!finalTarget)
        return false;
    target_ = *finalTarget;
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
    file_ = platform::CreateNewFile(HiddenPrefix(target_), temporary_);
    if (file_ == nullptr)
        return false;
    platform::RemoveOnExitSignal(temporary_);
    // The owner first: giving a file away clears its set-user and set-group bits.
    const bool ownerKept = owner == TOwner::Ours || kind != platform::TFileKind::Regular ||
                           platform::CopyOwner(file_, target_);
    if (!ownerKept || (kind == platform::TFileKind::Regular && !platform::CopyPermissions(file_, target_))) {
        Discard();
        return false;
    }
    replacesOld_ = kind == platform::TFileKind::Regular;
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
    replacesOld_ = false;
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
