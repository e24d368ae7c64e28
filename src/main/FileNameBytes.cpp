/*
 * Encodes a file name into the byte string that the loader and the saver take, choosing the
 * encoding by platform.
 */
#include "FileNameBytes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vellomar {

std::string FileNameBytes(const QString& name) {
#ifdef _WIN32
    return name.toUtf8().toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

} // namespace vellomar
