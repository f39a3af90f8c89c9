// Arrow keys between links: the point along the key's direction wins over a nearer one beside it.
#include <gtest/gtest.h>

#include "script/link_arrows.h"

namespace {

struct ArrowCase {
    std::vector<POINT> points;
    POINT start;
    std::uint32_t key;
    bool hovered;
    std::optional<std::size_t> picked;
};

class LinkArrowsTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(LinkArrowsTest, PicksAlongTheKey)
{
    const ArrowCase& c = GetParam();
    EXPECT_EQ(PickLinkByArrow(c.points, c.start, c.key, c.hovered), c.picked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkArrowsTest,
    ::testing::Values(
        // Scores about 100 for (100, 0) and about 2 561 for (60, 50).
        ArrowCase{{{100, 0}, {60, 50}}, {0, 0}, 0x27, false, 0},
        ArrowCase{{{60, 50}, {100, 0}}, {0, 0}, 0x27, false, 1},
        ArrowCase{{{100, 0}, {60, 50}}, {0, 0}, 0x28, false, 1},
        ArrowCase{{{100, 0}, {60, 50}}, {200, 0}, 0x25, false, 0},
        // Nothing on the key's side: the nearest point, unless a link is hovered.
        ArrowCase{{{100, 0}, {60, 50}}, {0, 0}, 0x26, false, 1},
        ArrowCase{{{100, 0}, {60, 50}}, {0, 0}, 0x26, true, std::nullopt},
        ArrowCase{{{0, 0}}, {0, 0}, 0x27, false, std::nullopt},
        ArrowCase{{{100, 0}}, {0, 0}, 0x0D, false, std::nullopt}));

}  // namespace
