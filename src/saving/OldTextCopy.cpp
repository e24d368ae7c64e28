#include "vellomar/OldTextCopy.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "HiddenName.h"
#include "vellomar/PlatformFiles.h"

namespace vellomar {

namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;
constexpr std::string_view kCopyTag = "old";

struct TCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TCloser>;

// Every byte of from into to, from the start of each. The count copied goes to copied.
bool CopyBytes(std::FILE* from, std::FILE* to, std::uint64_t& copied) {
    const std::unique_ptr<char[]> block = std::make_unique<char[]>(kCopyBlock);
    copied = 0;
    for (;;) {
        const std::size_t n = std::fread(block.get(), 1, kCopyBlock, from);
        if (n > 0 && std::fwrite(block.get(), 1, n, to) != n)
            return false;
        copied += n;
        if (n < kCopyBlock)
            return std::ferror(from) == 0;
    }
}

// Closes file after writing it through to the disk; true when every step succeeded.
bool CloseDurably(TFilePtr file) {
    const bool flushed = std::fflush(file.get()) == 0 && platform::FlushToDisk(file.get());
    return std::fclose(file.release()) == 0 && flushed;
}

} // namespace

TOldTextCopy::~TOldTextCopy() {
    if (!copy_.empty())
        (void)Restore();
}

bool TOldTextCopy::Make(const std::string& target) {
    Drop();
    TFilePtr from(platform::OpenForReading(target));
    if (!from)
        return false;
    std::error_code ec;
    const std::filesystem::path temporaryFolder = std::filesystem::temp_directory_path(ec);
    std::string name;
    TFilePtr to;
    {
        // The copy and its removal on an exit signal appear together.
        platform::TExitSignalsHeld held;
        to.reset(platform::CreateNewFile(HiddenPrefix(target, kCopyTag), name, platform::TNewFileAccess::OwnerOnly));
        if (!to && !ec)
            to.reset(platform::CreateNewFile(HiddenPrefix(target, kCopyTag, temporaryFolder.string()), name,
                                             platform::TNewFileAccess::OwnerOnly));
        if (!to)
            return false;
        platform::RemoveOnExitSignal(name);
    }
    std::uint64_t copied = 0;
    const bool copiedWhole = CopyBytes(from.get(), to.get(), copied) && CloseDurably(std::move(to));
    platform::TExitSignalsHeld held;
    platform::DisarmExitSignal(); // whole now, it must outlast whatever ends the rewriting
    if (!copiedWhole) {
        platform::RemoveFile(name);
        return false;
    }
    target_ = target;
    copy_ = name;
    return true;
}

bool TOldTextCopy::Restore() {
    if (copy_.empty())
        return true;
    TFilePtr from(platform::OpenForReading(copy_));
    TFilePtr to(from ? platform::OpenExisting(target_) : nullptr);
    std::uint64_t copied = 0;
    const bool restored = to && CopyBytes(from.get(), to.get(), copied) && std::fflush(to.get()) == 0 &&
                          platform::SetSize(to.get(), copied) && CloseDurably(std::move(to));
    if (!restored)
        return false; // the copy stays: it is now the only whole old text
    from.reset();
    Drop();
    return true;
}

void TOldTextCopy::Drop() {
    if (!copy_.empty())
        platform::RemoveFile(copy_);
    copy_.clear();
    target_.clear();
}

} // namespace vellomar
