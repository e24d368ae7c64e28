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

// The encoder's blocks straight into the file, without a copy; stops the encoder at the first
// failed write, since nothing after it can reach the file.
class TFileBlocks : public TTextBlocks {
public:
    explicit TFileBlocks(TTextFile& file) : file_(file) {}
    bool Put(std::string_view text) override {
        file_.Write(text.data(), text.size());
        return !file_.Failed();
    }

private:
    TTextFile& file_;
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
        text_.Attach(stdout);
        return true;
    }
    if (!file_.Open(name))
        return false;
    text_.Attach(file_.Stream());
    return true;
}

bool TOutputTarget::Write(const TPictureRows& image, const TRasterImage* mask, const TConvertOptions& options,
                          bool durable) {
    // The encoder's blocks are large: a stream buffer would only split each into two writes.
    std::setvbuf(toFile_ ? file_.Stream() : stdout, nullptr, _IONBF, 0);
    // The file system writes a new file out when it is renamed over an old one, and a flush
    // waits for it: begun as the blocks come, that writing overlaps the encoding.
    if (toFile_ && (file_.ReplacesOldFile() || durable))
        text_.WriteOutAsWritten();
    TFileBlocks blocks(text_);
    TImageFieldWriter::WriteText(image, mask, options, blocks, TTextMaking{.LineEnd = "\r\n"});
    const bool written = text_.Close();
    if (!toFile_)
        return written;
    return written && file_.Commit(durable); // an uncommitted file is removed with file_
}

TPngWrite TOutputTarget::WritePicture(const TSFImage& texture, bool durable) {
    const TPngWrite outcome = WriteTexturePng(texture, toFile_ ? file_.Stream() : stdout);
    const bool flushed = text_.Close(); // flushes the stream the picture went to, and lets go of it
    if (outcome != TPngWrite::Written)
        return outcome; // an uncommitted file is removed with file_
    return flushed && (!toFile_ || file_.Commit(durable)) ? TPngWrite::Written : TPngWrite::Failed;
}

} // namespace vellomar
