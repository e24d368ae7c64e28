#pragma once

#include <functional>

#include <QStringList>

namespace vellomar {

class TFormMain;

// The names of `Vellomar PICTURE [MASK]`: at most the first two arguments after the program's
// name, decoded as the file system encodes names. Any further argument is ignored.
QStringList CommandLineNames(int argc, const char* const* argv);

// Writes the names into the image and mask fields as typing them would, so their change handlers
// run. Nothing is loaded or converted.
void OpenCommandLineNames(TFormMain& form, const QStringList& names);

// The program's start-up: an application object that Qt sees with a bare program name, so that
// none of Qt's own command-line options apply; the main window with the command line's names in
// its fields and then prepare (when given) applied to it; the event loop until the window closes.
void RunProgram(int argc, char** argv, const std::function<void(TFormMain&)>& prepare = {});

} // namespace vellomar
