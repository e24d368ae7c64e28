#include "LineBuffer.h"

#include <cstring>

#include "PixelTokens.h"

namespace vellomar {

TLineBuffer::TLineBuffer(std::size_t maxTokens, std::string_view opening, std::string_view closing)
    : data_(std::make_unique<char[]>(opening.size() + maxTokens * (TTokenWriter::kMaxLength + 1) + closing.size() +
                                     TTokenWriter::kOverreach)),
      start_(data_.get() + opening.size()),
      closing_(closing) {
    std::memcpy(data_.get(), opening.data(), opening.size());
}

std::string_view TLineBuffer::Finish(char* end) const noexcept {
    std::memcpy(end, closing_.data(), closing_.size());
    return {data_.get(), static_cast<std::size_t>(end - data_.get()) + closing_.size()};
}

} // namespace vellomar
