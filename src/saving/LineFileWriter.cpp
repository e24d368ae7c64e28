#include "vellomar/LineFileWriter.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "vellomar/PlatformFiles.h"

namespace vellomar {

namespace {
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr char kCrLf[2] = {'\r', '\n'};
} // namespace

TLineFileWriter::TLineFileWriter() : buffer_(std::make_unique<char[]>(kBufferSize)) {}

TLineFileWriter::~TLineFileWriter() {
    if (file_ != nullptr)
        (void)Close();
}

bool TLineFileWriter::Open(const std::string& fileName) {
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
    // Our own buffer already gathers large blocks; a second layer would only copy them again
    // and would hide a failed write until the closing.
    std::setvbuf(f, nullptr, _IONBF, 0);
    Attach(f);
    owned_ = true;
    regular_ = info->Regular;
    oldLength_ = info->Length;
    createdName_ = created ? fileName : std::string();
    return true;
}

bool TLineFileWriter::Reserve(std::uint64_t size) {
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
void TLineFileWriter::GiveBackReservedRoom() {
    if (touched_ || !grown_)
        return;
    if (platform::SetSize(file_, oldLength_))
        grown_ = false;
    else
        failed_ = true;
}

void TLineFileWriter::Attach(std::FILE* stream) {
    file_ = stream;
    owned_ = false;
    regular_ = false;
    createdName_.clear();
    failed_ = false;
    touched_ = false;
    oldLength_ = 0;
    grown_ = false;
    written_ = 0;
    used_ = 0;
}

void TLineFileWriter::Put(const char* data, std::size_t size) {
    while (size > 0 && !failed_) {
        if (used_ == kBufferSize)
            Drain();
        const std::size_t n = std::min(size, kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
    }
}

void TLineFileWriter::WriteLine(std::string_view line) {
    // A line feed inside the line ends a line too, with CR LF.
    for (std::size_t lf = line.find('\n'); lf != std::string_view::npos; lf = line.find('\n')) {
        WriteBareLine(line.substr(0, lf));
        line.remove_prefix(lf + 1);
    }
    WriteBareLine(line);
}

void TLineFileWriter::WriteBareLine(std::string_view line) {
    if (failed_)
        return;
    if (line.size() + sizeof kCrLf <= kBufferSize - used_) { // the usual case: one copy into the buffer
        char* at = buffer_.get() + used_;
        std::memcpy(at, line.data(), line.size());
        std::memcpy(at + line.size(), kCrLf, sizeof kCrLf);
        used_ += line.size() + sizeof kCrLf;
        return;
    }
    Put(line.data(), line.size());
    Put(kCrLf, sizeof kCrLf);
}

void TLineFileWriter::WriteText(std::string_view text) {
    if (text.size() < kBufferSize / 16) { // a block of the encoder goes straight to the file
        Put(text.data(), text.size());
        return;
    }
    Drain();
    if (failed_)
        return;
    touched_ = true;
    const std::size_t n = std::fwrite(text.data(), 1, text.size(), file_);
    written_ += n;
    failed_ = n != text.size();
}

void TLineFileWriter::Drain() {
    if (used_ > 0 && !failed_) {
        touched_ = true;
        const std::size_t n = std::fwrite(buffer_.get(), 1, used_, file_);
        written_ += n;
        if (n != used_)
            failed_ = true;
    }
    used_ = 0;
}

bool TLineFileWriter::Close(bool durable) {
    if (file_ == nullptr)
        return !failed_;
    Drain();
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
