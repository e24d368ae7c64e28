#include "vellomar/TextFile.h"

#include <optional>

#include "vellomar/PlatformFiles.h"

namespace vellomar {

namespace {

// Bytes started on their way to the disk at a time, whatever the pieces written: one call per
// 512 KiB costs little beside copying them.
constexpr std::uint64_t kWriteOutStep = std::uint64_t{512} << 10;
// Ranges started end on a page boundary: a page still being filled would go to the disk twice, and
// where the disk needs pages to stay still while written, the next write would wait for it.
constexpr std::uint64_t kPageBytes = 4096;

} // namespace

TTextFile::~TTextFile() {
    if (file_ != nullptr)
        (void)Close();
}

bool TTextFile::Open(const std::string& fileName) {
    bool created = false;
    std::FILE* f = platform::OpenForRewrite(fileName, created);
    if (f == nullptr)
        return false;
    // A device or a pipe has no length to reserve or cut, and no disk to flush to.
    const std::optional<platform::TOpenFileInfo> info = platform::InfoOf(f);
    if (!info) {
        std::fclose(f);
        if (created)
            platform::RemoveFile(fileName);
        return false;
    }
    // The writers gather large blocks themselves; a second layer would only copy them again
    // and would hide a failed write until the closing.
    std::setvbuf(f, nullptr, _IONBF, 0);
    Attach(f);
    owned_ = true;
    regular_ = info->Regular;
    oldLength_ = info->Length;
    createdName_ = created ? fileName : std::string();
    return true;
}

void TTextFile::Attach(std::FILE* stream) {
    file_ = stream;
    owned_ = false;
    regular_ = false;
    createdName_.clear();
    failed_ = false;
    touched_ = false;
    oldLength_ = 0;
    grown_ = false;
    written_ = 0;
    writeOut_ = false;
    startedOut_ = 0;
}

void TTextFile::AttachNew(std::FILE* stream) {
    Attach(stream);
    std::setvbuf(stream, nullptr, _IONBF, 0); // as in Open: the writers gather large blocks themselves
    regular_ = true;
    WriteOutAsWritten();
}

bool TTextFile::Reserve(std::uint64_t size) {
    if (file_ == nullptr || !regular_ || failed_)
        return !failed_;
    grown_ = grown_ || size > oldLength_;
    const platform::TReserve outcome = platform::Reserve(file_, size);
    if (outcome == platform::TReserve::Reserved)
        return true;
    if (outcome == platform::TReserve::NoRoom)
        failed_ = true;
    // The file system may keep part of what it could not give in full, and the file longer.
    GiveBackReservedRoom();
    return !failed_;
}

// Before the first write, the old file comes back at exactly its old length, whatever earlier
// reservations added to it. After it, Close cuts the file to the text.
void TTextFile::GiveBackReservedRoom() {
    if (touched_ || !grown_)
        return;
    if (platform::SetSize(file_, oldLength_))
        grown_ = false;
    else
        failed_ = true;
}

void TTextFile::Write(const char* data, std::size_t size) {
    if (size == 0 || failed_)
        return;
    if (file_ == nullptr) {
        failed_ = true;
        return;
    }
    touched_ = true;
    const std::size_t n = std::fwrite(data, 1, size, file_);
    written_ += n;
    if (n != size) {
        failed_ = true;
        return;
    }
    if (!writeOut_)
        return;
    const std::uint64_t wholePages = written_ / kPageBytes * kPageBytes;
    if (wholePages - startedOut_ >= kWriteOutStep) {
        platform::StartWriteOut(file_, startedOut_, wholePages - startedOut_);
        startedOut_ = wholePages;
    }
}

bool TTextFile::Close(bool durable) {
    if (file_ == nullptr)
        return !failed_;
    if (std::fflush(file_) != 0)
        failed_ = true;
    // The old contents may run past the new text; an untouched file keeps them all.
    if (regular_ && (touched_ || !failed_)) {
        if (!platform::SetSize(file_, written_))
            failed_ = true;
    } else if (regular_) {
        GiveBackReservedRoom();
    }
    if (regular_ && durable && !failed_ && !platform::FlushToDisk(file_))
        failed_ = true;
    if (owned_ && std::fclose(file_) != 0)
        failed_ = true;
    else if (!owned_ && std::ferror(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    if (failed_ && !createdName_.empty())
        platform::RemoveFile(createdName_); // a file that was not there before is no use half-written
    return !failed_;
}

} // namespace vellomar
