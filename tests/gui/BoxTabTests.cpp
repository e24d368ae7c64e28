// The window's Box tab: the Output tab's text as it stands, read when the tab is shown and only then.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "BitmapWriter.h"
#include "BoxView.h"
#include "GuiSession.h"
#include "TestImages.h"
#include "vellomar/BoxScene.h"
#include "vellomar/ImageFieldReader.h"

namespace vellomar {
namespace {

class BoxTabTest : public ::testing::Test {
protected:
    void SetUp() override { session_.Show(); }

    TFormMain& Form() { return session_.Form(); }

    void ShowTab(QWidget* tab) {
        Form().PageControlOutput->setCurrentWidget(tab);
        QCoreApplication::processEvents();
    }

    // The view as the user sees it, and the colour at the middle of the unturned box's front face.
    QImage Shot() { return Form().BoxViewOutput->grab().toImage(); }
    static QRgb FrontCentre(const QImage& shot) {
        const TScreenPoint centre = TBoxCamera(shot.width(), shot.height()).Project(BoxFacePoint(bfFront, 0.5, 0.5));
        return shot.pixel(static_cast<int>(std::floor(centre.X)), static_cast<int>(std::floor(centre.Y)));
    }

    // Converts a one-pixel picture of that colour in the plain style, as Convert does.
    void Convert(TRGB colour) {
        const std::string file = dir_.Write("pixel.bmp", test::Bitmap24(test::MakeFilled(1, 1, colour)));
        Form().RunConvert(QString::fromStdString(file), {}, false, TConvertOptions{cmRGB, osPlainText, 32, false});
    }

    test::TGuiSession session_;
    test::TTempDir dir_;
};

TEST_F(BoxTabTest, ShowsTheOutputTextAsItStandsEditsIncluded) {
    Form().MemoOutput->setPlainText("1 1 3 0xff0000\n");
    ShowTab(Form().TabSheetBox);
    EXPECT_EQ(FrontCentre(Shot()), qRgb(255, 0, 0));
    EXPECT_TRUE(Form().BoxViewOutput->Message().isEmpty());

    ShowTab(Form().TabSheetOutput);
    Form().MemoOutput->setPlainText("1 1 1 0x80\n"); // an edit by hand
    ShowTab(Form().TabSheetBox);
    EXPECT_EQ(FrontCentre(Shot()), qRgb(102, 102, 102)) << "0.8 grey scaled by the intensity 128";
}

TEST_F(BoxTabTest, AnUnreadableTextShowsTheReadersMessageInPlaceOfTheBox) {
    const std::string text = "# too few values\n2 2 3 0xff0000 0x00ff00\n";
    std::string expected;
    try {
        ReadImageField(text);
        FAIL() << "the reader took a text with too few values";
    } catch (const EImageTextError& e) {
        EXPECT_GT(e.Line, 0) << "the message names its line";
        expected = e.what();
    }
    Form().MemoOutput->setPlainText(QString::fromStdString(text));
    ShowTab(Form().TabSheetBox);
    const QImage shot = Shot();
    EXPECT_EQ(Form().BoxViewOutput->Message(), QString::fromStdString(expected));
    EXPECT_EQ(shot.pixelColor(2, 2), Form().BoxViewOutput->palette().color(QPalette::Window)) << "no scene drawn";

    // Mended, the box is back.
    Form().MemoOutput->setPlainText("1 1 3 0x0000ff\n");
    EXPECT_EQ(FrontCentre(Shot()), qRgb(0, 0, 255));
    EXPECT_TRUE(Form().BoxViewOutput->Message().isEmpty());
}

TEST_F(BoxTabTest, ReadsTheTextOnlyWhenShownAndOncePerChange) {
    const TBoxView& view = *Form().BoxViewOutput;
    ShowTab(Form().TabSheetOutput);
    Convert(test::kRed);
    Form().MemoOutput->appendPlainText("# an edit");
    QCoreApplication::processEvents();
    EXPECT_EQ(view.TextReads(), 0) << "neither Convert nor an edit reads while the tab is hidden";

    ShowTab(Form().TabSheetBox);
    EXPECT_EQ(FrontCentre(Shot()), qRgb(255, 0, 0));
    Shot();
    EXPECT_EQ(view.TextReads(), 1) << "drawing again does not read again";

    // Convert (Enter) while the tab is shown: the new text is read once, when next drawn.
    Convert(test::kBlue);
    EXPECT_EQ(FrontCentre(Shot()), qRgb(0, 0, 255));
    EXPECT_EQ(view.TextReads(), 2);
}

} // namespace
} // namespace vellomar
