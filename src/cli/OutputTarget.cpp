#include "OutputTarget.h"

#include <cstdio>

#include "vellomar/ImageFieldWriter.h"
#include "vellomar/PlatformFiles.h"

namespace vellomar {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    const auto identity = platform::IdentityOf(a);
    return identity && identity == platform::IdentityOf(b);
}

// Stops the encoder at the first failed write: nothing after it can reach the file.
class TCheckedSink : public TTextBlocks {
public:
    explicit TCheckedSink(TLineFileWriter& writer) : writer_(writer) {}
    bool Put(std::string_view text) override {
        writer_.WriteText(text);
        return !writer_.Failed();
    }

private:
    TLineFileWriter& writer_;
};

} // namespace

std::optional<std::string> OutputOverwritesInput(const std::string& output, const std::string& image,
                                                 const std::string& mask) {
    if (output == kStandardOutputName)
        return std::nullopt;
    if (SameFile(output, image))
        return "Output file is the input image";
    if (!mask.empty() && SameFile(output, mask))
        return "Output file is the mask";
    return std::nullopt;
}

bool TOutputTarget::Open(const std::string& name) {
    toFile_ = name != kStandardOutputName;
    if (!toFile_) {
        writer_.Attach(stdout);
        return true;
    }
    if (!file_.Open(name))
        return false;
    writer_.Attach(file_.Stream());
    return true;
}

bool TOutputTarget::Write(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options,
                          bool durable) {
    TCheckedSink sink(writer_);
    TImageFieldWriter::WriteText(image, mask, options, sink, TTextMaking{.LineEnd = "\r\n"});
    const bool written = writer_.Close();
    if (!toFile_)
        return written;
    return written && file_.Commit(durable); // an uncommitted file is removed with file_
}

} // namespace vellomar
