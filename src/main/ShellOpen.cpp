#include "ShellOpen.h"

#include <QString>
#include <QWidget>

#ifdef _WIN32
#include <string>

#include <QDir>
#include <QGuiApplication>

#define WIN32_LEAN_AND_MEAN
// Qt's Windows build defines it already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace vellomar {

void OpenWithDesktop(QWidget* owner, const QString& fileName) {
#ifdef _WIN32
    // Only the windows platform gives real window handles; the others' ids mean nothing here.
    HWND parent = nullptr;
    if (owner != nullptr && QGuiApplication::platformName() == QLatin1String("windows"))
        parent = reinterpret_cast<HWND>(owner->window()->winId());
    // The wide form, so that any name reaches the shell; no verb: the type's default action.
    const std::wstring path = QDir::toNativeSeparators(fileName).toStdWString();
    (void)ShellExecuteW(parent, nullptr, path.c_str(), nullptr, L"", SW_SHOW);
#else
    (void)owner;
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
#endif
}

} // namespace vellomar
