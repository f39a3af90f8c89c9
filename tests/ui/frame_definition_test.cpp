// The frame definition: sixteen little-endian values, or zeros and one line for a wrong size.
#include <gtest/gtest.h>

#include <vector>

#include "ui/frame_definition.h"
#include "ui_test_support.h"

namespace rothmel::test {
namespace {

// Feeds hand-made byte blocks to the parser and checks values by name, so a wrong byte order, sign
// or index would show.
TEST(frame_definition_test, SixtyFourBytesGiveSixteenLittleEndianValues)
{
    // Value i starts at byte 4 * i, so 16 values fill the 64 bytes. Bytes left at zero make the
    // corner height 0.
    std::vector<std::uint8_t> bytes(menu2::kFrameDefinitionBytes, 0);
    bytes[0] = 12;                                   // corner width 12
    bytes[4 * 2] = 0xFE, bytes[4 * 2 + 1] = 0xFF;   // left inset 0xFFFE ...
    bytes[4 * 2 + 2] = 0xFF, bytes[4 * 2 + 3] = 0xFF;  // ... sign-extended: -2
    bytes[4 * 15 + 1] = 1;                           // right arrow y 256
    const menu2::frame_definition_t values = menu2::ParseFrameDefinition(bytes);
    EXPECT_EQ(values[menu2::kCornerWidth], 12);
    EXPECT_EQ(values[menu2::kInsetLeft], -2);
    EXPECT_EQ(values[menu2::kRightArrowY], 256);
    EXPECT_EQ(values[menu2::kCornerHeight], 0);
}

TEST(frame_definition_test, AWrongSizeGivesZerosAndNamesBothSizes)
{
    // Nothing at all, one value short (15 * 4) and one value too many (17 * 4).
    for (const std::size_t size : {std::size_t{0}, std::size_t{60}, std::size_t{68}}) {
        ResetDebugLog();
        // Filled with 7, so a partly parsed block would not compare equal to zeros.
        const std::vector<std::uint8_t> bytes(size, 7);
        const menu2::frame_definition_t values = menu2::ParseFrameDefinition(bytes);
        EXPECT_EQ(values, menu2::frame_definition_t{}) << size;
        EXPECT_NE(DebugLogText().find("error: mainFrame size error. 64 != " + std::to_string(size)), std::string::npos)
            << DebugLogText();
    }
}

}  // namespace
}  // namespace rothmel::test
