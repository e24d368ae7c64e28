#pragma once

#include <QObject>
#include <QStringList>

class QLineEdit;
class QMimeData;
class QWidget;

namespace vellomar {

// The plain paths of a drag that carries one or two local files and nothing else; empty for
// anything else (a web address, a folder, three files).
QStringList DroppedFiles(const QMimeData& data);

// Files dropped on a window become its names, as if typed: one file on the mask's name field names
// the mask, one file anywhere else the image, two files the image and then the mask. A drag of
// anything but files is refused; a drag of plain text is left to the control under it.
class TFileDropTarget : public QObject {
public:
    // Watches the window and every control it holds now.
    TFileDropTarget(QWidget& window, QLineEdit& imageName, QLineEdit& maskName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& imageName_;
    QLineEdit& maskName_;
};

} // namespace vellomar
