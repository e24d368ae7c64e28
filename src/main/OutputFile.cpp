#include "OutputFile.h"

#include <cstdint>
#include <string>

#include <QByteArray>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include "FileNameBytes.h"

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
bool IsLine(const QTextBlock& block) { return block.isValid() && (block.length() > 1 || block.next().isValid()); }

// Cheap: a block's length counts its break, which is not one of the line's characters.
std::uint64_t OneBytePerCharacterSize(const QTextDocument& lines) {
    std::uint64_t size = 0;
    for (QTextBlock block = lines.begin(); IsLine(block); block = block.next())
        size += SavedAsciiLineSize(static_cast<std::uint64_t>(block.length() - 1));
    return size;
}

// The exact bytes of the lines from block on.
std::uint64_t ExactSize(QTextBlock block) {
    std::uint64_t size = 0;
    std::string bytes;
    for (; IsLine(block); block = block.next()) {
        BlockBytes(block.text(), bytes);
        size += SavedLineSize(bytes);
    }
    return size;
}

} // namespace

TSaveResult WriteOutputFile(const QString& fileName, const QTextDocument& lines, bool flushToDisk) {
    TTextSave save;
    if (!save.Open(FileNameBytes(fileName), OneBytePerCharacterSize(lines)))
        return TSaveResult::CannotCreate;
    std::string bytes;
    for (QTextBlock block = lines.begin(); IsLine(block) && !save.Failed(); block = block.next()) {
        if (BlockBytes(block.text(), bytes))
            save.AddAscii(bytes); // a block's text holds no line feed
        else
            save.AddOther(bytes, [&] { return ExactSize(block.next()); }); // a soft break became a line feed
    }
    return save.Close(flushToDisk);
}

} // namespace vellomar
