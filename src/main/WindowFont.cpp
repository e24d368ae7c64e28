#include "WindowFont.h"

#include <QDebug>
#include <QFont>
#include <QFontInfo>

namespace vellomar {

void SubstituteWindowFont() {
    QFont::insertSubstitution(QString::fromLatin1(kDesignedFontFamily), QString::fromLatin1(kStandInFontFamily));
    const QString notice = MissingFontNotice(QString::fromLatin1(kDesignedFontFamily),
                                             QString::fromLatin1(kStandInFontFamily));
    if (!notice.isEmpty())
        qWarning().noquote() << notice;
}

QString MissingFontNotice(const QString& designed, const QString& standIn) {
    const QString drawn = QFontInfo(QFont(designed)).family();
    // QFontInfo reports the family drawn after substitution. The names are compared ignoring case,
    // so the presence of either font silences the notice.
    if (drawn.compare(designed, Qt::CaseInsensitive) == 0 || drawn.compare(standIn, Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral("Vellomar: the font %1 is not installed, so the window is drawn in %2 and its "
                          "labels may not line up; install %1 (Debian package fonts-liberation2).")
        .arg(standIn, drawn);
}

} // namespace vellomar
