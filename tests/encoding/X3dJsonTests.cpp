// The X3D scene in the JSON encoding: decimal values in the "@image" array, a comma after each but
// the last, and a JSON parser reads the document as the scene it claims to be.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LineVector.h"
#include "TestImages.h"
#include "vellomar/ImageFieldWriter.h"
#include "vellomar/PixelEncoding.h"

namespace vellomar {
namespace {

using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

Lines Write(const TRasterImage& image, const TRasterImage* mask, TColorMode mode, std::int32_t perLine, bool upper,
            bool pad) {
    test::TLineVector out;
    TImageFieldWriter::Write(image, mask, TConvertOptions{mode, osX3DJSON, perLine, upper, pad}, out);
    return out.Lines;
}

// The field's lines: from the line that opens the "@image" array to the one before its "]".
Lines Field(const Lines& lines) {
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find(R"("@image": [)") != std::string::npos; });
    return Lines(first, std::find(first, lines.end(), "]"));
}

TEST(X3dJson, ValuesAreDecimalWithACommaAfterEachButTheLast) {
    const TRasterImage image = test::MakeImage({{test::kRed, test::kGreen, test::kBlue},
                                                {test::kBlack, test::kWhite, test::kGrey128}});
    const TRasterImage mask = test::MakeImage({{test::kWhite, test::kWhite, test::kBlack},
                                               {test::kBlack, test::kGrey128, test::kWhite}});
    const std::string header = R"(                    "@image": [3, 2, 4,)";
    struct TCase {
        std::int32_t perLine;
        Lines field;
    };
    const TCase cases[] = {
        {32, {header, "0, 4294967168, 2155905279, ", "4278190335, 16711935, 65280 "}},
        // A full line ends in its comma; the last value of all ends without one, then the row's empty line.
        {3, {header, "0, 4294967168, 2155905279,", "", "4278190335, 16711935, 65280", ""}},
        {2, {header, "0, 4294967168,", "2155905279, ", "4278190335, 16711935,", "65280 "}},
    };
    for (const TCase& c : cases)
        for (const bool upper : {false, true}) // neither case nor padding touches decimal numbers
            EXPECT_THAT(Field(Write(image, &mask, cmRGB, c.perLine, upper, upper)), ElementsAreArray(c.field))
                << c.perLine << " per line";
}

TEST(X3dJson, AnImageWithoutPixelsHasNoCommaAfterItsHeader) {
    EXPECT_THAT(Field(Write(TRasterImage(4, 0), nullptr, cmGrayscale, 32, false, false)),
                ElementsAreArray({R"(                    "@image": [4, 0, 1)"}));
}

// Parsed as JSON, the document holds the texture where an X3D reader looks for it, with every value.
TEST(X3dJson, ParsesAsTheSceneItClaims) {
    const TRasterImage image = test::MakeImage({{test::kRed, test::kGreen, test::kBlue, test::kWhite},
                                                {test::kBlack, test::kWhite, test::kGrey128, test::kRed}});
    const TRasterImage mask = test::MakeFilled(4, 2, test::kGrey128);
    for (const std::int32_t perLine : {1, 3, 4, 32})
        for (const TRasterImage* maskOrNone : {&mask, static_cast<const TRasterImage*>(nullptr)})
            for (const TColorMode mode : {cmRGB, cmGrayscale}) {
                std::string text;
                for (const std::string& line : Write(image, maskOrNone, mode, perLine, false, false))
                    text.append(line).append("\r\n");
                const nlohmann::json scene = nlohmann::json::parse(text);
                const auto& texture =
                    scene.at("X3D").at("Scene").at("-children").at(0).at("Shape").at("-appearance").at("Appearance")
                        .at("-texture").at("PixelTexture");
                EXPECT_EQ(texture.at("@DEF"), "TEXTURE");
                std::vector<std::uint32_t> expected{4, 2, static_cast<std::uint32_t>(ComponentCount(mode, maskOrNone))};
                for (std::int32_t y = 1; y >= 0; --y)
                    for (std::int32_t x = 0; x < 4; ++x)
                        expected.push_back(PixelValue(image, maskOrNone, mode, x, y));
                EXPECT_EQ(texture.at("@image").get<std::vector<std::uint32_t>>(), expected) << perLine << " per line";
                EXPECT_TRUE(scene["X3D"]["Scene"]["-children"][0]["Shape"]["-geometry"].contains("Box"));
            }
}

} // namespace
} // namespace vellomar
