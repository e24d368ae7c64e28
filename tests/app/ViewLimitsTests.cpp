// The measure of a text against the view's limits: each limit holds up to its value, inclusive.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestImages.h"
#include "vellomar/ViewLimits.h"

namespace vellomar {
namespace {

TEST(ViewFit, EachLimitHoldsUpToItsValue) {
    const TViewLimits limits{3, 10, 4};
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool fits;
    };
    const Case cases[] = {
        {"nothing", {}, true},
        {"every limit reached exactly", {"abcd", "abcd", "ab"}, true},
        {"a line too many", {"", "", "", ""}, false},
        {"a character too many", {"abcd", "abcd", "abc"}, false},
        {"a line too long", {"abcde"}, false},
    };
    for (const Case& c : cases) {
        TViewFit fit(limits);
        for (const std::string& line : c.lines)
            fit.Add(line);
        EXPECT_EQ(fit.Fits(), c.fits) << c.name;
        EXPECT_EQ(fit.Failed(), !c.fits) << c.name << ": the writer feeding it stops";
    }
}

// A long line comes in pieces: counted as one line, and refused as soon as a piece takes it past
// the limit, before its end, so that the writer can stop early.
TEST(ViewFit, ALineInPiecesIsOneLineOfTheirLength) {
    TViewFit fit(TViewLimits{3, 8, 4});
    fit.AddPiece("ab");
    fit.AddPiece("cd");
    fit.EndLine("");
    fit.EndLine("abcd");
    fit.EndLine("");
    EXPECT_TRUE(fit.Fits()) << "three lines, two of 4 characters";
    fit.AddPiece("x");
    EXPECT_FALSE(fit.Fits()) << "the ninth character, in a piece";

    TViewFit longLine(TViewLimits{3, 10, 4});
    longLine.AddPiece("abc");
    longLine.AddPiece("de");
    EXPECT_TRUE(longLine.Failed()) << "a line of 5 characters, before it ends";
}

// The whole encoder's text is measured: its header and frame lines count too.
TEST(TextFitsView, MeasuresTheEncodersLines) {
    const TRasterImage picture = test::MakeFilled(3, 2, test::kRed); // "image 3 2 3" and two lines
    const TConvertOptions plain{cmRGB, osPlainText, 32, false};
    EXPECT_TRUE(TextFitsView(picture, nullptr, plain, {3, 1000, 1000}));
    EXPECT_FALSE(TextFitsView(picture, nullptr, plain, {2, 1000, 1000}));
    EXPECT_FALSE(TextFitsView(picture, nullptr, {cmRGB, osVRMLBox, 32, false}, {3, 1000, 1000}));
}

} // namespace
} // namespace vellomar
