#pragma once

#include <string>
#include <string_view>

namespace vellomar {

// Append-only sink for output lines. The writer hands each line over as a view of its own
// reused buffer, valid only during the call: a sink copies what it keeps and nothing more, so
// a file sink can stream bytes out and a view sink can batch them without a copy of the whole text.
class TOutputLines {
public:
    virtual ~TOutputLines() = default;
    // One line of 7-bit ASCII without a line break.
    virtual void Add(std::string_view line) = 0;
    // True once the sink can take no more lines (a file whose write failed): the writer then
    // stops at the end of the row, since nothing more would reach it.
    virtual bool Failed() const { return false; }

    // A writer hands a long line over in pieces, so that nobody need hold it whole: AddPiece for
    // each piece but the last, then EndLine with the last. A sink that takes pieces as they come
    // (a file, a counter) overrides AddPiece, and its Add then gets the line's last piece; by
    // default the pieces are gathered and Add gets the whole line.
    virtual void AddPiece(std::string_view piece) { gathered_.append(piece); }
    void EndLine(std::string_view rest) {
        if (gathered_.empty()) {
            Add(rest);
            return;
        }
        gathered_.append(rest);
        Add(gathered_);
        gathered_.clear();
    }

private:
    std::string gathered_;
};

} // namespace vellomar
