#include "LineBuffer.h"

#include <algorithm>

#include "PixelTokens.h"

namespace vellomar {

namespace {
constexpr std::size_t kMaxTokenLength = std::max(TTokenWriter::kMaxLength, TDecimalTokenWriter::kMaxLength);
constexpr std::size_t kMaxSeparatorLength = 2; // ", " in a JSON array
} // namespace

TLineBuffer::TLineBuffer(std::size_t maxTokens, std::string_view opening, std::string_view closing)
    : data_(std::make_unique<char[]>(opening.size() + maxTokens * (kMaxTokenLength + kMaxSeparatorLength) +
                                     closing.size() + TTokenWriter::kOverreach)),
      start_(data_.get() + opening.size()),
      closing_(closing) {
    std::copy(opening.begin(), opening.end(), data_.get());
}

std::string_view TLineBuffer::Finish(char* end) const noexcept {
    std::copy(closing_.begin(), closing_.end(), end);
    return {data_.get(), static_cast<std::size_t>(end - data_.get()) + closing_.size()};
}

} // namespace vellomar
