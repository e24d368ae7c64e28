#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vellomar/CrLfLines.h"
#include "vellomar/TextFile.h"

namespace vellomar {

enum class TSaveResult { Saved, CannotCreate, CannotWrite };

// The bytes a line takes in a saved file: each line feed in it, and its end, become CR LF.
std::uint64_t SavedLineSize(std::string_view line) noexcept;
// The same for a line of that many one-byte characters without a line feed.
constexpr std::uint64_t SavedAsciiLineSize(std::uint64_t characters) noexcept { return characters + 2; }

// Saving a text the user may have edited, whose lines the caller walks and hands over in order.
// The file is rewritten in place, so it keeps its hard links, owner and permissions, and room for
// the whole text is reserved before the first old byte is overwritten: a disk too full for it
// gives CannotWrite with the old file unchanged (where the file system can reserve room). Exactly
// the room the text takes is reserved, so a disk with just that room takes it.
class TTextSave {
public:
    // Opens fileName and reserves oneBytePerCharacterSize: the file's length if every character
    // took one byte (SavedAsciiLineSize of each line), exact for ASCII such as a conversion's text.
    // False when the file cannot be opened; a named pipe nobody reads fails at once.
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
    bool Failed() const noexcept { return file_.Failed(); }

    // Writes what is left, cuts the file to the text, flushes it to the disk when durable, and
    // closes it. CannotWrite when any step failed.
    TSaveResult Close(bool durable);

private:
    TTextFile file_;
    TCrLfLines lines_{file_};
    std::uint64_t asciiDone_ = 0; // the bytes of the lines before the first other one
    bool exact_ = false;
};

} // namespace vellomar
