/*
 * Implements the one application object: a title taken from the executable's name, ownership of
 * every window made through CreateForm, and failures from event handling or start-up shown in an
 * error box. The global Application points at the object from its construction until its
 * destruction.
 */
#include "Application.h"

#include <algorithm>

#include <QIcon>

#include "QtDesktop.h"
#include "WindowFont.h"

// The icons are linked from a static library: their registration has to be asked for by name.
static void InitIconResource() {
    Q_INIT_RESOURCE(icons);
}

namespace vellomar {

TApplication* Application = nullptr;

QString TitleFromExecutableName(const QString& path) {
    // The later of the last slash or backslash ends the folder. With neither, folderEnd is -1 and
    // the whole path is kept. For example, "C:\bin\VELLOMAR.exe" becomes "VELLOMAR", then
    // "Vellomar".
    const qsizetype folderEnd = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QString name = path.mid(folderEnd + 1);
    const qsizetype stop = name.indexOf(u'.');
    if (stop >= 0)
        name.truncate(stop);
    return name.left(1) + name.mid(1).toLower();
}

Exception AsException(std::exception_ptr failure) {
    return Exception(FailureMessage(failure));
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(TitleFromExecutableName(applicationFilePath())),
      desktop_(std::make_unique<TQtDesktop>()) {
    Application = this;
}

TApplication::~TApplication() {
    // Windows are destroyed newest first. After each one is destroyed, Forget clears the caller's
    // reference to it. mainForm_ is cleared before its window is freed.
    while (!forms_.empty()) {
        TOwnedForm owned = std::move(forms_.back());
        forms_.pop_back();
        if (owned.Form.get() == mainForm_)
            mainForm_ = nullptr;
        owned.Form.reset();
        owned.Forget();
    }
    Application = nullptr;
}

void TApplication::Initialize() {
    // The desktop matches the window to its task-bar button and menu entry by these.
    setApplicationName(title_);
    setDesktopFileName(QStringLiteral("vellomar"));
    SubstituteWindowFont();
    InitIconResource();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/vellomar/icons/vellomar-%1.png").arg(size));
    setWindowIcon(icon);
}

void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> forget) {
    TForm* created = form.get();
    forms_.push_back({std::move(form), std::move(forget)});
    // Only the first adopted window becomes the main one.
    if (mainForm_ == nullptr)
        mainForm_ = created;
}

void TApplication::Run() {
    if (mainForm_ == nullptr)
        return;
    mainForm_->show();
    exec();
}

void TApplication::ShowException(const Exception& failure) {
    ShowMessage(ErrorDisplayText(failure.Message), title_.toStdString(), kErrorFlags);
}

int TApplication::ShowMessage(const std::string& text, const std::string& caption, int flags) {
    // The main window owns the box only while it is visible; otherwise the box has no owner.
    QWidget* owner = mainForm_ != nullptr && mainForm_->isVisible() ? mainForm_ : nullptr;
    return desktop_->ShowMessage(owner, QString::fromStdString(text), QString::fromStdString(caption), flags);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailure(std::current_exception());
        // The failed event counts as not handled.
        return false;
    }
}

void TApplication::ShowFailure(std::exception_ptr failure) noexcept {
    try {
        ShowException(AsException(failure));
    } catch (...) {
        // The error box itself failed (no memory left for it): nothing remains to show it with.
    }
}

} // namespace vellomar
