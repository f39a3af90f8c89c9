// The benchmark's bare field: off unless its switch is 1, and then changing nothing; on, the core
// draws only what the floor puts in, the layer renders nothing added to it, and both are put back
// when the battle goes.
#include "battle/bare_field.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "framework/core.h"
#include "framework/pre_shared.h"

namespace rothmel::battle::test {
namespace {

struct switch_case_t {
    const char* value;  // null: unset
    bool on;
};

class BareFieldSwitch : public ::testing::TestWithParam<switch_case_t> {
protected:
    void TearDown() override { unsetenv(kBareFieldSwitch); }
};

TEST_P(BareFieldSwitch, IsOnOnlyWhenSetToOne)
{
    const switch_case_t& c = GetParam();
    if (c.value == nullptr)
        unsetenv(kBareFieldSwitch);
    else
        setenv(kBareFieldSwitch, c.value, 1);
    EXPECT_EQ(bare_field_wanted(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Values, BareFieldSwitch,
                         ::testing::Values(switch_case_t{nullptr, false}, switch_case_t{"", false},
                                           switch_case_t{"0", false}, switch_case_t{"yes", false},
                                           switch_case_t{"11", false}, switch_case_t{"1", true}));

class BareField : public ::testing::Test {
protected:
    core::has_3d_t layer;
    std::shared_ptr<core::core_t> owner = make_pre_shared<core::core_t>(&layer);
};

TEST_F(BareField, OffTheFloorDrawsWithEverythingElse)
{
    const bare_field_t bare(*owner, layer, false);
    EXPECT_EQ(bare.floor_nodes(), &owner->draw_nodes);
    EXPECT_EQ(owner->active.draw, &owner->draw_nodes);
    EXPECT_EQ(layer.nodes, &layer.impl->nodes);
    EXPECT_EQ(layer.shadows, &layer.impl->shadow_list);
}

TEST_F(BareField, OnOnlyTheFloorIsDrawnUntilTheBattleGoes)
{
    {
        const bare_field_t bare(*owner, layer, true);
        EXPECT_NE(bare.floor_nodes(), &owner->draw_nodes);
        EXPECT_EQ(owner->active.draw, bare.floor_nodes());
        EXPECT_NE(layer.nodes, &layer.impl->nodes);
        EXPECT_NE(layer.shadows, &layer.impl->shadow_list);
    }
    EXPECT_EQ(owner->active.draw, &owner->draw_nodes);
    EXPECT_EQ(layer.nodes, &layer.impl->nodes);
    EXPECT_EQ(layer.shadows, &layer.impl->shadow_list);
}

}  // namespace
}  // namespace rothmel::battle::test
