// The one table of output styles: every name leads back to its row.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "vellomar/OutputStyles.h"

namespace vellomar {
namespace {

TEST(OutputStyles, EveryRowIsFoundByItsStyleNameAndButton) {
    std::set<std::string> names;
    for (const TStyleRow& row : kOutputStyles) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(names.insert(row.Name).second) << "name used twice";
        EXPECT_EQ(&StyleRow(row.Style), &row);
        EXPECT_EQ(StyleNamed(row.Name), row.Style);
        if (row.ItemIndex >= 0) {
            // The window's buttons are in the order of the enumerators.
            EXPECT_EQ(row.ItemIndex, static_cast<int>(row.Style));
            EXPECT_EQ(StyleAtItem(row.ItemIndex), row.Style);
            EXPECT_GT(row.SaveFilterIndex, 0);
        }
    }
    EXPECT_EQ(StyleNames("|"), "plain|c|vrml|x3dv|x3d|x3dj");
}

TEST(OutputStyles, UnknownNamesAndButtonsFallBack) {
    EXPECT_EQ(StyleNamed(""), std::nullopt);
    EXPECT_EQ(StyleNamed("VRML"), std::nullopt); // names are matched exactly
    for (const int item : {-1, 3, 4, 5, 99}) {
        EXPECT_EQ(StyleAtItem(item), osPlainText) << item; // no button selected, or a converter-only style
    }
    EXPECT_EQ(ColorModeAtItem(cmGrayscale), cmGrayscale);
    for (const int item : {-1, 0, 2})
        EXPECT_EQ(ColorModeAtItem(item), cmRGB) << item;
}

} // namespace
} // namespace vellomar
