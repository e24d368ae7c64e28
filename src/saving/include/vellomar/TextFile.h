#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vellomar {

// A file that a text is written to, through its whole life: opened for rewriting in place (or an
// open stream attached), room reserved before the first write, blocks written, then cut to what was
// written, flushed and closed. A file that Open created is removed again when the writing fails.
// Every failure of a write or of the closing is remembered and reported by Close, never lost.
class TTextFile {
public:
    TTextFile() = default;
    ~TTextFile(); // closes a file still open, ignoring the outcome
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Opens fileName for rewriting in place: an existing file keeps its contents and its length
    // until the first write (and its hard links, owner and permissions for good); a missing one is
    // created. A named pipe without a reader fails at once. False when it cannot be opened; then
    // nothing is written.
    bool Open(const std::string& fileName);
    // Writes to an already open stream that Close flushes but does not close.
    void Attach(std::FILE* stream);
    // The same for a new, empty regular file that the caller closes: room can be reserved in it,
    // and Close cuts it to the bytes written and flushes it to the disk when durable. Its bytes
    // are started on their way to the disk as they come (WriteOutAsWritten), since such a file is
    // flushed (the window always saves so) or renamed over an old one.
    void AttachNew(std::FILE* stream);
    // Starts the bytes on their way to the disk as they are written, for a new file that will be
    // flushed, or renamed over an old file (which makes the file system write it out): what is
    // under way by then costs that step less.
    void WriteOutAsWritten() noexcept { writeOut_ = true; }

    // Makes sure the disk has room for a text of size bytes before the first write, so that a
    // disk too full for it is found while the old contents are still whole. May be called again
    // for a larger size. False, and Failed, when there is no room; before the first write the file
    // is then back at its old length, and Close leaves it as it was. Where the file system cannot
    // reserve room this does nothing and returns true. Only for a regular file opened by Open.
    bool Reserve(std::uint64_t size);

    // Writes size bytes. After a failure, or once closed, nothing more is written.
    void Write(const char* data, std::size_t size);

    // Cuts a file opened by Open to the bytes written, flushes it to the disk when durable, and
    // closes it. True when every step succeeded; otherwise a file that Open created is removed.
    bool Close(bool durable = false);

    bool Failed() const noexcept { return failed_; }

private:
    void GiveBackReservedRoom();

    std::FILE* file_ = nullptr;
    bool owned_ = false;
    bool regular_ = false; // opened by Open on a regular file, whose length and disk are ours
    std::string createdName_; // the file Open created, removed again when the writing fails
    bool failed_ = false;
    bool touched_ = false; // a write reached the file, so its old length no longer counts
    std::uint64_t oldLength_ = 0; // the file's length when opened
    bool grown_ = false; // a reservation may have made the file longer than oldLength_
    std::uint64_t written_ = 0;
    bool writeOut_ = false; // start the bytes on their way to the disk as they are written
    std::uint64_t startedOut_ = 0; // the bytes started on their way so far
};

} // namespace vellomar
