#pragma once

#include "vellomar/SaveResult.h"

class QString;
class QTextDocument;

namespace vellomar {

// Writes the lines of a text view's document to fileName, each followed by CR LF: the text split
// at its line breaks, the piece after the last break counted only when it is not empty. ASCII goes
// out byte for byte, other characters in the locale's 8-bit encoding; a line separator inside a
// line is written as CR LF.
//
// An existing file is rewritten in place, so it keeps its hard links, owner and permissions. Room
// for the new text is reserved before the first old byte is overwritten, so a disk too full for it
// gives CannotWrite with the old file unchanged (where the file system can reserve room). Exactly
// the room the text takes is reserved, so a disk with just that room takes it. A named pipe nobody
// reads gives CannotCreate at once. With flushToDisk the data reaches the disk before Saved is
// returned.
TSaveResult WriteOutputFile(const QString& fileName, const QTextDocument& lines, bool flushToDisk = true);

} // namespace vellomar
