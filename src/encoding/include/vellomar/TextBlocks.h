#pragma once

#include <cstddef>
#include <string_view>

namespace vellomar {

// Append-only sink for the field's text in blocks of bytes: whole lines and pieces of long ones,
// each line followed by its line end, handed over in order on the writer's calling thread. A block
// is a view of the writer's own buffer, valid only during the call.
class TTextBlocks {
public:
    virtual ~TTextBlocks() = default;
    // False stops the writing: no later block is made or handed over.
    virtual bool Put(std::string_view text) = 0;
};

// How the writer makes the text.
struct TTextMaking {
    std::string_view LineEnd = "\n";
    // Threads that encode blocks while the caller hands earlier ones over; 0: one per core.
    unsigned Workers = 0;
    // The most text one block's buffer holds, whatever the picture and the settings (but at least
    // room for one pixel token and its line's framing): long lines are handed over in pieces.
    // Large enough that handing a block over (a wake-up on each side) is rare; smaller blocks
    // cost more CPU time than their fewer page faults save.
    std::size_t BlockBytes = std::size_t{1} << 20;
};

} // namespace vellomar
