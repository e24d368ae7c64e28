#pragma once

#include <string>

namespace vellomar {

// A complete copy of a file's old text, kept while the file is rewritten in place: where it cannot
// be replaced as a whole (it has other hard links, its folder takes no new file, its owner cannot be
// kept), an interrupted rewriting would otherwise leave half old, half new. The copy is a hidden
// file beside the target (".NAME.old." and eight random characters), or in the temporary folder
// when the target's folder takes no new file, readable by its owner only and on the disk before
// the first byte of the target changes. A signal that ends the process while it is being made
// removes it; once it is whole, it outlives every interruption of the rewriting.
class TOldTextCopy {
public:
    TOldTextCopy() = default;
    // Puts the old text back when neither Restore nor Drop has run (an exception in between).
    ~TOldTextCopy();
    TOldTextCopy(const TOldTextCopy&) = delete;
    TOldTextCopy& operator=(const TOldTextCopy&) = delete;

    // Copies the target's bytes and flushes the copy to the disk. False, leaving nothing behind,
    // when no complete copy can be made.
    bool Make(const std::string& target);
    // Writes the old text back over the target and removes the copy; when that fails the copy
    // stays where it is. False then.
    bool Restore();
    // Removes the copy: the new text is whole and on the disk.
    void Drop();

    // The copy's name; empty when there is none.
    const std::string& Name() const noexcept { return copy_; }

private:
    std::string target_;
    std::string copy_;
};

} // namespace vellomar
