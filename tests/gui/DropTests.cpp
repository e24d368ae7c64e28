// Files dropped on the window become its names, as typing them would.
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>

#include "GuiSession.h"

namespace vellomar {
namespace {

using test::TGuiSession;

// The places a drop can land: the window itself, a button, each name field, and the output view.
enum TTarget { tgWindow, tgButton, tgImageField, tgMaskField, tgMemo };

// Returns the widget that receives the drag events; tgWindow, and any value not listed, maps to
// the form itself.
QWidget* TargetWidget(TFormMain& f, TTarget target) {
    switch (target) {
    case tgButton:
        return f.BitBtnAbout;
    case tgImageField:
        return f.LabeledEditInputImage;
    case tgMaskField:
        return f.LabeledEditInputMask;
    case tgMemo:
        // Drag events over a QPlainTextEdit's text are delivered to its viewport, not to the edit
        // widget itself.
        return f.MemoOutput->viewport();
    case tgWindow:
        break;
    }
    return &f;
}

// Sends the drag's entry and then its drop; true when both were accepted.
bool Drop(QWidget& target, const QList<QUrl>& urls, Qt::DropActions actions, Qt::DropAction* done = nullptr) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // The drop is sent even when the entry was refused, so a widget that accepts the drop without
    // accepting the entry is caught by the check below.
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    EXPECT_EQ(enter.isAccepted(), drop.isAccepted()) << "the entry promises what the drop does";
    if (done != nullptr)
        *done = drop.dropAction();
    return enter.isAccepted() && drop.isAccepted();
}

// Each case uses a fresh session and then checks that only the expected names were set and nothing
// else changed.
TEST(FileDrop, FilesBecomeTheNamesAndAnythingElseIsRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QUrl pictureUrl = QUrl::fromLocalFile(folder.filePath(QStringLiteral("my picture é.bmp")));
    const QUrl maskUrl = QUrl::fromLocalFile(folder.filePath(QStringLiteral("mask.bmp")));
    // The fields show the names as the system writes them, as typed ones are.
    const QString picture = QDir::toNativeSeparators(pictureUrl.toLocalFile());
    const QString mask = QDir::toNativeSeparators(maskUrl.toLocalFile());
    const QUrl web(QStringLiteral("https://example.org/picture.bmp"));
    // Offers every action, so the window is free to choose copy or link.
    const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    struct Case {
        const char* name;
        TTarget target;
        QList<QUrl> urls;
        Qt::DropActions actions;
        bool accepted;
        QString image; // the names afterwards
        QString mask;
    };
    // Worked rules from the table: one file names the image, except when dropped on the mask
    // field, where it names the mask. Two files name the image and then the mask, wherever they
    // land. A web address, a folder, three files, a mix of a file and an address, or a move-only
    // offer are all refused and leave both names empty. A link-only offer is accepted.
    const Case cases[] = {
        {"a file on the window", tgWindow, {pictureUrl}, any, true, picture, ""},
        {"a file on a button", tgButton, {pictureUrl}, any, true, picture, ""},
        {"a file on the image field", tgImageField, {pictureUrl}, any, true, picture, ""},
        {"a file in the output view", tgMemo, {pictureUrl}, any, true, picture, ""},
        {"a file on the mask field", tgMaskField, {maskUrl}, any, true, "", mask},
        {"two files on the window", tgWindow, {pictureUrl, maskUrl}, any, true, picture, mask},
        {"two files on the mask field", tgMaskField, {pictureUrl, maskUrl}, any, true, picture, mask},
        {"a file offered only as a link", tgWindow, {pictureUrl}, Qt::LinkAction, true, picture, ""},
        {"a web address", tgWindow, {web}, any, false, "", ""},
        {"a web address on the mask field", tgMaskField, {web}, any, false, "", ""},
        {"a file and a web address", tgWindow, {pictureUrl, web}, any, false, "", ""},
        {"a folder", tgWindow, {QUrl::fromLocalFile(folder.path())}, any, false, "", ""},
        {"three files", tgWindow, {pictureUrl, maskUrl, pictureUrl}, any, false, "", ""},
        {"a file offered only to be moved", tgWindow, {pictureUrl}, Qt::MoveAction, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGuiSession session;
        TFormMain& f = session.Form();
        session.Show();
        Qt::DropAction done = Qt::IgnoreAction;
        EXPECT_EQ(Drop(*TargetWidget(f, c.target), c.urls, c.actions, &done), c.accepted);
        // An accepted drop must never have been carried out as a move.
        if (c.accepted) {
            EXPECT_NE(done, Qt::MoveAction) << "a move would let the source delete the file";
        }
        // For refused drops, the expected names are empty, so this also proves a refused drop
        // changed nothing.
        test::ExpectOnlyNamed(f, c.image, c.mask);
    }
}

// A dropped name replaces what was typed in that field and leaves the other field alone.
TEST(FileDrop, ADropReplacesANameAlreadyTyped) {
    TGuiSession session;
    TFormMain& f = session.Form();
    session.Show();
    f.LabeledEditInputImage->setText("typed.bmp");
    f.LabeledEditInputMask->setText("typed-mask.bmp");
    // A single file dropped on the mask field goes to the mask, so the image field keeps its typed
    // name.
    EXPECT_TRUE(Drop(*f.LabeledEditInputMask, {QUrl::fromLocalFile("/pictures/m.bmp")}, Qt::CopyAction));
    EXPECT_EQ(f.LabeledEditInputImage->text(), "typed.bmp");
    EXPECT_EQ(f.LabeledEditInputMask->text(), QDir::toNativeSeparators("/pictures/m.bmp"));
}

} // namespace
} // namespace vellomar
