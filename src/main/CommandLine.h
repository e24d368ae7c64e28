#pragma once

#include <QStringList>

namespace vellomar {

class TFormMain;

// The names of `Vellomar PICTURE [MASK]`: at most the first two arguments after the program's
// name, decoded as the file system encodes names. Any further argument is ignored.
QStringList CommandLineNames(int argc, const char* const* argv);

// Writes the names into the image and mask fields as typing them would, so their change handlers
// run. Nothing is loaded or converted.
void OpenCommandLineNames(TFormMain& form, const QStringList& names);

} // namespace vellomar
