#pragma once

#include <cstddef>
#include <cstdint>

namespace vellomar {

// The field's pixel lines cut into blocks that can be made apart, since every row starts a new
// line: several whole rows to a block, or, when one row's text would not fit, one piece of a row.
// Rows are counted in the order of the text, 0 being the bottom row of the picture.
class TRowBlocks {
public:
    // The part of the text one block makes: tokens [First, End) of each text row in [FirstRow, EndRow).
    struct TBlock {
        std::int64_t FirstRow = 0;
        std::int64_t EndRow = 0;
        std::int64_t First = 0;
        std::int64_t End = 0;
    };

    // perLine >= 1; frameBytes: a line's opening, closing and line end together.
    TRowBlocks(std::int32_t width, std::int32_t height, std::int32_t perLine, std::size_t frameBytes,
               std::size_t blockBytes) noexcept;

    std::uint64_t Count() const noexcept { return count_; }
    // Room for the text of any block.
    std::size_t MaxBytes() const noexcept { return maxBytes_; }
    TBlock Block(std::uint64_t b) const noexcept;

private:
    // The most text tokens tokens of one row can take, the framing of every line they touch and of
    // the row's end included.
    std::uint64_t TextBound(std::uint64_t tokens) const noexcept;

    std::int64_t width_;
    std::int64_t height_;
    std::int64_t perLine_;
    std::uint64_t frameBytes_;
    std::int64_t rowsPerBlock_ = 1;   // when whole rows fit
    std::int64_t piecesPerRow_ = 1;   // when they do not
    std::int64_t tokensPerPiece_ = 0;
    std::uint64_t count_ = 0;
    std::size_t maxBytes_ = 0;
};

} // namespace vellomar
