// Convert and Save through the real window: lines, previews, messages, saved bytes, the desktop hand-off.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>

#include "BitmapWriter.h"
#include "FifoWatchdog.h"
#include "GuiSession.h"
#include "LineVector.h"
#include "SmallDisk.h"
#include "TestImages.h"
#include "vellomar/ImageFieldWriter.h"
#include "vellomar/OutputStyles.h"

namespace vellomar {
namespace {

namespace fs = std::filesystem;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kGrey128;
using test::kRed;
using test::kWhite;
using Lines = std::vector<std::string>;

// The view's lines as Save reads them: split at the breaks, a last empty piece is no line.
Lines ViewLines(const QPlainTextEdit& view) {
    Lines lines;
    // A block is skipped only when it is empty and also the last one. So "ab\n" (blocks "ab" and
    // "") gives one line, and "a\n\n" gives "a" and an empty line.
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        if (!(b.text().isEmpty() && !b.next().isValid()))
            lines.push_back(b.text().toStdString());
    return lines;
}

class ConvertSaveTest : public ::testing::Test {
protected:
    void SetUp() override { session_.Show(); }

    TFormMain& Form() { return session_.Form(); }
    test::TScriptedDesktop& Desktop() { return session_.Desktop(); }

    // Fills the controls and presses Convert.
    void Convert(const std::string& image, const std::string& mask = "", bool useMask = false, int style = 0,
                 int colors = 0, const QString& perLine = "32", bool upper = false) {
        // perLine goes in as raw text, so a test can feed what a user might type. style and colors
        // are item indexes into the two radio groups.
        Form().LabeledEditInputImage->setText(QString::fromStdString(image));
        Form().LabeledEditInputMask->setText(QString::fromStdString(mask));
        Form().CheckBoxUseMask->setChecked(useMask);
        Form().RadioGroupOutput->Items().at(style)->setChecked(true);
        Form().RadioGroupColors->Items().at(colors)->setChecked(true);
        Form().LabeledEditPixelsPerLine->setText(perLine);
        Form().CheckBoxUppercase->setChecked(upper);
        Form().BitBtnConvert->click();
    }

    // The expected lines come from the encoder run directly with the same options.
    Lines Encoded(const TRasterImage& image, const TRasterImage* mask, const TConvertOptions& options) const {
        test::TLineVector lines;
        TImageFieldWriter::Write(image, mask, options, lines);
        return lines.Lines;
    }

    // Presses Save and confirms fileName in the dialog.
    void Save(const fs::path& fileName) {
        // The answer is queued before the click because the Save dialog opens during the click and
        // takes the next scripted answer.
        Desktop().Confirm(QString::fromStdString(fileName.string()));
        Form().BitBtnSave->click();
    }

    std::vector<QString> BoxTexts() const {
        std::vector<QString> texts;
        for (const auto& box : session_.Desktop().Boxes)
            texts.push_back(box.Text);
        return texts;
    }

    test::TGuiSession session_;
    test::TTempDir dir_;
    const TRasterImage image_ = test::MakeImage({{kRed, kGreen, kBlue}, {kBlack, kWhite, kGrey128}});
    const TRasterImage mask_ = test::MakeImage({{kWhite, kWhite, kBlack}, {kBlack, kGrey128, kWhite}});
    const TRasterImage other_ = test::MakeFilled(5, 4, kBlue);
    // These use dir_ and the images above, so they must stay declared after them: members are
    // initialised in declaration order.
    const std::string imageFile_ = dir_.Write("image.bmp", test::Bitmap24(image_));
    const std::string maskFile_ = dir_.Write("mask.bmp", test::Bitmap24(mask_));
    const std::string otherFile_ = dir_.Write("other.bmp", test::Bitmap24(other_));
    // A file of zero bytes; the path on the next line is never written, so no file exists there.
    const std::string emptyFile_ = dir_.Write("empty.bmp", {});
    const std::string missingFile_ = (dir_.Path() / "missing.bmp").string();
};

TEST_F(ConvertSaveTest, ConvertFillsTheViewWithTheEncoderLines) {
    // The cursor set here must still be on top after Convert, and one restore must leave none. So
    // Convert leaves the override cursors as it found them.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // The expected options show that " 2x" is read as 2 per line, and that items 1 and 1 give
    // osCSource and cmGrayscale, in upper case.
    Convert(imageFile_, maskFile_, true, 1, 1, " 2x", true);
    EXPECT_EQ(ViewLines(*Form().MemoOutput), Encoded(image_, &mask_, {cmGrayscale, osCSource, 2, true}));
    EXPECT_TRUE(Desktop().Boxes.empty());
    EXPECT_EQ(Form().ImagePreview->Picture().size(), QSize(3, 2));
    EXPECT_EQ(Form().ImageMask->Picture().size(), QSize(3, 2));
    EXPECT_EQ(Form().ImagePreview->Picture().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_TRUE(Form().BitBtnSave->isEnabled());
    EXPECT_FALSE(Form().MemoOutput->isHidden());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor); // the cursor set before is back
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Form().PageControlOutput->currentWidget(), Form().TabSheetMask); // the tab is not switched

    // A second conversion replaces every line of the first.
    Convert(otherFile_, "", false, 2);
    // Item 2 gives osVRMLBox; without a mask, the Mask preview goes back to empty.
    EXPECT_EQ(ViewLines(*Form().MemoOutput), Encoded(other_, nullptr, {cmRGB, osVRMLBox, 32, false}));
    EXPECT_TRUE(Form().ImageMask->Picture().isNull());
}

// Each mask failure shows one "Error" box with flags 16 and converts the picture unmasked, so Save
// stays enabled. A 2x2 mask differs from the 3x2 picture in width, a 3x1 mask in height. With Use
// mask off, a missing name raises no box, and an empty name with it on raises none either.
TEST_F(ConvertSaveTest, MaskCases) {
    const std::string narrow = dir_.Write("narrow.bmp", test::Bitmap24(test::MakeFilled(2, 2, kWhite)));
    const std::string low = dir_.Write("low.bmp", test::Bitmap24(test::MakeFilled(3, 1, kWhite)));
    struct Case {
        std::string mask;
        bool useMask;
        std::vector<QString> boxes;
        bool masked;
    };
    const Case cases[] = {
        {maskFile_, true, {}, true},
        {emptyFile_, true, {"Cannot load the mask"}, false},
        {narrow, true, {"Mask dimensions differ from image"}, false},
        {low, true, {"Mask dimensions differ from image"}, false},
        {missingFile_, false, {}, false}, // not wanted: never opened
        {"", true, {}, false},
    };
    for (const Case& c : cases) {
        Desktop().Boxes.clear();
        Convert(imageFile_, c.mask, c.useMask);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.mask;
        for (const auto& box : Desktop().Boxes) {
            EXPECT_EQ(box.Caption, "Error");
            EXPECT_EQ(box.Flags, 16);
        }
        // {} is the default options, which match Convert's defaults: first items and 32 per line.
        EXPECT_EQ(ViewLines(*Form().MemoOutput), Encoded(image_, c.masked ? &mask_ : nullptr, {}));
        EXPECT_EQ(Form().ImageMask->Picture().isNull(), !c.masked);
        EXPECT_TRUE(Form().BitBtnSave->isEnabled());
    }
}

// Each case follows a good masked conversion, so its leftovers can be told apart. In every case
// the view ends empty, the Mask tab keeps the earlier mask and no override cursor is left.
TEST_F(ConvertSaveTest, FailuresLeaveTheWindowAsWritten) {
    const std::string bomb = dir_.Write("bomb.bmp", test::RunLengthBomb(16384, 16384));
    struct Case {
        std::string image;
        std::string mask;
        QString box;
        QString caption;
        bool imageChanged;
        bool saveEnabled;
    };
    std::vector<Case> cases = {
        {missingFile_, "", "Cannot open file " + QString::fromStdString(missingFile_) + ".", "Gui_tests", false, true},
        {emptyFile_, "", "Cannot load the bitmap", "Error", true, false},
        {otherFile_, missingFile_, "Cannot open file " + QString::fromStdString(missingFile_) + ".", "Gui_tests", true,
         true},
        {bomb, "", "Bitmap image is too large.", "Gui_tests", false, true},
    };
#ifndef _WIN32 // a Windows folder holds no named pipe
    const std::string fifo = dir_.MakeFifo("pipe.bmp"); // refused at once: the window never waits on it
    cases.push_back({fifo, "", "Cannot open file " + QString::fromStdString(fifo) + ".", "Gui_tests", false, true});
    // As a mask name, the pipe fails after the picture has loaded, so the preview already shows
    // the 5x4 picture.
    cases.push_back({otherFile_, fifo, "Cannot open file " + QString::fromStdString(fifo) + ".", "Gui_tests", true, true});
#endif
    for (const Case& c : cases) {
        Desktop().Boxes.clear();
        Convert(imageFile_, maskFile_, true); // a good conversion first
        const QImage maskBefore = Form().ImageMask->Picture();
        Convert(c.image, c.mask, true);
        ASSERT_EQ(Desktop().Boxes.size(), 1u) << c.image;
        EXPECT_EQ(Desktop().Boxes[0].Text, c.box);
        // Compared without case, so only the letters of each caption are pinned.
        EXPECT_EQ(Desktop().Boxes[0].Caption.toLower(), c.caption.toLower());
        EXPECT_TRUE(ViewLines(*Form().MemoOutput).empty());
        // Only the empty picture file clears the preview and disables Save. Open failures and the
        // too-large picture keep the old 3x2 preview, and a mask failure keeps the new 5x4 one.
        if (c.image == emptyFile_)
            EXPECT_TRUE(Form().ImagePreview->Picture().isNull());
        else
            EXPECT_EQ(Form().ImagePreview->Picture().size(), c.imageChanged ? QSize(5, 4) : QSize(3, 2));
        EXPECT_EQ(Form().ImageMask->Picture(), maskBefore) << "the Mask tab keeps the previous mask";
        EXPECT_EQ(Form().BitBtnSave->isEnabled(), c.saveEnabled);
        EXPECT_FALSE(Form().MemoOutput->isHidden());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ConvertSaveTest, SavedBytesFollowTheViewsLines) {
    struct Case { QString text; std::string bytes; };
    // Every line, the last one included, ends in CR LF, so "a\nb" gains one break. Empty text
    // writes zero bytes, and a line separator inside a block splits it into two lines.
    const Case cases[] = {
        {"", ""},
        {"ab\n", "ab\r\n"},
        {"a\nb", "a\r\nb\r\n"},          // no final break
        {"a\n\n", "a\r\n\r\n"},          // two final breaks leave one empty line
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},  // an empty line inside
        {QString("x") + QChar::LineSeparator + "y", "x\r\ny\r\n"}, // a break inside a line
        {QString::fromUtf8("\xC3\xA9t\xC3\xA9\n"), "\xC3\xA9t\xC3\xA9\r\n"},
        {QString(10000, 'f'), std::string(10000, 'f') + "\r\n"}, // no line length limit
    };
    Convert(imageFile_);
    int n = 0;
    for (const Case& c : cases) {
        Form().MemoOutput->setPlainText(c.text);
        // Each case gets its own file, so no case reads bytes an earlier one left.
        const fs::path target = dir_.Path() / ("saved" + std::to_string(n++));
        Save(target);
        EXPECT_EQ(test::ReadFileBytes(target), c.bytes) << c.text.left(20).toStdString();
    }
    // Pasted text with line feeds reaches the file with CR LF.
    Form().MemoOutput->clear();
    // Unlike setPlainText, this inserts as typing or pasting does. Its bare line feed still
    // reaches the file as CR LF, and a final CR LF is added.
    Form().MemoOutput->insertPlainText("p\nq");
    Save(dir_.Path() / "pasted");
    EXPECT_EQ(test::ReadFileBytes(dir_.Path() / "pasted"), "p\r\nq\r\n");
    EXPECT_TRUE(Desktop().Boxes.empty());
}

// The file type a style's row names is the dialog's entry for that style's extension.
TEST_F(ConvertSaveTest, EachWindowStylesFileTypeIsTheEntryOfItsExtension) {
    // The filter alternates description and pattern, and SaveFilterIndex counts from 1, so entry
    // i's pattern sits at 2*i-1: index 4 gives parts[7], "*.wrl".
    const QStringList parts = Form().SaveDialogOutputFile->Filter.split(u'|');
    for (const TStyleRow& row : kOutputStyles) {
        if (row.ItemIndex < 0)
            continue;
        ASSERT_LT(2 * row.SaveFilterIndex - 1, parts.size()) << row.Name;
        EXPECT_EQ(parts[2 * row.SaveFilterIndex - 1], QStringLiteral("*.") + QLatin1String(row.Extension)) << row.Name;
    }
}

TEST_F(ConvertSaveTest, SaveAfterConvertWritesTheLinesAndHandsVrmlToTheDesktop) {
    Convert(imageFile_, maskFile_, true, 0);
    const Lines lines = ViewLines(*Form().MemoOutput);
    std::string expected;
    for (const std::string& l : lines)
        expected += l + "\r\n";

    struct Case { int style; int filterIndex; bool opened; };
    // Items 0, 1 and 2 select filter entries 1, 2 and 4, and only the VRML entry is opened by the
    // desktop. The bytes are the view's lines with CR LF whichever style is chosen.
    for (const Case& c : {Case{0, 1, false}, Case{1, 2, false}, Case{2, 4, true}}) {
        Desktop().OpenedDocuments.clear();
        Form().RadioGroupOutput->Items().at(c.style)->setChecked(true); // save in another style than converted
        const fs::path target = dir_.Path() / ("out" + std::to_string(c.style)); // no extension is added
        Save(target);
        EXPECT_EQ(Desktop().Dialogs.back().FilterIndex, c.filterIndex);
        EXPECT_EQ(test::ReadFileBytes(target), expected);
        EXPECT_EQ(Desktop().OpenedDocuments,
                  c.opened ? std::vector<QString>{QString::fromStdString(target.string())} : std::vector<QString>{});
    }
    // The dialog: the five entries, an overwrite prompt, no default extension, the last name filled in.
    const auto& shown = Desktop().Dialogs;
    EXPECT_EQ(shown[0].Filter, "Text Files (*.txt)|*.txt|C Files (*.c)|*.c|C++ Files (*.cpp)|*.cpp|"
                               "VRML Files (*.wrl)|*.wrl|All Files (*.*)|*.*");
    EXPECT_TRUE(shown[0].Options & ofOverwritePrompt);
    EXPECT_EQ(shown[0].DefaultExt, "");
    EXPECT_EQ(shown[0].FileName, "");
    // The second dialog starts with the name the first was confirmed with.
    EXPECT_EQ(shown[1].FileName, QString::fromStdString((dir_.Path() / "out0").string()));
}

TEST_F(ConvertSaveTest, AFileWithOtherHardLinksIsRewrittenInPlace) {
    Convert(imageFile_);
    const fs::path target = dir_.Path() / "existing.txt";
    const fs::path link = dir_.Path() / "link.txt";
    // The old file is longer than the new text, and a second name is linked to it.
    std::ofstream(target) << std::string(5000, 'z');
    fs::create_hard_link(target, link);
    Save(target);
    // Both names read the same new bytes, so Save wrote into the existing file rather than putting
    // a new file under the name.
    EXPECT_EQ(test::ReadFileBytes(link), test::ReadFileBytes(target));
    EXPECT_EQ(test::ReadFileBytes(target).substr(0, 11), "image 3 2 3");
}

TEST_F(ConvertSaveTest, ADiskTooFullForTheTextKeepsTheOldFile) {
    // A 64 KiB disk; where none can be mounted, the test is skipped with the reason.
    test::TSmallDisk disk(64);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const fs::path target = disk.Path() / "old.wrl";
    std::string old;
    for (int i = 0; old.size() < 30000; ++i)
        old += "old line " + std::to_string(i) + "\r\n";
    std::ofstream(target, std::ios::binary) << old;
    Convert(imageFile_, "", false, 2);
    // 100000 characters cannot fit, so Save must fail with the old bytes intact.
    Form().MemoOutput->setPlainText(QString(100000, 'n')); // more than the disk holds
    Save(target);
    ASSERT_EQ(BoxTexts(), std::vector<QString>{"Cannot write output file"});
    EXPECT_EQ(test::ReadFileBytes(target), old);
    // A failure on a new name leaves no file, and neither failure is opened by the desktop despite
    // the VRML style.
    Save(disk.Path() / "new.wrl");
    EXPECT_FALSE(fs::exists(disk.Path() / "new.wrl")) << "a new file is not left half-written";
    EXPECT_TRUE(Desktop().OpenedDocuments.empty());

    // A text that fits replaces it, cut to its own length.
    Desktop().Boxes.clear();
    // The shorter text replaces the old one, and the file is cut to its 7 bytes, with no old tail
    // left.
    Form().MemoOutput->setPlainText("short");
    Save(target);
    EXPECT_TRUE(Desktop().Boxes.empty());
    EXPECT_EQ(test::ReadFileBytes(target), "short\r\n");
}

// Save reserves exactly the room the text takes: a disk with just that room takes it, and one without
// it keeps the old file exactly, even when a line beyond ASCII asks for more room part-way.
TEST_F(ConvertSaveTest, SaveNeedsExactlyTheRoomOfTheText) {
    Convert(imageFile_);
    struct Case { QString text; std::string old; bool saved; };
    // The first text plus CR LF is 65534 + 2 = 65536 bytes, the whole disk. The second, at one
    // byte a character, would be 10000 + 2 + 28000 + 2 = 38004 bytes and fit. But each é takes two
    // UTF-8 bytes, so 66004 are needed and the old 8000 bytes must survive.
    const Case cases[] = {
        {QString(65534, 'n'), "", true}, // with CR LF, the whole 64 KiB
        // One byte a character fits; the two bytes of each é do not.
        {QString(10000, 'a') + "\n" + QString(28000, QChar(0xE9)), std::string(8000, 'z'), false},
    };
    for (const Case& c : cases) {
        // A fresh disk for each case, so the first case's full file does not take the second's
        // room.
        test::TSmallDisk disk(64);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason();
        const fs::path target = disk.Path() / "out.txt";
        if (!c.old.empty())
            std::ofstream(target, std::ios::binary) << c.old;
        Desktop().Boxes.clear();
        Form().MemoOutput->setPlainText(c.text);
        Save(target);
        if (c.saved) {
            EXPECT_TRUE(Desktop().Boxes.empty());
            EXPECT_EQ(test::ReadFileBytes(target), c.text.toStdString() + "\r\n");
        } else {
            EXPECT_EQ(BoxTexts(), std::vector<QString>{"Cannot write output file"});
            EXPECT_EQ(test::ReadFileBytes(target), c.old);
        }
    }
}

TEST_F(ConvertSaveTest, CancelAndFailedSavesTouchNothingAndCallNoDesktop) {
    Convert(imageFile_, "", false, 2); // the VRML box style, where a good save opens the file
    const Lines before = ViewLines(*Form().MemoOutput);

    // A cancelled dialog writes nothing and shows no box.
    Desktop().Cancel();
    Form().BitBtnSave->click();
    EXPECT_TRUE(Desktop().Boxes.empty());

    struct Case { fs::path target; QString box; };
    // A missing folder, or a folder itself, cannot be created as a file. /dev/full below opens but
    // refuses writes, which gives the other message.
    std::vector<Case> cases = {
        {dir_.Path() / "no-folder" / "x.wrl", "Cannot create output file"},
        {dir_.Path(), "Cannot create output file"}, // a folder
    };
#ifndef _WIN32 // a Windows folder holds no named pipe
    const std::string fifo = dir_.MakeFifo("pipe.wrl");
    const test::TFifoWatchdog watchdog(fifo); // a window stuck waiting for a reader is freed
    cases.push_back({fifo, "Cannot create output file"}); // a named pipe nobody reads
#endif
    if (fs::exists("/dev/full"))
        cases.push_back({"/dev/full", "Cannot write output file"});
    for (const Case& c : cases) {
        Desktop().Boxes.clear();
        Save(c.target);
        ASSERT_EQ(Desktop().Boxes.size(), 1u) << c.target;
        EXPECT_EQ(Desktop().Boxes[0].Text, c.box);
        EXPECT_EQ(Desktop().Boxes[0].Caption, "Error");
        EXPECT_EQ(Desktop().Boxes[0].Flags, 16);
    }
    // Save does not create a missing folder on its way.
    EXPECT_FALSE(fs::exists(dir_.Path() / "no-folder"));
#ifndef _WIN32
    EXPECT_FALSE(watchdog.Fired()) << "Save waited for a reader of the pipe";
#endif
    // Although the style is the VRML box one, no failed save is opened by the desktop, and the
    // text and the Save button stay as they were.
    EXPECT_TRUE(Desktop().OpenedDocuments.empty());
    EXPECT_EQ(ViewLines(*Form().MemoOutput), before); // nothing the user has is lost
    EXPECT_TRUE(Form().BitBtnSave->isEnabled());
}

} // namespace
} // namespace vellomar
