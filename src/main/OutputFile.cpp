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

// Room reserved beyond one byte a character, for a few characters beyond ASCII typed by the user.
constexpr std::uint64_t kSpareRoom = 16 * 1024;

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

// The file's length if every character is one byte, which holds for a conversion's text. Cheap:
// a block's length counts its break, and the break becomes CR LF.
std::uint64_t OneBytePerCharacterSize(const QTextDocument& lines) {
    std::uint64_t size = 0;
    for (QTextBlock block = lines.begin(); block.isValid() && IsLine(block); block = block.next())
        size += static_cast<std::uint64_t>(block.length()) + 1;
    return size;
}

// The exact length of the lines from block on.
std::uint64_t ExactSize(QTextBlock block, std::string& scratch) {
    std::uint64_t size = 0;
    for (; block.isValid() && IsLine(block); block = block.next()) {
        BlockBytes(block.text(), scratch);
        size += scratch.size() + static_cast<std::uint64_t>(std::count(scratch.begin(), scratch.end(), '\n')) + 2;
    }
    return size;
}

} // namespace

TSaveResult WriteOutputFile(const QString& fileName, const QTextDocument& lines, bool flushToDisk) {
    TLineFileWriter writer;
    if (!writer.Open(FileNameBytes(fileName)))
        return TSaveResult::CannotCreate;
    writer.Reserve(OneBytePerCharacterSize(lines) + kSpareRoom);
    std::uint64_t done = 0;  // bytes written so far, counted until the exact length is reserved
    bool sizeKnown = false;
    std::string bytes;
    for (QTextBlock block = lines.begin(); block.isValid() && IsLine(block) && !writer.Failed();
         block = block.next()) {
        const bool ascii = BlockBytes(block.text(), bytes);
        if (!ascii && !sizeKnown) {
            // Beyond ASCII a character may take more than one byte: reserve what the rest needs
            // before writing on, in case the spare room does not hold it.
            writer.Reserve(done + ExactSize(block, bytes));
            sizeKnown = true;
            BlockBytes(block.text(), bytes);
        }
        writer.WriteLine(bytes);
        done += bytes.size() + 2;
    }
    return writer.Close(flushToDisk) ? TSaveResult::Saved : TSaveResult::CannotWrite;
}

} // namespace vellomar
