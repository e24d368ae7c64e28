/*
 * Builds one field line in a single allocation: the opening is copied in once, tokens are written
 * from Start(), and Finish puts the closing after them.
 */
#include "LineBuffer.h"

#include <algorithm>

#include "PixelTokens.h"

namespace vellomar {

// Room for maxTokens tokens, each with its separator, plus the closing and the kOverreach bytes a
// token's store may write past its end.
TLineBuffer::TLineBuffer(std::size_t maxTokens, std::string_view opening, std::string_view closing)
    : data_(std::make_unique<char[]>(opening.size() + maxTokens * (TTokenWriter::kMaxLength + 1) + closing.size() +
                                     TTokenWriter::kOverreach)),
      start_(data_.get() + opening.size()),
      closing_(closing) {
    std::copy(opening.begin(), opening.end(), data_.get());
}

std::string_view TLineBuffer::Finish(char* end, bool continued) const noexcept {
    std::copy(closing_.begin(), closing_.end(), end);
    const std::string_view piece = Piece(end, continued);
    return {piece.data(), piece.size() + closing_.size()};
}

} // namespace vellomar
