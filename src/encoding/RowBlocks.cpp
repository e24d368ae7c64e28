/*
 * Cuts a picture's text into blocks near blockBytes. When a row fits, a block holds whole rows;
 * otherwise it holds an equal run of tokens within one row. Each buffer is sized from an upper
 * bound on a block's text.
 */
#include "RowBlocks.h"

#include <algorithm>

#include "PixelTokens.h"

namespace vellomar {

namespace {
// The longest token and its separator: ", " in a JSON array.
constexpr std::uint64_t kTokenBytes = std::max(TTokenWriter::kMaxLength, TDecimalTokenWriter::kMaxLength) + 2;
}

TRowBlocks::TRowBlocks(std::int32_t width, std::int32_t height, std::int32_t perLine, std::size_t frameBytes,
                       std::size_t blockBytes) noexcept
    : width_(width), height_(height), perLine_(perLine), frameBytes_(frameBytes) {
    const std::uint64_t rowBytes = std::max<std::uint64_t>(1, TextBound(static_cast<std::uint64_t>(width_)));
    std::uint64_t blockBound = rowBytes;
    // A row that fits takes as many whole rows as fit: rowBytes 1000 and blockBytes 65536 give 65
    // rows per block.
    if (rowBytes <= blockBytes) {
        rowsPerBlock_ = static_cast<std::int64_t>(blockBytes / rowBytes);
        tokensPerPiece_ = width_;
        count_ = static_cast<std::uint64_t>((height_ + rowsPerBlock_ - 1) / rowsPerBlock_);
        // The bound covers no more rows than the picture has, and at least one, so a picture
        // without rows still gets a buffer.
        blockBound = rowBytes * static_cast<std::uint64_t>(std::min(rowsPerBlock_, std::max<std::int64_t>(height_, 1)));
    } else {
        // n tokens touch at most n / perLine + 2 lines: TextBound(n) <= n * (kTokenBytes + frame) + 2 * frame.
        const std::uint64_t spare = blockBytes > 2 * frameBytes_ ? blockBytes - 2 * frameBytes_ : 0;
        // At least one token per piece, even when the frame alone exceeds blockBytes.
        tokensPerPiece_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(spare / (kTokenBytes + frameBytes_)));
        piecesPerRow_ = (width_ + tokensPerPiece_ - 1) / tokensPerPiece_;
        count_ = static_cast<std::uint64_t>(height_) * static_cast<std::uint64_t>(piecesPerRow_);
        blockBound = TextBound(static_cast<std::uint64_t>(tokensPerPiece_));
    }
    // Room for the bytes the last token's store writes past the text.
    maxBytes_ = static_cast<std::size_t>(blockBound) + TTokenWriter::kOverreach;
}

std::uint64_t TRowBlocks::TextBound(std::uint64_t tokens) const noexcept {
    return tokens * kTokenBytes + (tokens / static_cast<std::uint64_t>(perLine_) + 2) * frameBytes_;
}

TRowBlocks::TBlock TRowBlocks::Block(std::uint64_t b) const noexcept {
    const auto index = static_cast<std::int64_t>(b);
    if (piecesPerRow_ == 1) {
        const std::int64_t first = index * rowsPerBlock_;
        return {first, std::min(height_, first + rowsPerBlock_), 0, width_};
    }
    // Piece blocks: piecesPerRow_ 3, tokensPerPiece_ 100 and b 7 give row 2 and tokens 100 to 200,
    // the end cut at width_.
    const std::int64_t row = index / piecesPerRow_;
    const std::int64_t first = index % piecesPerRow_ * tokensPerPiece_;
    return {row, row + 1, first, std::min(width_, first + tokensPerPiece_)};
}

} // namespace vellomar
