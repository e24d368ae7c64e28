// The lines TImageFieldWriter produces in each style.
#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LineVector.h"
#include "TestImages.h"
#include "vellomar/ImageFieldWriter.h"

namespace vellomar {
namespace {

using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kGrey128;
using test::kRed;
using test::kWhite;
using test::MakeFilled;
using test::MakeImage;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

// The C-source style wraps every line, the header included, in these two strings: two spaces and
// an opening quote before the line, and an escaped newline and a closing quote after it. Each line
// then reads as one C string literal.
const std::string kOpen = "  \"";
const std::string kClose = "\\n\"";

// These are the eight lines the VRML box style writes after the field. They close the PixelTexture
// node and build a Shape that uses the texture by name on a box.
const Lines kTrailer = {"}", "Shape {", "  appearance Appearance {", "    material Material {}",
                        "    texture USE TEXTURE", "  }", "  geometry Box {}", "}"};

// Runs the writer once into a fresh line collector and returns its lines. Padding defaults to off
// because most tests check only unpadded tokens.
Lines Write(const TRasterImage& image, const TRasterImage* mask, TColorMode mode, TOutputStyle style,
            std::int32_t perLine, bool upper, bool pad = false) {
    test::TLineVector out;
    TImageFieldWriter::Write(image, mask, TConvertOptions{mode, style, perLine, upper, pad}, out);
    return out.Lines;
}

// Builds the expected C-source lines from the plain ones by adding the same framing to each line.
Lines CSource(const Lines& bare) {
    Lines result;
    for (const std::string& line : bare)
        result.push_back(kOpen + line + kClose);
    return result;
}

// The 3 x 2 picture of the worked examples and its mask.
class WorkedExample : public ::testing::Test {
protected:
    // Rows are given top first, but the writer visits them bottom first, so the field starts with
    // black, white and grey.
    const TRasterImage image = MakeImage({{kRed, kGreen, kBlue}, {kBlack, kWhite, kGrey128}});
    // The mask's grey level becomes the alpha component: white gives ff, grey128 gives 80 and
    // black gives 00.
    const TRasterImage mask = MakeImage({{kWhite, kWhite, kBlack}, {kBlack, kGrey128, kWhite}});
};

// At two per line, each three-pixel row becomes a full line of two tokens with no trailing space,
// then a line of one token that ends in a space. The header reads width 3, height 2 and 3
// components.
TEST_F(WorkedExample, PlainRgbTwoPerLine) {
    EXPECT_THAT(Write(image, nullptr, cmRGB, osPlainText, 2, false),
                ElementsAre("image 3 2 3", "0x0 0xffffff", "0x808080 ", "0xff0000 0xff00", "0xff "));
}

// Upper case raises the 0x prefix and the hex digits to 0X and A-F, but the word image stays lower
// case.
TEST_F(WorkedExample, PlainRgbUppercaseLeavesHeaderAlone) {
    EXPECT_THAT(Write(image, nullptr, cmRGB, osPlainText, 2, true),
                ElementsAre("image 3 2 3", "0X0 0XFFFFFF", "0X808080 ", "0XFF0000 0XFF00", "0XFF "));
}

// Grey with a mask gives two components per pixel, grey then alpha. White under the grey128 mask
// value gives ff then 80, so 0XFF80. Black under black gives 0X0, because leading zeros are
// dropped.
TEST_F(WorkedExample, CSourceGreyWithMaskUppercase) {
    EXPECT_THAT(Write(image, &mask, cmGrayscale, osCSource, 2, true),
                ElementsAreArray(CSource({"image 3 2 2", "0X0 0XFF80", "0X80FF ", "0X4CFF 0X95FF", "0X1C00 "})));
}

// With 32 per line, each row fits on one line that ends in a space. The four components put alpha
// in the low byte, so white under grey128 reads 0xffffff80.
TEST_F(WorkedExample, VrmlBoxRgbWithMask) {
    Lines expected = {"#VRML V2.0 utf8", "DEF TEXTURE PixelTexture {", "image 3 2 4",
                      "0x0 0xffffff80 0x808080ff ", "0xff0000ff 0xff00ff 0xff00 "};
    expected.insert(expected.end(), kTrailer.begin(), kTrailer.end());
    EXPECT_THAT(Write(image, &mask, cmRGB, osVRMLBox, 32, false), ElementsAreArray(expected));
}

// The classic X3D encoding opens the Shape first and defines the texture inside its appearance, so
// its trailer after the field is four lines rather than eight.
TEST_F(WorkedExample, X3DClassicKeepsTheTextureInTheAppearance) {
    EXPECT_THAT(Write(image, &mask, cmRGB, osX3DClassic, 32, false),
                ElementsAre("#X3D V3.3 utf8", "PROFILE Interchange", "Shape {", "  appearance Appearance {",
                            "    material Material {}", "    texture DEF TEXTURE PixelTexture {", "image 3 2 4",
                            "0x0 0xffffff80 0x808080ff ", "0xff0000ff 0xff00ff 0xff00 ", "    }", "  }",
                            "  geometry Box {}", "}"));
}

// The header's numbers start the image attribute on the PixelTexture line itself. The attribute's
// closing quote and tag get a line of their own after the last row.
TEST_F(WorkedExample, X3DXMLHoldsTheFieldInTheImageAttribute) {
    EXPECT_THAT(Write(image, &mask, cmRGB, osX3DXML, 32, false),
                ElementsAre(R"(<?xml version="1.0" encoding="UTF-8"?>)", R"(<X3D profile="Interchange" version="3.3">)",
                            "  <Scene>", "    <Shape>", "      <Appearance>", "        <Material/>",
                            R"(        <PixelTexture DEF="TEXTURE" image="3 2 4)", "0x0 0xffffff80 0x808080ff ",
                            "0xff0000ff 0xff00ff 0xff00 ", R"("/>)", "      </Appearance>", "      <Box/>",
                            "    </Shape>", "  </Scene>", "</X3D>"));
}

// Padding gives every component two digits, whatever the component count; the header stays decimal.
TEST_F(WorkedExample, PadWritesTwoDigitsPerComponent) {
    // Each case pairs a colour mode and a mask choice with the padded plain lines, so the header's
    // component count runs 1, 2, 3, 4.
    struct Case { TColorMode mode; bool masked; Lines lines; };
    const Case cases[] = {
        {cmGrayscale, false, {"image 3 2 1", "0x00 0xff 0x80 ", "0x4c 0x95 0x1c "}},
        {cmGrayscale, true, {"image 3 2 2", "0x0000 0xff80 0x80ff ", "0x4cff 0x95ff 0x1c00 "}},
        {cmRGB, false, {"image 3 2 3", "0x000000 0xffffff 0x808080 ", "0xff0000 0x00ff00 0x0000ff "}},
        {cmRGB, true, {"image 3 2 4", "0x00000000 0xffffff80 0x808080ff ", "0xff0000ff 0x00ff00ff 0x0000ff00 "}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Write(image, c.masked ? &mask : nullptr, c.mode, osPlainText, 32, false, true),
                    ElementsAreArray(c.lines))
            << "mode " << c.mode << (c.masked ? " with mask" : "");
    // Padding combines with upper case and with line cutting: green reads 0X00FF00 rather than
    // 0XFF00.
    EXPECT_THAT(Write(image, nullptr, cmRGB, osCSource, 2, true, true),
                ElementsAreArray(CSource({"image 3 2 3", "0X000000 0XFFFFFF", "0X808080 ", "0XFF0000 0X00FF00",
                                          "0X0000FF "})));
}

// Every style frames the same field: the plain style's lines, wrapped, cased and padded alike.
TEST(ImageFieldWriter, EveryStyleFramesThePlainLines) {
    struct Frame {
        TOutputStyle style;
        std::size_t head;       // frame lines before the field
        std::string headerWord; // in place of "image "
        std::string opening;    // around every field line
        std::string closing;
        std::size_t trailer;    // frame lines after the field
    };
    const Frame frames[] = {
        {osCSource, 0, "image ", kOpen, kClose, 0},
        {osVRMLBox, 2, "image ", "", "", 8},
        {osX3DClassic, 6, "image ", "", "", 4},
        {osX3DXML, 6, R"(        <PixelTexture DEF="TEXTURE" image=")", "", "", 6},
    };
    struct Settings { std::int32_t perLine; bool upper; bool pad; };
    // The settings mix cutting at 2, 3, 32 and 1 per line with upper case and padding, so each
    // framing is checked against every kind of line.
    const Settings settings[] = {{2, false, false}, {3, true, false}, {32, false, true}, {1, true, true}};
    const TRasterImage wide = MakeImage({{kRed, kGreen, kBlue, kWhite}, {kBlack, kWhite, kGrey128, kRed}});
    // Width 4 and height 0 give only the header line, so this picture compares the framing alone.
    const TRasterImage empty(4, 0);
    for (const Frame& f : frames)
        for (const TRasterImage* picture : {&wide, &empty})
            for (const Settings& s : settings) {
                const Lines plain = Write(*picture, nullptr, cmRGB, osPlainText, s.perLine, s.upper, s.pad);
                Lines field;
                // The expected field is the plain lines, each wrapped in the style's opening and
                // closing. In the first line, the leading "image " (six characters) is replaced by
                // the style's own header word.
                for (std::size_t i = 0; i < plain.size(); ++i)
                    field.push_back(f.opening + (i == 0 ? f.headerWord + plain[0].substr(6) : plain[i]) + f.closing);
                const Lines framed = Write(*picture, nullptr, cmRGB, f.style, s.perLine, s.upper, s.pad);
                // The framed output must be exactly the head lines, the field and the trailer
                // lines. Asserting the count first keeps the slice below within bounds.
                ASSERT_EQ(framed.size(), f.head + field.size() + f.trailer) << "style " << f.style;
                EXPECT_EQ(Lines(framed.begin() + static_cast<std::ptrdiff_t>(f.head),
                                framed.end() - static_cast<std::ptrdiff_t>(f.trailer)),
                          field)
                    << "style " << f.style << ", " << s.perLine << " per line, upper " << s.upper << ", pad " << s.pad;
            }
}

// Two pixels at two per line fill the row's line exactly, so the row ends with an extra empty
// line. In the C-source style that empty line is still framed.
TEST(ImageFieldWriter, RowFillingItsLastLineGetsATokenlessLine) {
    const TRasterImage image = MakeImage({{kRed, kGreen}});
    EXPECT_THAT(Write(image, nullptr, cmRGB, osCSource, 2, false),
                ElementsAre(kOpen + "image 2 1 3" + kClose, kOpen + "0xff0000 0xff00" + kClose, kOpen + kClose));
    EXPECT_THAT(Write(image, nullptr, cmRGB, osPlainText, 2, false),
                ElementsAre("image 2 1 3", "0xff0000 0xff00", ""));
}

// How PixelsPerLine cuts a 3-pixel row; the counter is compared signed.
TEST(ImageFieldWriter, PixelsPerLineCutsRows) {
    const TRasterImage image = MakeImage({{kBlack, kWhite, kBlue}});
    // Any setting below 1, down to the int32 minimum, cuts as 1 does. Each line holds one token
    // with no trailing space, and an empty line follows because the row ends on a full line.
    const Lines oneEach = {"image 3 1 3", "0x0", "0xffffff", "0xff", ""};
    struct Case { std::int32_t perLine; Lines lines; };
    const Case cases[] = {
        {1, oneEach},
        {0, oneEach},
        {-5, oneEach},
        {std::numeric_limits<std::int32_t>::min(), oneEach},
        {2, {"image 3 1 3", "0x0 0xffffff", "0xff "}},
        {3, {"image 3 1 3", "0x0 0xffffff 0xff", ""}},
        {4, {"image 3 1 3", "0x0 0xffffff 0xff "}},
        {std::numeric_limits<std::int32_t>::max(), {"image 3 1 3", "0x0 0xffffff 0xff "}},
    };
    // Three per line fills the row's only line, so an empty line follows. Four or more leave the
    // line unfilled, so it ends in a space instead.
    for (const Case& c : cases)
        EXPECT_THAT(Write(image, nullptr, cmRGB, osPlainText, c.perLine, false), ElementsAreArray(c.lines))
            << "PixelsPerLine " << c.perLine;
}

TEST(ImageFieldWriter, CSourceFramesEveryLineAndKeepsItsLowercaseN) {
    const TRasterImage image = MakeImage({{kWhite, kRed, kBlue}, {kGreen, kBlack, kGrey128}});
    const Lines lines = Write(image, nullptr, cmRGB, osCSource, 1, true);
    // One per line over two three-pixel rows gives three token lines and one empty line per row.
    // With the header that makes 9 lines.
    ASSERT_EQ(lines.size(), 1u + 2 * 4);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.substr(0, 3), kOpen) << line;
        EXPECT_EQ(line.substr(line.size() - 3), kClose) << line;
    }
    // lines[1] is the bottom row's first pixel, green, raised to 0XFF00 while the closing keeps
    // its lowercase n. lines[4] is the bottom row's empty line.
    EXPECT_EQ(lines[1], kOpen + "0XFF00" + kClose);
    EXPECT_EQ(lines[4], kOpen + kClose);
}

TEST(ImageFieldWriter, UppercaseRaisesOnlyTokenLetters) {
    const TRasterImage image = MakeFilled(1, 1, TRGB{0xAB, 0xCD, 0xEF});
    for (TOutputStyle style : {osPlainText, osCSource, osVRMLBox, osX3DClassic, osX3DXML}) {
        const Lines lower = Write(image, nullptr, cmRGB, style, 32, false);
        const Lines upper = Write(image, nullptr, cmRGB, style, 32, true);
        ASSERT_EQ(lower.size(), upper.size());
        for (std::size_t i = 0; i < lower.size(); ++i) {
            // Only lines that hold a token are raised. Frame lines, such as those naming
            // PixelTexture, contain x and e and must stay as written.
            const bool token = lower[i].find("0x") != std::string::npos;
            std::string raised = lower[i];
            if (token)
                for (char& ch : raised)
                    if (ch == 'x' || (ch >= 'a' && ch <= 'f'))
                        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (style == osCSource && token)
                raised.replace(raised.size() - 3, 3, kClose); // the closing's n stays lower case
            EXPECT_EQ(upper[i], raised) << "style " << style << " line " << i;
        }
    }
}

TEST(ImageFieldWriter, TokensHaveNoLeadingZerosAndNoSign) {
    struct Case { TRGB pixel; bool masked; TRGB maskPixel; const char* token; };
    // Each token is the pixel's packed value in hex with leading zeros dropped. For example,
    // {0x0F, 0xFF, 0xFF} gives 0xfffff, green 0x10 gives 0x1000, and black under a mask of grey
    // level 1 gives 0x1.
    const Case cases[] = {
        {kBlack, false, {}, "0x0 "},
        {TRGB{0, 0, 1}, false, {}, "0x1 "},
        {TRGB{0, 0x10, 0}, false, {}, "0x1000 "},
        {TRGB{0x0F, 0xFF, 0xFF}, false, {}, "0xfffff "},
        {kRed, true, kWhite, "0xff0000ff "},
        {kWhite, true, kWhite, "0xffffffff "},
        {kBlack, true, TRGB{1, 1, 1}, "0x1 "},
    };
    for (const Case& c : cases) {
        const TRasterImage image = MakeFilled(1, 1, c.pixel);
        const TRasterImage mask = MakeFilled(1, 1, c.maskPixel);
        EXPECT_EQ(Write(image, c.masked ? &mask : nullptr, cmRGB, osPlainText, 32, false).at(1), c.token);
    }
}

TEST(ImageFieldWriter, EmptyDimensions) {
    // Zero height gives the header and nothing else. Zero width still gives one empty line per
    // row, three here.
    EXPECT_THAT(Write(TRasterImage(5, 0), nullptr, cmRGB, osPlainText, 32, false), ElementsAre("image 5 0 3"));
    EXPECT_THAT(Write(TRasterImage(0, 3), nullptr, cmGrayscale, osPlainText, 32, false),
                ElementsAre("image 0 3 1", "", "", ""));
    EXPECT_THAT(Write(TRasterImage(0, 2), nullptr, cmRGB, osCSource, 32, false),
                ElementsAre(kOpen + "image 0 2 3" + kClose, kOpen + kClose, kOpen + kClose));

    Lines vrml = {"#VRML V2.0 utf8", "DEF TEXTURE PixelTexture {", "image 5 0 3"};
    vrml.insert(vrml.end(), kTrailer.begin(), kTrailer.end());
    EXPECT_THAT(Write(TRasterImage(5, 0), nullptr, cmRGB, osVRMLBox, 32, false), ElementsAreArray(vrml));
}

TEST(ImageFieldWriter, VisitsRowsBottomUpAndColumnsLeftToRight) {
    // A one-column picture listed top to bottom as red, green, blue comes out blue first.
    const TRasterImage column = MakeImage({{kRed}, {kGreen}, {kBlue}});
    EXPECT_THAT(Write(column, nullptr, cmRGB, osPlainText, 32, false),
                ElementsAre("image 1 3 3", "0xff ", "0xff00 ", "0xff0000 "));
    EXPECT_THAT(Write(MakeFilled(1, 1, kWhite), nullptr, cmRGB, osPlainText, 32, false),
                ElementsAre("image 1 1 3", "0xffffff "));
}

TEST(ImageFieldWriter, HeaderKeepsDecimalAfterHexTokens) {
    // Wide enough for a multi-digit header, written after a call full of hex output.
    const TRasterImage image = MakeFilled(255, 16, kWhite);
    (void)Write(image, nullptr, cmRGB, osPlainText, 32, true);
    // The header numbers 255 and 16 would read ff and 10 if hex formatting leaked into the header,
    // either from the earlier call or from this call's own tokens.
    EXPECT_EQ(Write(image, nullptr, cmRGB, osPlainText, 32, true).front(), "image 255 16 3");
}

// A sink whose file failed takes nothing more: the writer stops at the end of that row instead of
// encoding the rest of the picture for nobody.
TEST(ImageFieldWriter, StopsAtTheEndOfTheRowOnceTheSinkFailed) {
    class TFailingAfter : public test::TLineVector {
    public:
        explicit TFailingAfter(std::size_t lines) : lines_(lines) {}
        // The sink reports failure once it holds three lines. The frame's two lines and the header
        // reach that count before the first row is written.
        bool Failed() const override { return Lines.size() >= lines_; }

    private:
        std::size_t lines_;
    };
    const TRasterImage image = MakeFilled(4, 100, kWhite);
    TFailingAfter sink(3); // failed before the rows: noticed at the end of the first
    TImageFieldWriter::Write(image, nullptr, TConvertOptions{cmRGB, osVRMLBox, 2, false, false}, sink);
    // The first row, four pixels at two per line, gives two full lines and then its empty line.
    // The other 99 rows and the trailer are never written.
    EXPECT_THAT(sink.Lines, ElementsAre("#VRML V2.0 utf8", "DEF TEXTURE PixelTexture {", "image 4 100 3",
                                        "0xffffff 0xffffff", "0xffffff 0xffffff", ""));
}

// A line of more tokens than the writer holds at once reaches the output in pieces of bounded
// size; a sink that gathers them (the default) gets the very lines of a whole-line writer.
TEST(ImageFieldWriter, ALongLineComesInPiecesThatJoinToTheLine) {
    class TPieceSink : public test::TLineVector {
    public:
        void AddPiece(std::string_view piece) override {
            current_.append(piece);
            // Pieces are appended to the line being gathered. The largest piece or rest seen so
            // far is kept to check the size bound.
            largest = std::max(largest, piece.size());
            ++pieces;
        }
        void Add(std::string_view rest) override {
            current_.append(rest);
            largest = std::max(largest, rest.size());
            // Add carries a line's last part and completes the line. Moving the text out and
            // clearing it starts the next line empty.
            Lines.push_back(std::move(current_));
            current_.clear();
        }
        std::size_t largest = 0;
        std::size_t pieces = 0;

    private:
        std::string current_;
    };
    // Each red token is "0xff0000 ", nine characters, so one row is about 1.35 MB of text.
    constexpr int kWidth = 150000; // more than two pieces' worth of tokens
    const TRasterImage image = MakeFilled(kWidth, 2, kRed);
    // Builds count red tokens separated by spaces. The last token gets a space after it only when
    // the line is not filled.
    const auto tokens = [](int count, bool separatorAfterLast) {
        std::string line;
        for (int i = 0; i < count; ++i)
            line += i + 1 < count || separatorAfterLast ? "0xff0000 " : "0xff0000";
        return line;
    };
    struct Case {
        TOutputStyle style;
        std::int32_t perLine;
        Lines pixelLines; // of one row
    };
    // The cases cover a row on one unfilled line and a row that fills its line exactly, followed
    // by an empty line. They also cover a row cut at 100000 into a full line and a 50000-token
    // rest, and the C-source framing around one long line.
    const Case cases[] = {
        {osPlainText, std::numeric_limits<std::int32_t>::max(), {tokens(kWidth, true)}},
        {osPlainText, kWidth, {tokens(kWidth, false), ""}}, // the row fills its line exactly
        {osPlainText, 100000, {tokens(100000, false), tokens(50000, true)}},
        {osCSource, std::numeric_limits<std::int32_t>::max(), {kOpen + tokens(kWidth, true) + kClose}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perLine);
        // One per line is used here only to get the header line. Each row's expected lines are
        // then appended once per row, twice in all.
        Lines expected = Write(image, nullptr, cmRGB, c.style, 1, false); // only for its header line
        expected.resize(1);
        for (int row = 0; row < 2; ++row)
            expected.insert(expected.end(), c.pixelLines.begin(), c.pixelLines.end());
        EXPECT_EQ(Write(image, nullptr, cmRGB, c.style, c.perLine, false), expected);

        TPieceSink pieces;
        TImageFieldWriter::Write(image, nullptr, TConvertOptions{cmRGB, c.style, c.perLine, false, false}, pieces);
        EXPECT_EQ(pieces.Lines, expected);
        // Two or more pieces show the long lines did not reach the sink whole. The 1 MiB bound
        // stays well below one line's size.
        EXPECT_GE(pieces.pieces, 2u);
        EXPECT_LE(pieces.largest, std::size_t{1} << 20) << "no piece near the line's 1.4 MB";
    }
}

} // namespace
} // namespace vellomar
