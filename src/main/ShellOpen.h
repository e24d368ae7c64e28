#pragma once

class QString;
class QWidget;

namespace vellomar {

// Asks the desktop to open a file with the application set for its type, as a double click on it
// would. On Windows that is the shell's default action, with owner's window as the parent of
// anything the shell shows. Neither waits for the application nor reports an outcome.
void OpenWithDesktop(QWidget* owner, const QString& fileName);

} // namespace vellomar
