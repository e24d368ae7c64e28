#include "FileDialog.h"

#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include "Desktop.h"

namespace vellomar {

std::vector<TFilterEntry> ParseFilter(const QString& filter) {
    std::vector<TFilterEntry> entries;
    if (filter.isEmpty())
        return entries;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1]});
    return entries;
}

TOpenDialog::TOpenDialog(QWidget* owner, IDesktop& desktop, TDialogKind kind)
    : QObject(owner), owner_(owner), desktop_(desktop), kind_(kind) {}

namespace {

// The existing folder a file name names, or empty: a bare name names none.
QString FolderOf(const QString& fileName) {
    const QString folder = QFileInfo(fileName).path();
    if (fileName.isEmpty() || folder == QLatin1String(".") || !QFileInfo(folder).isDir())
        return {};
    return QFileInfo(folder).absoluteFilePath();
}

} // namespace

bool TOpenDialog::Execute() {
    const QString named = FolderOf(FileName);
    StartFolder = named.isEmpty() ? lastFolder_ : named;
    if (!desktop_.ExecuteFileDialog(*this, owner_))
        return false;
    if (const QString confirmed = FolderOf(FileName); !confirmed.isEmpty())
        lastFolder_ = confirmed;
    return true;
}

} // namespace vellomar
