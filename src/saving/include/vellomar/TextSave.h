#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vellomar/CrLfLines.h"
#include "vellomar/OldTextCopy.h"
#include "vellomar/ReplacingFile.h"
#include "vellomar/SaveResult.h"
#include "vellomar/TextFile.h"

namespace vellomar {

// The bytes a line takes in a saved file: each line feed in it, and its end, become CR LF.
std::uint64_t SavedLineSize(std::string_view line) noexcept;
// The same for a line of that many one-byte characters without a line feed.
constexpr std::uint64_t SavedAsciiLineSize(std::uint64_t characters) noexcept { return characters + 2; }

// Saving a text the user may have edited, whose lines the caller walks and hands over in order.
// Whatever interrupts it, the old text is never lost:
// - As a rule the text goes into a new hidden file beside the old one, which takes the old file's
//   permission bits, owner and group, and is renamed over it once whole and on the disk
//   (TReplacingFile): until then the old file is untouched.
// - A file that cannot be replaced so without losing something (it has other hard links, its folder
//   takes no new file, its owner cannot be kept) is rewritten in place, keeping all of those, with a
//   complete copy of its old text on the disk first (TOldTextCopy): a failure puts the old text
//   back, and after an interruption the copy remains. No copy, no writing: CannotWrite.
// - A device or a named pipe is written directly.
// Room for the whole text is reserved before the first byte is written: a disk too full for it
// gives CannotWrite early (where the file system can reserve room). Exactly the room the text
// takes is reserved, so a disk with just that room takes it.
class TTextSave {
public:
    // Opens fileName and reserves oneBytePerCharacterSize: the file's length if every character
    // took one byte (SavedAsciiLineSize of each line), exact for ASCII such as a conversion's text.
    // False when the file cannot be opened for writing (nor created), or is a symbolic link that
    // leads nowhere; a named pipe nobody reads fails at once.
    bool Open(const std::string& fileName, std::uint64_t oneBytePerCharacterSize);

    // A line of ASCII without a line feed.
    void AddAscii(std::string_view line) {
        lines_.Add(line);
        asciiDone_ += SavedAsciiLineSize(line.size());
    }
    // Any other line; a line feed inside it ends a line too. Beyond ASCII a character may take
    // more than one byte, so at the first such line the room is reserved again, exactly:
    // restSize() is then asked once for the bytes of the lines after this one (SavedLineSize).
    template <class RestSize>
    void AddOther(std::string_view line, RestSize restSize) {
        if (!exact_) {
            exact_ = true;
            file_.Reserve(asciiDone_ + SavedLineSize(line) + restSize());
        }
        lines_.AddWithBreaks(line);
    }

    // True once a write or a reservation failed; lines handed over after it are dropped.
    bool Failed() const noexcept { return noOldTextCopy_ || file_.Failed(); }

    // Writes what is left, cuts the file to the text, flushes it to the disk when durable, and
    // closes it, putting the new file in place. CannotWrite when any step failed; then the old
    // text is back.
    TSaveResult Close(bool durable);

    // The copy of the old text while the file is rewritten in place; empty otherwise.
    const std::string& OldTextCopyName() const noexcept { return oldCopy_.Name(); }

private:
    TReplacingFile replacing_;
    bool replaces_ = false; // the text goes into replacing_'s new file
    bool noOldTextCopy_ = false; // the old text could not be kept, so nothing is written
    TOldTextCopy oldCopy_; // destroyed after file_ is closed, so it can put the old text back
    TTextFile file_;
    TCrLfLines lines_{file_};
    std::uint64_t asciiDone_ = 0; // the bytes of the lines before the first other one
    bool exact_ = false;
};

} // namespace vellomar
