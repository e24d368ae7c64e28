#pragma once

#include "vellomar/TextSave.h"

class QString;
class QTextDocument;

namespace vellomar {

// Writes the lines of a text view's document to fileName as TTextSave saves them, each followed
// by CR LF: the text split at its line breaks, the piece after the last break counted only when
// it is not empty. ASCII goes out byte for byte, other characters in the locale's 8-bit encoding;
// a line separator inside a line is written as CR LF. With flushToDisk the data reaches the disk
// before Saved is returned.
TSaveResult WriteOutputFile(const QString& fileName, const QTextDocument& lines, bool flushToDisk = true);

} // namespace vellomar
