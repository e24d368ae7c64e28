// The application object: its title, the default error display, failures escaping handlers and
// start-up, and how the event loop ends.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "GuiSession.h"

namespace vellomar {
namespace {

using test::TGuiSession;

// The cases fix the title rule: take the part after the last '/' or '\', cut it at its first dot,
// and lower-case every character but the first. So "C:\Program Files\VELLO.MAR.EXE" gives "VELLO"
// and then "Vello". Dots in folder names do not count, and a name that starts with a dot leaves an
// empty title. The first character keeps its case, so "vellomar" stays lower, and lower-casing
// also reaches letters beyond ASCII.
TEST(ApplicationTitle, DerivedFromTheExecutableName) {
    struct Case { const char* path; const char* title; };
    const Case cases[] = {
        {"Vellomar", "Vellomar"},
        {"/usr/local/bin/Vellomar", "Vellomar"},
        {"VELLOMAR", "Vellomar"},
        {"vellomar", "vellomar"},
        {"/opt/tools/MyTool.exe.old", "Mytool"},
        {"C:\\Program Files\\VELLO.MAR.EXE", "Vello"},
        {"/home/u/dir.with.dots/Converter", "Converter"},
        {"/home/u/.hidden", ""},
        {"\xc3\x84RGER.bin", "\xc3\x84rger"},
        {"", ""},
    };
    // Streaming the path names the failing case, since one test holds all of them.
    for (const Case& c : cases)
        EXPECT_EQ(TitleFromExecutableName(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

// The cases trace a comparison of the last character with '.', code 46. A letter, digit, '?', ']'
// or '/' is above it and gains a full stop. '.', '!', ')', ',', '-' and a space are left as they
// are. An empty message has no last character and stays empty rather than becoming ".".
TEST(ErrorDisplay, AddsAFullStopAfterCharactersAboveIt) {
    struct Case { const char* message; const char* shown; };
    const Case cases[] = {
        {"Cannot open file a.bmp", "Cannot open file a.bmp."},
        {"Stream read error", "Stream read error."},
        {"Ends in a digit 7", "Ends in a digit 7."},
        {"Really?", "Really?."},
        {"[bracket]", "[bracket]."},
        {"path/", "path/."}, // '/' is code 47, just above '.'
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(aside)", "(aside)"},
        {"trailing comma,", "trailing comma,"},
        {"trailing space ", "trailing space "},
        {"dash-", "dash-"}, // '-' is code 45
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorDisplayText(c.message), c.shown) << '"' << c.message << '"';
}

TEST(ErrorDisplay, ShowsAnErrorBoxUnderTheApplicationTitle) {
    TGuiSession session;
    for (const char* message : {"Bitmap image is not valid", ""}) {
        // Cleared on each round, so the one box counted is the one this message raised; the empty
        // message goes through the same text rule.
        session.Desktop().Boxes.clear();
        Application->ShowException(Exception(message));
        ASSERT_EQ(session.Desktop().Boxes.size(), 1u);
        EXPECT_EQ(session.Desktop().Boxes[0].Text, QString::fromStdString(ErrorDisplayText(message)));
        EXPECT_EQ(session.Desktop().Boxes[0].Caption, Application->Title());
        EXPECT_EQ(session.Desktop().Boxes[0].Flags, kBoxOk | kBoxIconError);
    }
    EXPECT_EQ(Application->Title(), "gui_tests"); // the test program's own name
}

// The failures a handler may let escape, and what the error box then says.
struct TFailure {
    const char* name;
    std::function<void()> raise;
    const char* shown;
};

// The program's Exception shows its message with a full stop, std::bad_alloc shows a fixed "Out of
// memory.", and another std::exception shows what() with a full stop. A thrown value that is no
// exception, an int here, still gets a box, but with empty text.
const TFailure kFailures[] = {
    {"Exception", [] { throw Exception("Cannot open file missing.bmp"); }, "Cannot open file missing.bmp."},
    {"bad_alloc", [] { throw std::bad_alloc(); }, "Out of memory."},
    {"runtime_error", [] { throw std::runtime_error("disk on fire"); }, "disk on fire."},
    {"not an exception", [] { throw 42; }, ""},
};

// An object whose event handler fails, as a window's might.
class TFailingObject : public QObject {
public:
    explicit TFailingObject(std::function<void()> raise) : raise_(std::move(raise)) {}
    // Only the User event runs raise_. Every raise_ in kFailures throws, so the base
    // QObject::event is never reached for that event and the failure leaves event() into the loop.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            raise_();
        return QObject::event(event);
    }

private:
    std::function<void()> raise_;
};

TEST(FailureInAHandler, EscapingAnEventIsShownAndTheLoopGoesOn) {
    for (const TFailure& f : kFailures) {
        SCOPED_TRACE(f.name);
        TGuiSession session;
        TFailingObject failing(f.raise);
        bool laterEventRan = false;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        // The failing event and this zero-time timer wait in the same loop. Only this callback
        // calls quit, so exec returning 0 with laterEventRan set shows that the loop went on after
        // the failure.
        QTimer::singleShot(0, [&] {
            laterEventRan = true;
            QCoreApplication::quit();
        });
        // If the loop stalls, this ends it after five seconds with 1, which fails the check below
        // instead of hanging the test.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_TRUE(laterEventRan);
        ASSERT_EQ(session.Desktop().Boxes.size(), 1u);
        EXPECT_EQ(session.Desktop().Boxes[0].Text, f.shown);
        EXPECT_EQ(session.Desktop().Boxes[0].Caption, Application->Title());
        EXPECT_EQ(session.Desktop().Boxes[0].Flags, kBoxOk | kBoxIconError);
    }
}

TEST(FailureInAHandler, EndsTheCommandThereAndTheWindowStillWorks) {
    for (const TFailure& f : kFailures) {
        SCOPED_TRACE(f.name);
        TGuiSession session;
        session.Show();
        TFormMain& form = session.Form();
        form.LabeledEditInputImage->setText("before.bmp");
        // Act makes the next dialog run f.raise instead of answering. The click then fails inside
        // Browse, and the edit must keep its old name.
        session.Desktop().Act(f.raise); // the failure comes while the Browse dialog is open
        QTest::mouseClick(form.ButtonBrowseInputFile, Qt::LeftButton);

        ASSERT_EQ(session.Desktop().Boxes.size(), 1u);
        EXPECT_EQ(session.Desktop().Boxes[0].Text, f.shown);
        EXPECT_EQ(form.LabeledEditInputImage->text(), "before.bmp");

        // With the edit empty, Convert is disabled. A confirmed Browse then fills the name and
        // enables Convert, so the command still works in full after a failure.
        form.LabeledEditInputImage->clear();
        EXPECT_FALSE(form.BitBtnConvert->isEnabled());
        session.Desktop().Confirm("/pictures/after.bmp");
        QTest::mouseClick(form.ButtonBrowseInputFile, Qt::LeftButton);
        EXPECT_EQ(form.LabeledEditInputImage->text(), "/pictures/after.bmp");
        EXPECT_TRUE(form.BitBtnConvert->isEnabled());
        EXPECT_TRUE(form.isVisible());
    }
}

// A window that cannot be built.
class TBrokenForm : public TForm {
public:
    TBrokenForm() { throw Exception("Window cannot be built"); }
};

TEST(StartUp, AFailureIsShownAndTheWindowNeverAppears) {
    TGuiSession session;
    TBrokenForm* broken = nullptr;
    // With the constructor throwing, the pointer is left nullptr, and the failure ends as an error
    // box with the added full stop, not as an escaping exception.
    Application->Start(broken);
    EXPECT_EQ(broken, nullptr);
    ASSERT_EQ(session.Desktop().Boxes.size(), 1u);
    EXPECT_EQ(session.Desktop().Boxes[0].Text, "Window cannot be built.");
    EXPECT_EQ(session.Desktop().Boxes[0].Caption, Application->Title());
}

TEST(StartUp, CreateFormFillsTheReferenceAndTheFirstFormIsTheMainWindow) {
    TGuiSession session;
    // Building the session already made the main form: FormMain is set and is the application's
    // main form, but hidden until Run.
    ASSERT_NE(FormMain, nullptr);
    EXPECT_EQ(Application->MainForm(), FormMain);
    EXPECT_FALSE(FormMain->isVisible()); // not shown before Run
}

TEST(StartUp, TheCommandLineNamesThePictureAndTheMaskAndConvertsNothing) {
    // The folder does not exist, so any load would raise an error box. The empty box list after
    // Run shows that the names were only put into the edits.
    const char* const picture = "/nowhere/caf\xc3\xa9.bmp"; // a load would show an error box
    const char* const mask = "/nowhere/mask.bmp";
    struct Case {
        const char* name;
        std::vector<const char*> commandLine;
        QString image;
        QString mask;
    };
    // Only the two arguments after the program name count. Extra ones are ignored, and an empty
    // picture name still lets the mask name through.
    const Case cases[] = {
        {"no names", {"Vellomar"}, "", ""},
        {"a picture", {"Vellomar", picture}, QString::fromUtf8(picture), ""},
        {"a picture and a mask", {"Vellomar", picture, mask}, QString::fromUtf8(picture), mask},
        {"more arguments than two", {"Vellomar", picture, mask, "third.bmp", "--help"}, QString::fromUtf8(picture), mask},
        {"an empty picture name", {"Vellomar", "", mask}, "", mask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGuiSession session(c.commandLine);
        TFormMain& f = session.Form();
        // This runs once Run has started the loop. It checks the edits and then closes the window,
        // which is what lets Run return.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            test::ExpectOnlyNamed(f, c.image, c.mask);
            f.close();
        });
        Application->Run();
        EXPECT_TRUE(session.Desktop().Boxes.empty());
    }
}

TEST(EventLoop, EndsWhenTheMainWindowIsClosedWhicheverWay) {
    struct Case {
        const char* name;
        std::function<void(TFormMain&)> close;
    };
    const Case cases[] = {
        {"Quit button", [](TFormMain& f) { QTest::mouseClick(f.BitBtnQuit, Qt::LeftButton); }},
        {"Esc", [](TFormMain& f) { QTest::keyClick(f.focusWidget(), Qt::Key_Escape); }},
        {"Alt+Q", [](TFormMain& f) { QTest::keyClick(&f, Qt::Key_Q, Qt::AltModifier); }},
        {"close box", [](TFormMain& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGuiSession session;
        TFormMain& form = session.Form();
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            c.close(form);
        });
        bool timedOut = false;
        // If closing does not end Run, this quits after five seconds and sets timedOut, failing
        // the test instead of hanging it.
        QTimer::singleShot(5000, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        Application->Run();
        EXPECT_FALSE(timedOut);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(session.Desktop().Boxes.empty()) << "closing asks nothing";
    }
}

} // namespace
} // namespace vellomar
