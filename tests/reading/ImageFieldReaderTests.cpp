/*
 * Checks ReadImageField, which finds an image field (width, height, component count and pixel
 * values) in bare text, C string literals, classic VRML or X3D scenes, X3D XML and X3D JSON, and
 * can pick a PixelTexture by its DEF name. Two static tables drive most tests: ReadCases pairs
 * texts with the images they must give, and ErrorCases pairs texts with exact messages that carry
 * a line and column. ChunkedReading sends the texts of both tables through reading::ReadFrom
 * again, with a source that hands out 1, 2 or 5 bytes at a time, and requires the same outcome as
 * reading the whole text. The file tests write a temporary file and read it with
 * ReadImageFieldFile.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FormatReaders.h"
#include "vellomar/ImageFieldReader.h"

namespace {

using namespace vellomar;

// Fills the fields in the order width, height, components, pixels, DEF name. An empty DEF name is
// what an unnamed texture gives.
TSFImage Image(std::int32_t width, std::int32_t height, std::int32_t components, std::vector<std::uint32_t> pixels,
               std::string defName = {}) {
    return {width, height, components, std::move(pixels), std::move(defName)};
}

// Compares field by field, so a failure names the field that differs.
void ExpectSame(const TSFImage& actual, const TSFImage& expected) {
    EXPECT_EQ(actual.Width, expected.Width);
    EXPECT_EQ(actual.Height, expected.Height);
    EXPECT_EQ(actual.Components, expected.Components);
    EXPECT_EQ(actual.Pixels, expected.Pixels);
    EXPECT_EQ(actual.DefName, expected.DefName);
}

// The message of a text that cannot be read, or "" when it reads.
std::string MessageOf(std::string_view text, std::string_view defName = {}) {
    // Only EImageTextError is caught, so any other exception escapes and fails the test. An empty
    // result also stands for success, so no error case may expect an empty message.
    try {
        ReadImageField(text, defName);
    } catch (const EImageTextError& e) {
        return e.Message;
    }
    return "";
}

const std::string kVrmlBox = "#VRML V2.0 utf8\n"
                             "DEF TEXTURE PixelTexture {\n"
                             "image 3 2 3\n"
                             "0x0 0xffffff 0x808080 \n"
                             "0xff0000 0xff00 0xff \n"
                             "}\n"
                             "Shape {\n"
                             "  appearance Appearance {\n"
                             "    material Material {}\n"
                             "    texture USE TEXTURE\n"
                             "  }\n"
                             "  geometry Box {}\n"
                             "}\n";
// The values are in the order they are written, rows from top to bottom.
const std::vector<std::uint32_t> kBoxPixels{0x0, 0xffffff, 0x808080, 0xff0000, 0xff00, 0xff};

// Name becomes the test name through CaseName, so it must be unique and made of letters, digits
// and underscores only.
struct TReadCase {
    const char* Name;
    std::string Text;
    std::string DefName;
    TSFImage Expected;
};

// The log names a case, rather than dumping its bytes.
void PrintTo(const TReadCase& c, std::ostream* out) { *out << c.Name; }

const std::vector<TReadCase>& ReadCases() {
    // The static table is built once and returned by reference to both ReadsTexture and
    // ChunkedReading. NumberForms shows that with 4 components, 4294967295 and -1 both give
    // 0xffffffff, and -2147483648 gives 0x80000000. With no DEF name given, the first PixelTexture
    // is taken (A in FirstOfSeveral), and a texture without an image field gives 0 x 0 x 0 under
    // its name.
    static const std::vector<TReadCase> cases{
        {"PlainStyle", "image 2 1 3\r\n0xff0000 0xff00\r\n\r\n", "", Image(2, 1, 3, {0xff0000, 0xff00})},
        {"BareNumbers", "  2 1 1 0x7 255", "", Image(2, 1, 1, {7, 255})},
        {"NumberForms", "image 6 1 4 0XFFFFFFFF 0x0000ff00 4294967295 -1 +16 -2147483648", "",
         Image(6, 1, 4, {0xffffffff, 0xff00, 0xffffffff, 0xffffffff, 16, 0x80000000})},
        {"CommasAndComments", "image 2,1,2, # a comment 0xzz\n0xAbCd,0x1", "", Image(2, 1, 2, {0xabcd, 1})},
        {"ByteOrderMarkAndBlankLines", "\xEF\xBB\xBF\n\n image 1 1 1 0x0", "", Image(1, 1, 1, {0})},
        {"CStyle", "  \"image 2 1 3\\n\"\n  \"0xff0000 \\n\"\n  \"0xFF00\\n\"\n  \"\\n\"\n", "",
         Image(2, 1, 3, {0xff0000, 0xff00})},
        {"CStyleWithTabsAndEscapedQuote", "\t\"image 1 1 1 \"\t\"0x1\\t\"", "", Image(1, 1, 1, {1})},
        {"EmptyDefault", "image 0 0 0", "", Image(0, 0, 0, {})},
        {"VrmlBox", kVrmlBox, "", Image(3, 2, 3, kBoxPixels, "TEXTURE")},
        {"VrmlBoxByName", kVrmlBox, "TEXTURE", Image(3, 2, 3, kBoxPixels, "TEXTURE")},
        {"X3dClassic",
         "#X3D V3.3 utf8\nPROFILE Interchange\nShape {\n  appearance Appearance {\n    material Material {}\n"
         "    texture DEF TEXTURE PixelTexture {\nimage 1 1 2\n0x1234 \n    }\n  }\n  geometry Box {}\n}\n",
         "", Image(1, 1, 2, {0x1234}, "TEXTURE")},
        {"SceneWithStringsAndOtherFields",
         "#VRML V2.0 utf8\n"
         "WorldInfo { info [ \"PixelTexture { image 9 9 9 }\", \"a \\\" quote }\" ] title \"x\" }\n"
         "Transform { children [ Shape { appearance Appearance { texture PixelTexture {\n"
         "  repeatS FALSE image 1 2 1 0x10 0x20 repeatT TRUE } } } ] }\n",
         "", Image(1, 2, 1, {0x10, 0x20})},
        {"FirstOfSeveral",
         "Group { children [ Shape { appearance Appearance { texture DEF A PixelTexture { image 1 1 1 1 } } }\n"
         "Shape { appearance Appearance { texture DEF B PixelTexture { image 1 1 1 2 } } } ] }",
         "", Image(1, 1, 1, {1}, "A")},
        {"SecondByName",
         "Group { children [ Shape { appearance Appearance { texture DEF A PixelTexture { image 1 1 1 1 } } }\n"
         "Shape { appearance Appearance { texture DEF B PixelTexture { image 1 1 1 2 } } } ] }",
         "B", Image(1, 1, 1, {2}, "B")},
        {"NamedLikeTheNodeType", "DEF PixelTexture Group {} DEF T PixelTexture { image 1 1 1 3 }", "",
         Image(1, 1, 1, {3}, "T")},
        {"TextureWithoutImage", "Shape { appearance Appearance { texture DEF E PixelTexture { repeatS TRUE } } }", "",
         Image(0, 0, 0, {}, "E")},
        {"PrototypeReferenceSkipped",
         "PROTO P [ field SFImage img 0 0 0 ] { PixelTexture { image IS img } }\nPixelTexture { image 1 1 1 0x5 }",
         "", Image(1, 1, 1, {5})},
        {"X3dXml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X3D profile=\"Interchange\" version=\"3.3\">\n  <Scene>\n"
         "    <Shape>\n      <Appearance>\n        <Material/>\n        <PixelTexture DEF=\"TEXTURE\" image=\"3 2 3\n"
         "0x0 0xffffff 0x808080 \n0xff0000 0xff00 0xff \n\"/>\n      </Appearance>\n      <Box/>\n    </Shape>\n"
         "  </Scene>\n</X3D>\n",
         "", Image(3, 2, 3, kBoxPixels, "TEXTURE")},
        {"X3dXmlByNameSkippingUse",
         "<X3D><Scene><PixelTexture USE='B'/><PixelTexture DEF='A' image='1 1 1 1'/>"
         "<PixelTexture DEF='B' image='1,1,1,&#x32;'/></Scene></X3D>",
         "B", Image(1, 1, 1, {2}, "B")},
        {"X3dJson",
         "{ \"X3D\": { \"encoding\": \"UTF-8\", \"@profile\": \"Interchange\", \"@version\": \"3.3\",\n"
         "  \"Scene\": { \"-children\": [ { \"Shape\": { \"-appearance\": { \"Appearance\": {\n"
         "    \"-texture\": { \"PixelTexture\": { \"@DEF\": \"TEXTURE\", \"@repeatS\": true,\n"
         "      \"@image\": [3, 2, 3, 0, 16777215, 8421504, 16711680, 65280, 255] } } } },\n"
         "    \"-geometry\": { \"Box\": {} } } } ] } } }\n",
         "", Image(3, 2, 3, kBoxPixels, "TEXTURE")},
        {"X3dJsonByNameNegative",
         "{\"X3D\": {\"Scene\": {\"-children\": [{\"PixelTexture\": {\"@USE\": \"B\"}},"
         "{\"PixelTexture\": {\"@DEF\": \"A\", \"@image\": [1, 1, 1, 1]}},"
         "{\"PixelTexture\": {\"@image\": [1, 1, 4, -16777216], \"@DEF\": \"B\"}}]}}}",
         "B", Image(1, 1, 4, {0xff000000}, "B")},
    };
    return cases;
}

// The fixture has no state; each test reads its case from GetParam().
class ReadsTexture : public testing::TestWithParam<TReadCase> {};

TEST_P(ReadsTexture, FromTheWholeText) {
    // An empty DefName asks for the first PixelTexture in the text, not for one without a name.
    ExpectSame(ReadImageField(GetParam().Text, GetParam().DefName), GetParam().Expected);
}

// One template serves both tables; googletest names each instance after the case's Name.
template <typename TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& c) {
    return c.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Forms, ReadsTexture, testing::ValuesIn(ReadCases()), CaseName<TReadCase>);

struct TErrorCase {
    const char* Name;
    std::string Text;
    std::string DefName;
    std::string Message;
};

void PrintTo(const TErrorCase& c, std::ostream* out) { *out << c.Name; }

const std::vector<TErrorCase>& ErrorCases() {
    // Columns count from 1: in "image -3 1 1" the width starts at column 7. OverTheLimit refuses
    // 8193 x 8192 because 8192 x 8192 is exactly 67108864. SideOverTheLimit shows that a side past
    // the limit is refused even when the other side is 0. DeepNesting puts its error at column
    // 10001, the first bracket past 10000.
    static const std::vector<TErrorCase> cases{
        {"Empty", " \n\t", "", "The text is empty"},
        {"BrokenByteOrderMark", "\xEF\xBBimage 1 1 1 0x0", "", "Line 1, column 1: the text starts with a broken UTF-8 byte-order mark"},
        {"TooFew", "image 2 2 1\n0x1 0x2\n0x3 ", "", "Line 3, column 4: too few values: a 2 x 2 image has 4, the field ends after 3"},
        {"TooMany", "image 1 1 1 0x1 0x2", "", "Line 1, column 17: too many values: a 1 x 1 image has 1"},
        {"OutOfRange", "image 2 1 3\n0xffffff 0x1000000", "", "Line 2, column 10: 0x1000000 is out of range for 3 components (at most 0xffffff)"},
        {"NegativeOutOfRange", "image 1 1 2 -1", "", "Line 1, column 13: -1 is out of range for 2 components (at most 0xffff)"},
        {"OneComponentRange", "image 1 1 1 256", "", "Line 1, column 13: 256 is out of range for 1 component (at most 0xff)"},
        {"ComponentCount", "image 1 1 5 0x1", "", "Line 1, column 11: the component count 5 is not 1, 2, 3 or 4"},
        {"NoComponentsWithPixels", "image 1 1 0", "", "Line 1, column 11: the component count 0 is not 1, 2, 3 or 4"},
        {"NegativeWidth", "image -3 1 1", "", "Line 1, column 7: the width -3 is negative"},
        {"NegativeHeight", "image 3 -1 1", "", "Line 1, column 9: the height -1 is negative"},
        {"OverTheLimit", "image 8193 8192 3", "", "Line 1, column 12: a 8193 x 8192 image has more than the 67108864 pixels a texture may have"},
        {"SideOverTheLimit", "image 0 67108865 1", "", "Line 1, column 9: a 0 x 67108865 image has more than the 67108864 pixels a texture may have"},
        {"Beyond32Bits", "image 1 1 4 0x1ffffffff", "", "Line 1, column 13: 0x1ffffffff is out of the 32-bit range"},
        {"BelowInt32", "image 1 1 4 -2147483649", "", "Line 1, column 13: -2147483649 is out of the 32-bit range"},
        {"NotANumber", "image 2 1 1 0x1 0xg", "", "Line 1, column 17: \"0xg\" is not a number"},
        {"Fraction", "image 1 1 1 1.5", "", "Line 1, column 13: \"1.5\" is not a number"},
        {"HexWithoutDigits", "image 1 1 1 0x", "", "Line 1, column 13: \"0x\" is not a number"},
        {"HeaderCut", "image 2 1", "", "Line 1, column 10: the image field ends before its width, height and component count"},
        {"WordAfterField", "image 1 1 1 0x1 }", "", "Line 1, column 17: \"}\" follows the image field"},
        {"BareFieldHasNoNames", "image 1 1 1 0x1", "T", "No PixelTexture named \"T\": the text is a bare image field"},
        {"NoTexture", "#VRML V2.0 utf8\nShape { geometry Box {} }", "", "No PixelTexture in the text"},
        {"NoTextureNamed", kVrmlBox, "OTHER", "No PixelTexture named \"OTHER\""},
        {"NoTextureAtAll", "Shape { }", "T", "No PixelTexture named \"T\": the text has no PixelTexture at all"},
        {"UnclosedNode", "Shape {\n  appearance Appearance {\n    texture PixelTexture { image 1 1 1 0x1 }\n}\n", "", "Line 1, column 7: this \"{\" is never closed"},
        {"UnclosedAfterTheTexture", kVrmlBox + "Group { children [", "", "Line 14, column 18: this \"[\" is never closed"},
        {"ClosesNothing", "PixelTexture { image 1 1 1 0x1 } }", "", "Line 1, column 34: \"}\" closes nothing"},
        {"Mismatched", "Group { children [ PixelTexture { image 1 1 1 0x1 } } }", "", "Line 1, column 53: \"}\" does not close the \"[\" of line 1, column 18"},
        {"UnclosedString", "WorldInfo { title \"a }\n}\n", "", "Line 1, column 19: the string that starts here is not closed"},
        {"TooFewInScene", "PixelTexture { image 2 1 1 0x1 repeatS TRUE }", "", "Line 1, column 32: too few values: a 2 x 1 image has 2, the field ends after 1"},
        {"WordInScene", "PixelTexture { image 2 1 1 0x1 red }", "", "Line 1, column 32: \"red\" is not a number"},
        {"TooManyInScene", "PixelTexture { image 1 1 1 0x1 0x2 }", "", "Line 1, column 32: too many values: a 1 x 1 image has 1"},
        {"SecondImageField", "PixelTexture { image 0 0 0 image 1 1 1 0x1 }", "", "Line 1, column 28: the PixelTexture has a second image field"},
        {"LongWord", "image 1 1 1 0x" + std::string(5000, '0'), "", "Line 1, column 13: a word of more than 4096 characters"},
        {"DeepNesting", std::string(10001, '['), "", "Line 1, column 10001: the nodes nest more than 10000 deep"},
        {"CUnclosedLiteral", "  \"image 1 1 1\\n\"\n  \"0x1\n", "", "Line 2, column 3: the C string literal that starts here is not closed on its line"},
        {"CUnknownEscape", "\"image 1 1 1 \\q\"", "", "Line 1, column 14: the escape \\ followed by \"q\" is not one of \\n \\t \\r \\\\ \\\" \\'"},
        {"COutsideText", "\"image 1 1 1 0x1\";", "", "Line 1, column 18: \";\" stands outside the C string literals"},
        {"CTooFewNamesItsLine", "  \"image 2 1 3\\n\"\n  \"0xff0000 \\n\"\n", "", "Line 2, column 12: too few values: a 2 x 1 image has 2, the field ends after 1"},
        {"XmlBroken", "<X3D>\n<Scene>\n</X3D>", "", "Line 3, column 3: XML: mismatched tag"},
        {"XmlValue", "<X3D>\n  <PixelTexture DEF='a b' image='1 1 1\n 0x100'/>\n</X3D>", "", "Line 3, column 2: in the image attribute, 0x100 is out of range for 1 component (at most 0xff)"},
        {"XmlTooFew", "<X3D>\n  <PixelTexture\n image = \"2 1 1,0x1\"/>\n</X3D>", "", "Line 3, column 20: in the image attribute, too few values: a 2 x 1 image has 2, the field ends after 1"},
        {"XmlValueAfterReference", "<X3D>\n  <PixelTexture image='1 1 1&#10; 0x100'/>\n</X3D>", "", "Line 2, column 3: the image attribute, number 4: 0x100 is out of range for 1 component (at most 0xff)"},
        {"XmlNoTexture", "<X3D><Scene/></X3D>", "", "No PixelTexture in the text"},
        {"JsonBroken", "{\"X3D\": {\n\"Scene\": [1, }", "", "Line 2, column 14: JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        {"JsonValue", "{\"PixelTexture\": {\"@image\": [1, 1, 1,\n 256]}}", "", "Line 2, column 4: \"@image\": 256 is out of range for 1 component (at most 0xff)"},
        {"JsonFraction", "{\"PixelTexture\": {\"@image\": [1, 1, 1, 2.5]}}", "", "Line 1, column 42: \"@image\": \"2.5\" is not a number"},
        {"JsonString", "{\"PixelTexture\": {\"@image\": [1, 1, 1, \"0xff\"]}}", "", "Line 1, column 44: \"@image\": a string is not a number"},
        {"JsonTooFew", "{\"PixelTexture\": {\"@image\": [2, 1, 1, 5]}}", "", "Line 1, column 40: \"@image\": too few values: a 2 x 1 image has 2, the field ends after 1"},
        {"JsonNoTexture", "{\"X3D\": {}}", "", "No PixelTexture in the text"},
    };
    return cases;
}

class RefusesText : public testing::TestWithParam<TErrorCase> {};

TEST_P(RefusesText, WithItsMessage) {
    // The whole message is compared, so changing any wording or position in the reader means
    // updating this table.
    EXPECT_EQ(MessageOf(GetParam().Text, GetParam().DefName), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(Failures, RefusesText, testing::ValuesIn(ErrorCases()), CaseName<TErrorCase>);

TEST(ImageTextError, CarriesLineAndColumn) {
    try {
        ReadImageField("image 1 1 1\n 0xzz");
        FAIL() << "read";
    } catch (const EImageTextError& e) {
        EXPECT_EQ(e.Line, 2);
        EXPECT_EQ(e.Column, 2);
    }
}

// Hands the text over a few bytes at a time, as a file is read, so every token, escape, line
// break and multi-byte sequence gets cut somewhere.
class TSmallChunks : public reading::TTextSource {
public:
    TSmallChunks(std::string_view text, std::size_t chunk) : text_(text), chunk_(chunk) {}
    // Returns at most chunk_ bytes and drops them from the front. Once the text is used up, every
    // further call returns an empty view.
    std::string_view Next() override {
        const auto piece = text_.substr(0, chunk_);
        text_.remove_prefix(piece.size());
        return piece;
    }
    std::uint64_t Size() const noexcept override { return 0; }

private:
    // This is a view, so the string it was made from must outlive the source. Here that string is
    // an element of the texts vector.
    std::string_view text_;
    std::size_t chunk_;
};

// The outcome of reading: the picture's numbers, or the message.
std::string OutcomeOf(reading::TTextSource& source, std::string_view defName) {
    // Turns success and failure into one string, so a single EXPECT_EQ compares them and prints
    // whichever differs.
    try {
        const TSFImage image = reading::ReadFrom(source, defName);
        std::string outcome = std::to_string(image.Width) + " " + std::to_string(image.Height) + " " +
                              std::to_string(image.Components) + " " + image.DefName + ":";
        for (const auto p : image.Pixels)
            outcome.append(" ").append(std::to_string(p));
        return outcome;
    } catch (const EImageTextError& e) {
        return e.Message;
    }
}

TEST(ChunkedReading, GivesWhatTheWholeTextGives) {
    std::vector<std::pair<std::string, std::string>> texts;
    // The texts and DEF names of both tables are copied here, so the cases that read and the cases
    // that are refused both get cut into pieces.
    for (const auto& c : ReadCases())
        texts.emplace_back(c.Text, c.DefName);
    for (const auto& c : ErrorCases())
        texts.emplace_back(c.Text, c.DefName);
    for (const auto& [text, defName] : texts) {
        // The reference outcome comes from the same ReadFrom call on the whole text, so the
        // cutting is the only difference being tested.
        reading::TStringSource whole(text);
        const std::string expected = OutcomeOf(whole, defName);
        // Chunks of 1 split every multi-byte sequence, escape and token. Chunks of 2 and 5 cut
        // them at other offsets.
        for (const std::size_t chunk : {1, 2, 5}) {
            TSmallChunks pieces(text, chunk);
            EXPECT_EQ(OutcomeOf(pieces, defName), expected) << text << "\nin chunks of " << chunk;
        }
    }
}

class ReadsFile : public testing::Test {
protected:
    // Removes the file after each test. A file that was never written makes remove return false
    // rather than fail.
    void TearDown() override { std::filesystem::remove(name_); }
    // "wb" keeps line breaks exactly as written. Each call overwrites the same file and returns
    // the same name.
    const std::string& Write(const std::string& text) {
        std::FILE* f = std::fopen(name_.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return name_;
    }

    // The name includes the run's random seed, so separate runs do not share a file, while every
    // test in one run uses the same name.
    std::string name_ = (std::filesystem::temp_directory_path() /
                         ("vellomar-reading-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                          ".txt"))
                            .string();
};

TEST_F(ReadsFile, LongerThanOneChunk) {
    // 100000 values cross the reader's buffer many times, mid-token among them.
    std::string text = "#VRML V2.0 utf8\nDEF BIG PixelTexture {\nimage 1000 100 4\n";
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t i = 0; i < 100000; ++i) {
        // The product wraps modulo 2^32, so the values spread over the whole 32-bit range that 4
        // components allow.
        pixels.push_back(i * 2654435761u);
        char token[16];
        // When i is a multiple of 3, the value is written as "0X" with 8 upper-case digits and a
        // line break. Otherwise it is written in lower case, unpadded, followed by a space. Both
        // spellings and both separators are mixed through the text.
        std::snprintf(token, sizeof token, i % 3 ? "0x%x " : "0X%08X\n", pixels.back());
        text += token;
    }
    text += "}\n";
    ExpectSame(ReadImageFieldFile(Write(text)), Image(1000, 100, 4, pixels, "BIG"));
    // Reading by the DEF name must give the same image as reading the first texture.
    ExpectSame(ReadImageFieldFile(Write(text), "BIG"), Image(1000, 100, 4, pixels, "BIG"));
}

TEST_F(ReadsFile, RefusesWhatIsNoRegularFile) {
    // A path that does not exist and a directory must both be refused with the plain "Cannot open
    // file" message.
    for (const std::string& name : {std::string("/nonexistent/texture.txt"), std::filesystem::temp_directory_path().string()}) {
        try {
            ReadImageFieldFile(name);
            FAIL() << name;
        } catch (const EImageTextError&) {
            FAIL() << "a text error for " << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, std::string("Cannot open file ").append(name));
        }
    }
}

} // namespace
