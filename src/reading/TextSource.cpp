/*
 * Reads a regular file into one kChunk-sized buffer that each Next call fills again, so a returned
 * chunk holds only until the next call.
 */
#include "TextSource.h"

#include "vellomar/Exception.h"
#include "vellomar/RegularFile.h"

namespace vellomar::reading {

TFileSource::TFileSource(const std::string& fileName) {
    file_.reset(OpenRegularFile(fileName, size_));
    if (!file_)
        throw Exception("Cannot open file " + fileName);
    // With the stream unbuffered, fread fills buffer_ directly.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0); // our buffer does the chunking
    buffer_.resize(kChunk);
}

std::string_view TFileSource::Next() {
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    // Zero bytes with no error is the end of the file, returned as an empty chunk.
    if (got == 0 && std::ferror(file_.get()))
        throw Exception("Stream read error");
    return {buffer_.data(), got};
}

} // namespace vellomar::reading
