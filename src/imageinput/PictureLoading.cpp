/*
 * Loads a picture from a named file or from memory, either whole or as rows. Whole loading runs
 * both steps through DecodePicture on a source that lives only for the call, so zero bytes give an
 * empty TRasterImage. Row loading returns the rows inside TRowsWithSource together with their
 * source, because some formats read the source while rows are asked for. Zero bytes give null.
 */
#include "vellomar/PictureLoading.h"

#include <utility>

#include "ByteSource.h"
#include "PictureDecoder.h"

namespace vellomar {

namespace {

// Rows that may read from their source, kept open with them.
template <class TSource>
class TRowsWithSource final : public TPictureRows {
public:
    // The base is built before the members, so rows still holds its rows when it is asked for
    // their size.
    TRowsWithSource(std::unique_ptr<TSource> source, std::unique_ptr<TPictureRows> rows) noexcept
        : TPictureRows(rows->Width(), rows->Height()), source_(std::move(source)), rows_(std::move(rows)) {}
    std::unique_ptr<TRowReader> Reader() const override { return rows_->Reader(); }

private:
    std::unique_ptr<TSource> source_;
    std::unique_ptr<TPictureRows> rows_; // after source_, so that it goes first
};

template <class TSource, class TName>
std::unique_ptr<TPictureRows> DecodeRows(const TName& name) {
    // The source is on the heap so that moving it into the wrapper keeps its address, which the
    // decoder and the rows hold.
    auto source = std::make_unique<TSource>(name);
    const std::unique_ptr<detail::TPictureDecoder> decoder = detail::ReadPictureHeader(*source);
    if (!decoder)
        return nullptr;
    std::unique_ptr<TPictureRows> rows = decoder->DecodeRows();
    return std::make_unique<TRowsWithSource<TSource>>(std::move(source), std::move(rows));
}

} // namespace

TRasterImage LoadPictureFile(const std::string& fileName) {
    detail::TFileSource source(fileName);
    return detail::DecodePicture(source);
}

TRasterImage LoadPictureMemory(std::span<const std::uint8_t> data) {
    detail::TMemorySource source(data);
    return detail::DecodePicture(source);
}

std::unique_ptr<TPictureRows> LoadPictureRows(const std::string& fileName) {
    return DecodeRows<detail::TFileSource>(fileName);
}

std::unique_ptr<TPictureRows> LoadPictureRowsMemory(std::span<const std::uint8_t> data) {
    return DecodeRows<detail::TMemorySource>(data);
}

} // namespace vellomar
