#include "OutputFile.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <QByteArray>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include "FileNameBytes.h"
#include "vellomar/LineFileWriter.h"

namespace vellomar {

namespace {

// The block's text as bytes: a plain narrowing for ASCII, the common case, without a temporary.
// One branch-free pass narrows and checks at once, so that the compiler vectorises it. False when
// the text is not all ASCII; then it is converted again the slow way.
bool BlockBytes(const QString& text, std::string& out) {
    const auto size = static_cast<std::size_t>(text.size());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    out.resize(size);
    char* narrow = out.data();
    char16_t all = 0;
    for (std::size_t i = 0; i < size; ++i) {
        all = static_cast<char16_t>(all | in[i]);
        narrow[i] = static_cast<char>(in[i]);
    }
    if (all < 0x80)
        return true;
    QString copy = text;
    copy.replace(QChar::LineSeparator, QLatin1Char('\n')); // a soft break inside the line
    const QByteArray local = copy.toLocal8Bit();
    out.assign(local.constData(), static_cast<std::size_t>(local.size()));
    return false;
}

// A block is a line unless it is the empty piece after the last break.
bool IsLine(const QTextBlock& block) { return block.length() > 1 || block.next().isValid(); }

// The file's length if every character is one byte, exact for ASCII such as a conversion's text.
// Cheap: a block's length counts its break, and the break becomes CR LF.
std::uint64_t OneBytePerCharacterSize(const QTextDocument& lines) {
    std::uint64_t size = 0;
    for (QTextBlock block = lines.begin(); block.isValid() && IsLine(block); block = block.next())
        size += static_cast<std::uint64_t>(block.length()) + 1;
    return size;
}

// The length a line's bytes take in the file: each line feed in it, and its end, become CR LF.
std::uint64_t LineSize(const std::string& bytes) {
    return bytes.size() + static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 2;
}

// The exact length of the lines from block on.
std::uint64_t ExactSize(QTextBlock block, std::string& scratch) {
    std::uint64_t size = 0;
    for (; block.isValid() && IsLine(block); block = block.next()) {
        BlockBytes(block.text(), scratch);
        size += LineSize(scratch);
    }
    return size;
}

} // namespace

TSaveResult WriteOutputFile(const QString& fileName, const QTextDocument& lines, bool flushToDisk) {
    TLineFileWriter writer;
    if (!writer.Open(FileNameBytes(fileName)))
        return TSaveResult::CannotCreate;
    // Exactly the room an ASCII text needs: no more, so that a disk with just that room takes it.
    writer.Reserve(OneBytePerCharacterSize(lines));
    std::uint64_t done = 0; // bytes of the ASCII lines so far, needed at the first other line
    bool sizeKnown = false;
    std::string bytes;
    std::string scratch;
    for (QTextBlock block = lines.begin(); block.isValid() && IsLine(block) && !writer.Failed();
         block = block.next()) {
        if (BlockBytes(block.text(), bytes)) {
            writer.WriteBareLine(bytes); // a block's text holds no line feed
            done += bytes.size() + 2;
            continue;
        }
        if (!sizeKnown) {
            // Beyond ASCII a character may take more than one byte: reserve what the rest needs
            // before writing on.
            writer.Reserve(done + LineSize(bytes) + ExactSize(block.next(), scratch));
            sizeKnown = true;
        }
        writer.WriteLine(bytes); // a break inside the line became a line feed
    }
    return writer.Close(flushToDisk) ? TSaveResult::Saved : TSaveResult::CannotWrite;
}

} // namespace vellomar
