/*
 * Splits the pipe-separated filter strings of the file dialogs and forwards each dialog's Execute
 * to the desktop it was built with. The desktop reads and writes the dialog's public fields.
 */
#include "FileDialog.h"

#include <QStringList>
#include <QWidget>

#include "Desktop.h"

namespace vellomar {

std::vector<TFilterEntry> ParseFilter(const QString& filter) {
    std::vector<TFilterEntry> entries;
    if (filter.isEmpty())
        return entries;
    const QStringList parts = filter.split(u'|');
    // Parts are taken in pairs; with an odd count, the last part has no partner and is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1]});
    return entries;
}

TOpenDialog::TOpenDialog(QWidget* owner, IDesktop& desktop, TDialogKind kind)
    : QObject(owner), owner_(owner), desktop_(desktop), kind_(kind) {}

bool TOpenDialog::Execute() {
    return desktop_.ExecuteFileDialog(*this, owner_);
}

} // namespace vellomar
