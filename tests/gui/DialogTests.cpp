// Browse, About and the dialogs and boxes the desktop builds for them.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "GuiSession.h"
#include "QtDesktop.h"

namespace vellomar {
namespace {

using test::TGuiSession;

// The filter both Browse commands are expected to pass: descriptions and patterns alternate
// between bars, and semicolons separate the patterns within one entry. This gives two entries,
// image files and all files.
const QString kOpenFilter =
    QStringLiteral("Image Files (*.bmp *.png *.jpg *.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|All Files|*.*");
// The whole bit mask is compared, so any bit that is missing or added makes the test fail.
constexpr unsigned kOpenOptions = ofHideReadOnly | ofFileMustExist | ofEnableSizing;

// One of the two Browse commands: its button, its name edit, the control its name enables.
struct TBrowse {
    // Used only in SCOPED_TRACE, so a failure names the command it came from.
    const char* name;
    // Each accessor takes the form because every iteration builds a fresh session, so widget
    // pointers cannot be captured once for all of them.
    std::function<QPushButton*(TFormMain&)> button;
    std::function<TLabeledEdit*(TFormMain&)> edit;
    std::function<QWidget*(TFormMain&)> enables;
};

// Both commands open the same dialog object, so each Browse test runs once for each entry to show
// they behave alike.
const TBrowse kBrowses[] = {
    {"image", [](TFormMain& f) { return f.ButtonBrowseInputFile; }, [](TFormMain& f) { return f.LabeledEditInputImage; },
     [](TFormMain& f) { return f.BitBtnConvert; }},
    {"mask", [](TFormMain& f) { return f.ButtonBrowseInputMask; }, [](TFormMain& f) { return f.LabeledEditInputMask; },
     [](TFormMain& f) { return f.CheckBoxUseMask; }},
};

// What a person sees of the window's state: every enabled flag, every text, every tick.
QStringList Snapshot(TFormMain& f) {
    QStringList state;
    // Each widget adds its name and whether it is enabled, then its text if it is a line edit,
    // then its tick state if it is any button, including push buttons that are never ticked.
    // Comparing lists taken before and after a click catches any change to these three.
    for (QWidget* w : f.findChildren<QWidget*>()) {
        state << w->objectName() + (w->isEnabled() ? " on" : " off");
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            state << edit->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            state << (button->isChecked() ? "ticked" : "clear");
    }
    return state;
}

// The field's text is shown as the dialog's file name unchanged, whether it is empty, a bare name
// or a full path.
TEST(Browse, ShowsTheSharedDialogStartingFromTheFieldsText) {
    for (const TBrowse& b : kBrowses) {
        for (const char* start : {"", "bare.bmp", "/full/path/to/picture.bmp"}) {
            SCOPED_TRACE(std::string(b.name) + " from \"" + start + '"');
            TGuiSession session;
            TFormMain& f = session.Form();
            session.Show();
            b.edit(f)->setText(start);
            // The cancel is queued before the click because the scripted desktop answers as soon
            // as the dialog is shown, and it reports a failure when no answer is queued.
            session.Desktop().Cancel();
            QTest::mouseClick(b.button(f), Qt::LeftButton);
            // ASSERT, not EXPECT, because the next line indexes Dialogs[0].
            ASSERT_EQ(session.Desktop().Dialogs.size(), 1u);
            const auto& shown = session.Desktop().Dialogs[0];
            EXPECT_EQ(shown.Title, "Input File");
            EXPECT_EQ(shown.Filter, kOpenFilter);
            EXPECT_EQ(shown.FilterIndex, 1);
            EXPECT_EQ(shown.DefaultExt, "bmp");
            EXPECT_EQ(shown.Options, kOpenOptions);
            EXPECT_EQ(shown.FileName, start);
        }
    }
}

// A confirmed name goes into the field and runs the field's change handler, which enables Convert
// for the image or Use Mask for the mask. Use Mask stays unticked and Save stays disabled.
TEST(Browse, AConfirmedNameReplacesTheFieldAndRunsItsChangeHandler) {
    for (const TBrowse& b : kBrowses) {
        for (const char* start : {"", "old.bmp"}) {
            SCOPED_TRACE(std::string(b.name) + " from \"" + start + '"');
            TGuiSession session;
            TFormMain& f = session.Form();
            session.Show();
            b.edit(f)->setText(start);
            session.Desktop().Confirm("/pictures/chosen.bmp");
            QTest::mouseClick(b.button(f), Qt::LeftButton);
            EXPECT_EQ(b.edit(f)->text(), "/pictures/chosen.bmp");
            EXPECT_TRUE(b.enables(f)->isEnabled());
            EXPECT_FALSE(f.CheckBoxUseMask->isChecked()) << "browsing does not tick Use Mask";
            EXPECT_FALSE(f.BitBtnSave->isEnabled());
        }
    }
}

TEST(Browse, CancelChangesNothing) {
    for (const TBrowse& b : kBrowses) {
        for (const char* start : {"", "kept.bmp"}) {
            SCOPED_TRACE(std::string(b.name) + " from \"" + start + '"');
            TGuiSession session;
            TFormMain& f = session.Form();
            session.Show();
            b.edit(f)->setText(start);
            // The snapshot is taken after the field is filled, so only the click's effects are
            // compared.
            const QStringList before = Snapshot(f);
            session.Desktop().Cancel();
            QTest::mouseClick(b.button(f), Qt::LeftButton);
            EXPECT_EQ(Snapshot(f), before);
            // A cancel also leaves the shared dialog's filter at the entry it started with.
            EXPECT_EQ(f.OpenDialogInputFile->FilterIndex, 1);
        }
    }
}

// All five clicks happen in one session, so the filter index carries from each dialog to the next.
TEST(Browse, TheFilterConfirmedLastIsSelectedNextTimeByEitherButton) {
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    auto& desktop = session.Desktop();
    struct Step {
        QPushButton* button;
        int confirmIndex; // 0: cancel with whatever is selected
        int shownIndex;   // the entry selected when the dialog opens
    };
    // Worked trace: Image opens at 1 and confirms 2. Mask then opens at 2, because the dialog is
    // shared, and cancels. Image opens at 2, because a cancel keeps the index. Mask opens at 2 and
    // confirms 1. Image then opens at 1.
    const Step steps[] = {
        {f.ButtonBrowseInputFile, 2, 1},
        {f.ButtonBrowseInputMask, 0, 2},
        {f.ButtonBrowseInputFile, 0, 2},
        {f.ButtonBrowseInputMask, 1, 2},
        {f.ButtonBrowseInputFile, 0, 1},
    };
    for (const Step& s : steps) {
        if (s.confirmIndex == 0)
            desktop.Cancel();
        else
            desktop.Confirm("/pictures/p.bmp", s.confirmIndex);
        QTest::mouseClick(s.button, Qt::LeftButton);
    }
    // Every click must have shown exactly one dialog before the indexes are compared by position.
    ASSERT_EQ(desktop.Dialogs.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(desktop.Dialogs[i].FilterIndex, steps[i].shownIndex) << "showing " << i;
}

// Uses real folders, because whether a folder exists decides whether the field's folder is used.
TEST(Browse, StartsInTheFolderOfTheFieldsNameElseInTheFolderUsedLast) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkdir("a") && dir.mkdir("b"));
    const QString a = dir.absoluteFilePath("a");
    const QString b = dir.absoluteFilePath("b");
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    struct Step {
        QPushButton* button;
        TLabeledEdit* field;
        QString text;      // in the field before Browse
        QString confirmed; // empty: cancel
        QString start;     // the folder the dialog opens in; empty for the platform's choice
    };
    // Worked trace: nothing has been confirmed yet, so the first two dialogs start in the
    // platform's choice. After a/p.bmp is confirmed, an empty mask field starts in a. A field
    // naming b/m.bmp starts in b, but cancelling leaves the remembered folder at a. A bare name,
    // or a path whose folder does not exist, falls back to a. Confirming b/m.bmp makes b the
    // folder an empty field starts in next.
    const Step steps[] = {
        {f.ButtonBrowseInputFile, f.LabeledEditInputImage, "", "", ""},
        {f.ButtonBrowseInputFile, f.LabeledEditInputImage, "", a + "/p.bmp", ""},
        {f.ButtonBrowseInputMask, f.LabeledEditInputMask, "", "", a},             // the folder used last
        {f.ButtonBrowseInputMask, f.LabeledEditInputMask, b + "/m.bmp", "", b},   // the field's folder
        {f.ButtonBrowseInputFile, f.LabeledEditInputImage, "bare.bmp", "", a},    // a bare name names no folder
        {f.ButtonBrowseInputFile, f.LabeledEditInputImage, root.path() + "/gone/x.bmp", "", a},
        {f.ButtonBrowseInputMask, f.LabeledEditInputMask, b + "/m.bmp", b + "/m.bmp", b},
        {f.ButtonBrowseInputFile, f.LabeledEditInputImage, "", "", b},
    };
    auto& desktop = session.Desktop();
    // Each step sets its field first, because the field's text is what the dialog starts from.
    for (const Step& s : steps) {
        s.field->setText(s.text);
        if (s.confirmed.isEmpty())
            desktop.Cancel();
        else
            desktop.Confirm(s.confirmed);
        QTest::mouseClick(s.button, Qt::LeftButton);
    }
    ASSERT_EQ(desktop.Dialogs.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(desktop.Dialogs[i].StartFolder, steps[i].start) << "showing " << i;
}

// Checks the exact caption, flags and layout of the text: the sentence, an empty line, then a
// one-line credit.
TEST(About, ShowsTheSentenceAnEmptyLineAndTheCreditUnderVellomar) {
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    QTest::mouseClick(f.BitBtnAbout, Qt::LeftButton);
    ASSERT_EQ(session.Desktop().Boxes.size(), 1u);
    const auto& box = session.Desktop().Boxes[0];
    EXPECT_EQ(box.Caption, "Vellomar");
    EXPECT_EQ(box.Flags, 0);
    const QString sentence = QStringLiteral("Convert bitmap images to VRML PixelTexture node\n\n");
    ASSERT_TRUE(box.Text.startsWith(sentence)) << box.Text.toStdString();
    // Everything after the sentence and its empty line must be a single line that is not blank.
    const QString credit = box.Text.mid(sentence.size());
    EXPECT_FALSE(credit.trimmed().isEmpty());
    EXPECT_FALSE(credit.contains(u'\n')) << "the credit is one line";
    // The box's text must also equal AboutText() exactly.
    EXPECT_EQ(box.Text.toStdString(), AboutText());
}

// The Qt dialogs, built as they would be shown.

QStringList ComboItems(const QFileDialog& dialog) {
    // The labels come from the combo box that Qt's widget-based file dialog names fileTypeCombo.
    // If it is absent the list is empty, so comparisons fail instead of dereferencing null.
    QStringList items;
    const auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (combo != nullptr)
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return items;
}

// BuildFileDialog is called directly, without executing the dialog, so its configuration can be
// inspected.
TEST(QtFileDialog, TheOpenDialogIsConfiguredAsTheWindowSetsItUp) {
    TGuiSession session;
    TFormMain& f = session.Form();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("picture.bmp"));

    struct Case {
        const char* fileName; // relative to the folder
        int filterIndex;
        int selectedEntry; // counted from 1
        const char* selectedFile;
    };
    // The filter index counts from 1, so 1 selects combo entry 0 and 2 selects entry 1. An index
    // of 7 has no entry and is expected to select the last one, 2. The name "typed" has no
    // extension, so the expected selection adds bmp.
    const Case cases[] = {
        {"picture.bmp", 1, 1, "picture.bmp"},
        {"picture.bmp", 2, 2, "picture.bmp"},
        {"typed", 1, 1, "typed.bmp"},       // the default extension is added
        {"picture.bmp", 7, 2, "picture.bmp"}, // an index past the end takes the last entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName + std::string(" #") + std::to_string(c.filterIndex));
        // An absolute name inside the temporary folder, so the dialog's directory can be checked
        // against that folder.
        f.OpenDialogInputFile->FileName = folder.filePath(c.fileName);
        f.OpenDialogInputFile->FilterIndex = c.filterIndex;
        const auto dialog = TQtDesktop::BuildFileDialog(*f.OpenDialogInputFile, &f);
        // Building must not show the dialog; only executing it does.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->parentWidget(), &f);
        EXPECT_EQ(dialog->windowTitle(), "Input File");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile) << "only an existing file can be confirmed";
        EXPECT_EQ(dialog->defaultSuffix(), "bmp");
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog->isSizeGripEnabled());
        // The test expects each filter's pattern to follow its description in parentheses, with
        // semicolons as spaces and *.* as *. The combo shows the descriptions alone.
        EXPECT_EQ(dialog->nameFilters(),
                  QStringList({"Image Files (*.bmp *.png *.jpg *.jpeg) (*.bmp *.png *.jpg *.jpeg)", "All Files (*)"}));
        EXPECT_EQ(ComboItems(*dialog), QStringList({"Image Files (*.bmp *.png *.jpg *.jpeg)", "All Files"}));
        const auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        // selectedEntry counts from 1, but the combo counts from 0.
        EXPECT_EQ(combo->currentIndex(), c.selectedEntry - 1);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_EQ(dialog->selectedFiles(), QStringList{folder.filePath(c.selectedFile)});
    }

    // A bare name is looked for in the start folder.
    f.OpenDialogInputFile->FileName = QStringLiteral("bare.bmp");
    // A bare name names no folder, so StartFolder supplies the directory, and the bare name is
    // resolved inside it.
    f.OpenDialogInputFile->StartFolder = folder.path();
    {
        const auto dialog = TQtDesktop::BuildFileDialog(*f.OpenDialogInputFile, &f);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_EQ(dialog->selectedFiles(), QStringList{folder.filePath("bare.bmp")});
    }
    // Cleared so the builds below do not inherit a start folder.
    f.OpenDialogInputFile->StartFolder.clear();

    // What a confirmed dialog gives back.
    QFile file(picture);
    // The file is created on disk because the Open dialog accepts only a file that exists.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    f.OpenDialogInputFile->FileName.clear();
    f.OpenDialogInputFile->FilterIndex = 1;
    const auto dialog = TQtDesktop::BuildFileDialog(*f.OpenDialogInputFile, &f);
    // The filter entries are visited as 2 and then 1, so each read-back differs from the value
    // before it: first from the starting 1, then from 2. This shows that ReadBack writes the index
    // instead of leaving it as it was.
    for (int entry : {2, 1}) {
        dialog->selectNameFilter(dialog->nameFilters().at(entry - 1));
        dialog->selectFile(picture);
        TQtDesktop::ReadBack(*dialog, *f.OpenDialogInputFile);
        EXPECT_EQ(f.OpenDialogInputFile->FileName, picture);
        EXPECT_EQ(f.OpenDialogInputFile->FilterIndex, entry);
    }
}

TEST(QtFileDialog, OpensLargeEnoughToShowEveryColumn) {
    TGuiSession session;
    TFormMain& f = session.Form();
    // The Save settings are passed as a TOpenDialog so that both dialogs go through the same build
    // routine.
    for (const TOpenDialog* settings : {static_cast<TOpenDialog*>(f.OpenDialogInputFile),
                                        static_cast<TOpenDialog*>(f.SaveDialogOutputFile)}) {
        const auto dialog = TQtDesktop::BuildFileDialog(*settings, &f);
        // Detail view is set so the columns exist. The events are then processed so that showing
        // and laying out finish before anything is measured.
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        QApplication::processEvents();
        const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QHeaderView* header = view->header();
        QStringList shown;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                shown << view->model()->headerData(i, Qt::Horizontal).toString();
        // Exactly four columns must be visible, and the header must fit within the viewport, or
        // the last column is clipped.
        EXPECT_EQ(shown.size(), 4) << shown.join(u',').toStdString();
        EXPECT_LE(header->length(), view->viewport()->width()) << "the last column is cut off";
        EXPECT_GE(dialog->width(), 800);
        EXPECT_GE(dialog->height(), 500);
        // Hidden before the next iteration, so only one dialog is on screen at a time.
        dialog->hide();
    }
}

TEST(QtFileDialog, TheSaveDialogAsksBeforeReplacingAndAddsNoExtension) {
    TGuiSession session;
    TFormMain& f = session.Form();
    const auto dialog = TQtDesktop::BuildFileDialog(*f.SaveDialogOutputFile, &f);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    // Without the DontConfirmOverwrite option, the dialog asks before it replaces an existing
    // file.
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    EXPECT_FALSE(dialog->windowTitle().isEmpty()) << "the platform's own title";
    EXPECT_EQ(ComboItems(*dialog), QStringList({"Text Files (*.txt)", "C Files (*.c)", "C++ Files (*.cpp)",
                                                "VRML Files (*.wrl)", "All Files (*.*)"}));
}

TEST(QtMessageBox, ShowsTheTextAsTextWithOneOkButtonAndTheIconOfItsFlags) {
    TGuiSession session;
    struct Case {
        int flags;
        QMessageBox::Icon icon;
    };
    // kBoxOk alone is expected to give no icon; adding kBoxIconError gives the Critical icon.
    const Case cases[] = {{kBoxOk, QMessageBox::NoIcon}, {kBoxOk | kBoxIconError, QMessageBox::Critical}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The text contains markup tags, so the test can show they are displayed literally and not
        // rendered.
        const QString text = QStringLiteral("Cannot open file <b>bold</b>.bmp");
        const auto box = TQtDesktop::BuildMessageBox(&session.Form(), text, "Caption", c.flags);
        EXPECT_EQ(box->windowTitle(), "Caption");
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << "a file name is never read as markup";
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    }
}

} // namespace
} // namespace vellomar
