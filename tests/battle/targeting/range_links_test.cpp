// The effect part's range lookup once start-up has filled it: the skill's range for the
// reference rectangle's width, its offsets for the facing, placed on the rectangle.
#include <gtest/gtest.h>

#include "battle/act/parts/effect_part.h"
#include "battle/logic/targeting/range_links.h"
#include "battle/targeting/range_fixture.h"

namespace rothmel::battle::test {
namespace {

class RangeLinks : public range_table_fixture {
protected:
    void TearDown() override
    {
        act::effect_range_cells() = nullptr;
        range_table_fixture::TearDown();
    }
};

TEST_F(RangeLinks, TheEffectPartsLookupPlacesTheRangeOnTheReferenceRectangle)
{
    use_ranges(R"({"200": {"1": [512, [0, -1, 0, -2], []], "2": [0, [0, -1, 1, -1], []]}})");
    logic::install_range_lookups();
    const act::effect_range_cells_t& lookup = act::effect_range_cells();
    ASSERT_TRUE(lookup);
    struct case_t {
        std::int32_t reach, direction;
        stratum::both_edge_t origin;
        std::vector<stratum::horizontal_t> expected;
    };
    for (const case_t& c : {case_t{1, 2, {{5, 5}, {6, 6}}, {{6, 5}, {7, 5}}},
                            case_t{3, 2, {{5, 5}, {6, 6}}, {{7, 5}, {7, 6}}},  // volume 2 stands in for 3
                            case_t{1, 4, {{0, 0}, {1, 1}}, {{0, 1}, {0, 2}}}}) {
        act::effect_range_query_t query;
        query.skill_id = 200;
        query.reach = c.reach;
        query.direction = c.direction;
        query.origin = c.origin;
        EXPECT_EQ(lookup(query), c.expected) << "reach " << c.reach << " direction " << c.direction;
    }
    act::effect_range_query_t unknown;
    unknown.skill_id = 201;
    unknown.reach = 1;
    EXPECT_TRUE(lookup(unknown).empty());
}

}  // namespace
}  // namespace rothmel::battle::test
