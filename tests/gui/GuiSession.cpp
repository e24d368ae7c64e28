/*
 * Implements the test doubles declared alongside: a desktop that records each message box and file
 * dialog and answers dialogs from a queue filled beforehand, a check that the window holds only
 * its two names, and a session that builds the application and main window the way the entry
 * routine does. A session first sets the platform variables, then creates the application,
 * installs the scripted desktop, and opens the main form with the command line's names. The
 * destructor then checks that every scripted answer was used.
 */
#include "GuiSession.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "CommandLine.h"

namespace vellomar::test {

namespace {

// These live at namespace scope because QApplication keeps references to argc and argv, and they
// must outlive every application a session creates.
int argc = 1;
char programName[] = "gui_tests";
char* argv[] = {programName, nullptr};

} // namespace

int TScriptedDesktop::ShowMessage(QWidget*, const QString& text, const QString& caption, int flags) {
    Boxes.push_back({text, caption, flags});
    return kBoxResultOk;
}

// The dialog's settings are recorded before any answer is taken, so cancelled dialogs and
// unscripted ones appear in Dialogs too.
bool TScriptedDesktop::ExecuteFileDialog(TOpenDialog& dialog, QWidget*) {
    Dialogs.push_back({dialog.Title, dialog.Filter, dialog.FilterIndex, dialog.DefaultExt, dialog.Options, dialog.FileName,
                       dialog.StartFolder});
    // An empty queue fails the running test but still returns false, so the code under test takes
    // its cancel path instead of hanging.
    if (Answers.empty()) {
        ADD_FAILURE() << "a file dialog was shown with no answer scripted";
        return false;
    }
    // The answers are consumed first in, first out, so they must be queued in the order the
    // dialogs will open.
    const std::optional<TAnswer> answer = std::move(Answers.front());
    Answers.pop_front();
    // A nullopt entry, from Cancel, means the dialog was dismissed and the TOpenDialog is left
    // untouched.
    if (!answer)
        return false;
    // Act runs code while the dialog counts as open, for example a nested click, and then reports
    // a cancel.
    if (answer->Act) {
        answer->Act();
        return false;
    }
    // Only on confirm are the name and the filter index written back, as a real dialog would write
    // the user's choice.
    dialog.FileName = answer->FileName;
    dialog.FilterIndex = answer->FilterIndex;
    return true;
}

void ExpectOnlyNamed(TFormMain& form, const QString& image, const QString& mask) {
    EXPECT_EQ(form.LabeledEditInputImage->text(), image);
    EXPECT_EQ(form.LabeledEditInputMask->text(), mask);
    EXPECT_EQ(form.BitBtnConvert->isEnabled(), !image.isEmpty());
    EXPECT_EQ(form.CheckBoxUseMask->isEnabled(), !mask.isEmpty());
    EXPECT_FALSE(form.CheckBoxUseMask->isChecked());
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    EXPECT_EQ(form.MemoOutput->toPlainText(), "\n");
    EXPECT_TRUE(form.ImagePreview->Picture().isNull());
}

// The command line's names are parsed and opened as the entry routine does, so the window starts
// in the same state as a real launch.
TGuiSession::TGuiSession(const std::vector<const char*>& commandLine) {
    // A platform already chosen in the environment is kept; otherwise the offscreen platform lets
    // the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // On Windows the offscreen platform reads its fonts from one folder, named by QT_QPA_FONTDIR;
    // Wine passes no QT_ variable of the host on, so the tests name it under a name of their own.
    if (const QByteArray fonts = qgetenv("VELLOMAR_TEST_FONT_DIR"); !fonts.isEmpty())
        qputenv("QT_QPA_FONTDIR", fonts);
    // The application must exist before any widget is created, so it is built before the desktop
    // is installed or the form is opened.
    application_ = std::make_unique<TApplication>(argc, argv);
    auto desktop = std::make_unique<TScriptedDesktop>();
    // The raw pointer is kept because ownership moves to Application on the next line, and the
    // tests still need the concrete type to script answers.
    desktop_ = desktop.get();
    Application->SetDesktop(std::move(desktop));
    const QStringList names = CommandLineNames(static_cast<int>(commandLine.size()), commandLine.data());
    Application->Open(FormMain, [&names](TFormMain& form) { OpenCommandLineNames(form, names); });
}

// Answers left over mean the test expected a dialog that never opened.
TGuiSession::~TGuiSession() {
    EXPECT_TRUE(desktop_->Answers.empty()) << "scripted answers left unused";
}

// The wait ends when the window becomes active; a timeout is reported as a failure, not an
// exception, so the test goes on.
void TGuiSession::Show() {
    FormMain->show();
    FormMain->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(FormMain));
}

} // namespace vellomar::test
