// The XML scene must be read by an XML parser as the scene it claims to be: well-formed, with the
// texture inside the appearance and the image attribute holding the plain style's numbers.
#include <string>
#include <vector>

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "LineVector.h"
#include "TestImages.h"
#include "vellomar/ImageFieldWriter.h"

namespace vellomar {
namespace {

std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (const std::string& line : lines)
        text += line + separator;
    return text;
}

std::vector<std::string> Written(const TRasterImage& image, const TRasterImage* mask, TOutputStyle style,
                                 std::int32_t perLine, bool upper, bool pad) {
    test::TLineVector out;
    TImageFieldWriter::Write(image, mask, TConvertOptions{cmRGB, style, perLine, upper, pad}, out);
    return out.Lines;
}

struct TXmlCase {
    const char* name;
    std::int32_t perLine;
    bool upper;
    bool pad;
    bool masked;
};

class X3dXmlTest : public ::testing::TestWithParam<TXmlCase> {};

TEST_P(X3dXmlTest, IsWellFormedAndHoldsThePlainNumbers) {
    const TXmlCase& c = GetParam();
    const TRasterImage image = test::MakeImage({{test::kRed, test::kGreen, test::kBlue}, {test::kWhite, test::kBlack, test::kGrey128}});
    const TRasterImage mask = test::MakeFilled(3, 2, test::kGrey128);
    const TRasterImage* maskOrNone = c.masked ? &mask : nullptr;

    // CR LF line ends, as the converter writes them.
    const std::string document = Joined(Written(image, maskOrNone, osX3DXML, c.perLine, c.upper, c.pad), "\r\n");
    QXmlStreamReader xml(QByteArray::fromStdString(document));
    QStringList path;
    QString imageAttribute;
    QStringList elements;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            elements << path.join(u'/');
            if (xml.name() == u"PixelTexture")
                imageAttribute = xml.attributes().value(QStringLiteral("image")).toString();
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    EXPECT_EQ(elements, (QStringList{"X3D", "X3D/Scene", "X3D/Scene/Shape", "X3D/Scene/Shape/Appearance",
                                     "X3D/Scene/Shape/Appearance/Material", "X3D/Scene/Shape/Appearance/PixelTexture",
                                     "X3D/Scene/Shape/Box"}));

    // The attribute's line breaks are white space to a reader: the same words as the plain lines.
    std::vector<std::string> plain = Written(image, maskOrNone, osPlainText, c.perLine, c.upper, c.pad);
    const QString expected = QString::fromStdString(Joined(plain, " ")).simplified().remove(0, 6); // "image "
    EXPECT_EQ(imageAttribute.simplified(), expected);
}

INSTANTIATE_TEST_SUITE_P(Options, X3dXmlTest,
                         ::testing::Values(TXmlCase{"OnePerLine", 1, false, false, false},
                                           TXmlCase{"Wrapped", 2, true, false, true},
                                           TXmlCase{"AllOnOneLine", 32, false, true, true}),
                         [](const ::testing::TestParamInfo<TXmlCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vellomar
