// The window's commands against a recording view: what they show, enable and write, in order.
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "LineVector.h"
#include "TestImages.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/MainCommands.h"

namespace vellomar {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Events = std::vector<std::string>;

// Formats a picture's size as width, "x" and height, so a 3 by 2 picture reads "3x2" and an empty
// picture or a dropped mask reads "0x0".
std::string SizeOf(const TRasterImage& picture) {
    return std::to_string(picture.Width()) + "x" + std::to_string(picture.Height());
}

// Every call as one word or two; the output's lines are kept apart.
class TRecordingView : public IMainView {
public:
    // Records the text, caption and flags in one entry and always answers kBoxResultOk, so a
    // command that waits on a box goes on as if it was accepted.
    int ShowMessage(const std::string& text, const std::string& caption, int flags) override {
        Calls.push_back("box " + text + " | " + caption + " | " + std::to_string(flags));
        return kBoxResultOk;
    }
    void ShowPicture(const TRasterImage& picture) override { Calls.push_back("picture " + SizeOf(picture)); }
    void ShowMask(const TRasterImage& mask) override { Calls.push_back("mask " + SizeOf(mask)); }
    void EnableConvert(bool enabled) override { Calls.push_back(enabled ? "convert on" : "convert off"); }
    void EnableUseMask(bool enabled) override { Calls.push_back(enabled ? "use mask on" : "use mask off"); }
    void EnableSave(bool enabled) override { Calls.push_back(enabled ? "save on" : "save off"); }
    // Empties the kept lines as well, so lines from an earlier command never count toward the next
    // one's header check.
    void ClearOutput() override {
        Calls.push_back("clear");
        Output.Lines.clear();
    }
    // Brackets the writer with "busy" and "idle" so a test can see when the output was written;
    // the lines go to Output, not to Calls.
    void FillOutput(const std::function<void(TOutputLines&)>& write) override {
        Calls.push_back("busy");
        write(Output);
        Calls.push_back("idle");
    }
    int OutputStyleItem() const override { return StyleItem; }
    // Confirm false plays a cancelled dialog, after which the save command must stop before
    // "save".
    bool AskSaveFileName(int filterIndex) override {
        Calls.push_back("ask " + std::to_string(filterIndex));
        return Confirm;
    }
    // Returns the preset Result, so each way a save can end can be fed to RunSave.
    TSaveResult SaveOutput() override {
        Calls.push_back("save");
        return Result;
    }
    void OpenSavedFile() override { Calls.push_back("open"); }

    Events Calls;
    test::TLineVector Output;
    // The index of the selected style button; -1 plays a window with no button selected.
    int StyleItem = 0;
    bool Confirm = true;
    TSaveResult Result = TSaveResult::Saved;
};

class ConvertCommand : public ::testing::Test {
protected:
    // An empty maskName means no mask is named; useMask plays the Use Mask box, and the options
    // stay at their defaults.
    TConvertRequest Request(const std::string& image, const std::string& maskName = {}, bool useMask = true) {
        return {{image, maskName, useMask}, TConvertOptions{}};
    }

    // Declared first because members are initialized in declaration order, and every file below is
    // written into it.
    test::TTempDir dir;
    const std::string picture = dir.Write("picture.bmp", test::Bitmap24(test::MakeFilled(3, 2, test::kRed)));
    const std::string mask = dir.Write("mask.bmp", test::Bitmap24(test::MakeFilled(3, 2, test::kWhite)));
    const std::string otherSize = dir.Write("wide.bmp", test::Bitmap24(test::MakeFilled(4, 2, test::kWhite)));
    // Zero bytes, so loading it gives an empty image rather than a load error.
    const std::string empty = dir.Write("empty.bmp", test::TBytes{});
    // Only a name: nothing is written there, so opening it throws.
    const std::string missing = (dir.Path() / "missing.bmp").string();
    TRecordingView view;
};

TEST_F(ConvertCommand, ShowsLoadsWritesAndEnablesSaveInThisOrder) {
    const std::string cannotLoadMask = "box Cannot load the mask | Error | 16";
    const std::string sizeDiffers = "box Mask dimensions differ from image | Error | 16";
    struct Case {
        const char* name;
        TConvertRequest request;
        Events calls;
        const char* header; // the output's first line
    };
    // The header's last number is 3 without a mask and 4 when a mask is used, so a dropped mask
    // shows there as well as in the calls.
    const Case cases[] = {
        {"no mask", Request(picture), {"clear", "picture 3x2", "mask 0x0", "busy", "idle", "save on"}, "image 3 2 3"},
        {"a mask", Request(picture, mask), {"clear", "picture 3x2", "mask 3x2", "busy", "idle", "save on"}, "image 3 2 4"},
        {"a mask named, Use Mask off", Request(picture, mask, false),
         {"clear", "picture 3x2", "mask 0x0", "busy", "idle", "save on"}, "image 3 2 3"},
        {"an Empty mask is dropped after its message", Request(picture, empty),
         {"clear", "picture 3x2", cannotLoadMask, "mask 0x0", "busy", "idle", "save on"}, "image 3 2 3"},
        {"a mask of another size is dropped after its message", Request(picture, otherSize),
         {"clear", "picture 3x2", sizeDiffers, "mask 0x0", "busy", "idle", "save on"}, "image 3 2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture view serves every case, so its calls and output are reset before each run.
        view = {};
        RunConvert(view, c.request);
        EXPECT_THAT(view.Calls, ElementsAreArray(c.calls));
        // Stops this case before Lines[0] is read from an empty vector.
        ASSERT_FALSE(view.Output.Lines.empty());
        EXPECT_EQ(view.Output.Lines[0], c.header);
    }
}

TEST_F(ConvertCommand, AnEmptyPictureIsShownThenRefusedAndDisablesSave) {
    RunConvert(view, Request(empty, mask));
    // The empty picture is still shown, as 0x0, before its message; no "mask", "busy" or "idle"
    // follows, so nothing is written.
    EXPECT_THAT(view.Calls, ElementsAre("clear", "picture 0x0", "box Cannot load the bitmap | Error | 16", "save off"));
    EXPECT_TRUE(view.Output.Lines.empty());
}

// The text of a 1 KB picture one pixel wide and 2^20 + 1 high has a line more than the view holds:
// measured before the view is touched, refused with a message that names the converter.
TEST_F(ConvertCommand, ATextTooLargeForTheViewIsRefusedBeforeItIsWritten) {
    const std::string tall = dir.Write("tall.bmp", test::RunLengthBomb(1, (1 << 20) + 1));
    RunConvert(view, Request(tall));
    // No "busy" or "idle" appears, so the view's output is never filled; Save is turned off after
    // the message.
    EXPECT_THAT(view.Calls, ElementsAre("clear", "picture 1x1048577", "mask 0x0",
                                        "box The text is too large for the window. vellomar-convert writes it "
                                        "to a file. | Error | 16",
                                        "save off"));
    EXPECT_TRUE(view.Output.Lines.empty());
}

// A loader error ends the command where it arises: Save and the Mask tab stay as they were.
TEST_F(ConvertCommand, ALoaderErrorLeavesTheRestAsItWas) {
    // The error escapes RunConvert after "clear" alone, so no picture is shown and Save is not
    // touched.
    EXPECT_THROW(RunConvert(view, Request(missing)), EFOpenError);
    EXPECT_THAT(view.Calls, ElementsAre("clear"));

    view = {};
    // With a missing mask the picture is already shown when the mask's loader throws, and no
    // "save" entry follows.
    EXPECT_THROW(RunConvert(view, Request(picture, missing)), EFOpenError);
    EXPECT_THAT(view.Calls, ElementsAre("clear", "picture 3x2"));
}

TEST(SaveCommand, OffersTheFileTypeOfTheStyleSelectedNowAndReportsFailures) {
    const std::string cannotCreate = "box Cannot create output file | Error | 16";
    const std::string cannotWrite = "box Cannot write output file | Error | 16";
    struct Case {
        const char* name;
        int styleItem;
        bool confirm;
        TSaveResult result;
        Events calls;
    };
    // The filter index follows the style's row: 1, 2 and 4 here. An unselected button (-1) falls
    // back to plain text's 1. "open" appears only for a VRML box that was saved.
    const Case cases[] = {
        {"plain text", osPlainText, true, TSaveResult::Saved, {"ask 1", "save"}},
        {"C source", osCSource, true, TSaveResult::Saved, {"ask 2", "save"}},
        {"VRML box: handed to the desktop", osVRMLBox, true, TSaveResult::Saved, {"ask 4", "save", "open"}},
        {"no button selected", -1, true, TSaveResult::Saved, {"ask 1", "save"}},
        {"cancelled", osVRMLBox, false, TSaveResult::Saved, {"ask 4"}},
        {"cannot create", osVRMLBox, true, TSaveResult::CannotCreate, {"ask 4", "save", cannotCreate}},
        {"cannot write: not handed on", osVRMLBox, true, TSaveResult::CannotWrite, {"ask 4", "save", cannotWrite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view per case, so each case starts with no calls and its own settings.
        TRecordingView view;
        view.StyleItem = c.styleItem;
        view.Confirm = c.confirm;
        view.Result = c.result;
        RunSave(view);
        EXPECT_THAT(view.Calls, ElementsAreArray(c.calls));
    }
}

TEST(EnablingRules, NothingAtStartThenEachNameItsControl) {
    TRecordingView view;
    // Start turns off convert and save, and naming a mask turns Use Mask on. Each name change then
    // turns only its own control on or off, in the order of the calls.
    EnableAtStart(view);
    ImageNameChanged(view, true);
    MaskNameChanged(view, true);
    ImageNameChanged(view, false);
    EXPECT_THAT(view.Calls,
                ElementsAre("convert off", "save off", "use mask off", "convert on", "use mask on", "convert off"));
}

TEST(AboutBox, ThreeLinesUnderTheProgramsNameWithoutAnIcon) {
    TRecordingView view;
    ShowAbout(view);
    // The caption is the program's name and the flags are 0, unlike the 16 of every error box
    // above.
    EXPECT_THAT(view.Calls, ElementsAre("box Convert bitmap images to VRML PixelTexture node\n\n"
                                        "Written by the Vellomar developers | Vellomar | 0"));
}

} // namespace
} // namespace vellomar
