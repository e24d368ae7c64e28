/*
 * Accepts drops of one or two local files on the main window and its controls, through one event
 * filter installed on each of them. The dropped paths go into the image and mask name fields.
 * DroppedFiles decides whether a drag qualifies. Drag-enter and drag-move get the same verdict as
 * the drop, so the cursor already shows whether the drop will be taken.
 */
#include "FileDrop.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vellomar {

QStringList DroppedFiles(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    // A single bad entry rejects the whole drag: a third file, a non-local address or a folder.
    // The valid files in it are not used either.
    if (urls.isEmpty() || urls.size() > 2)
        return {};
    QStringList paths;
    for (const QUrl& url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (path.isEmpty() || QFileInfo(path).isDir())
            return {};
        paths << QDir::toNativeSeparators(path);
    }
    return paths;
}

TFileDropTarget::TFileDropTarget(QWidget& window, QLineEdit& imageName, QLineEdit& maskName)
    : QObject(&window), imageName_(imageName), maskName_(maskName) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QWidget* control : window.findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool TFileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    const QStringList files = DroppedFiles(*drop->mimeData());
    // Only a copy or a link: a drop accepted as a move would let the source delete the user's file.
    const Qt::DropActions allowed = drop->possibleActions() & (Qt::CopyAction | Qt::LinkAction);
    if (files.isEmpty() || allowed == Qt::IgnoreAction) {
        drop->ignore();
        return true;
    }
    // Copy is preferred when the source offers both copy and link; link is chosen only when copy
    // is not offered.
    drop->setDropAction((allowed & Qt::CopyAction) != 0 ? Qt::CopyAction : Qt::LinkAction);
    drop->accept();
    // Enter and move events end here, accepted; the names are written only when the drop itself
    // arrives.
    if (type != QEvent::Drop)
        return true;
    if (files.size() == 2) {
        imageName_.setText(files[0]);
        maskName_.setText(files[1]);
    } else {
        (watched == &maskName_ ? maskName_ : imageName_).setText(files[0]);
    }
    return true;
}

} // namespace vellomar
