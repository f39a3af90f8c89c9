/*
 * Checks that the kinds of a blow are registered and that a motion table built from JSON sorts
 * their parts into the right schedules. The second test fills a registry of its own with
 * register_strike_parts, builds a one-motion table from it and then looks at the motion's flags
 * and at the class and place of each part.
 */
#include <gtest/gtest.h>

#include "battle/act/motion_table.h"
#include "battle/act/parts/damage_part.h"
#include "battle/act/parts/effect_part.h"
#include "battle/act/parts/hit_mark_part.h"
#include "battle/act/parts/sound_parts.h"
#include "battle/act/parts/step_part.h"
#include "tests/battle/act/strike_fixture.h"

namespace rothmel::battle::act::strike_test {
namespace {

TEST(StrikeParts, TheGameRegistersEachKindOfTheBlow)
{
    // part_kinds() is the game's shared registry, so this also fails if the strike kinds are never
    // added to it.
    for (const std::uint32_t kind : {1u, 2u, 3u, 4u, 5u, 15u, 17u, 27u, 31u}) {
        SCOPED_TRACE(kind);
        EXPECT_NE(part_kinds().find(kind), nullptr);
    }
}

TEST(StrikeParts, AMotionOfTheBlowKindsSetsItsFlagsAndSchedules)
{
    part_kinds_t kinds;
    register_strike_parts(kinds);
    // step at 0, a 0x400 marker, damage, se, hit mark and an effect that needs no prepare, then a
    // pause and a preload; the voice goes to the struck schedule.
    const motion_test::motion_document_t document(R"({"7": {"0": ["attack", [1], [1024, 0.0], [2, 3, 0],
        [3, "sb022", 1.0, 1], [4, 52], [5, 4, 0, false], [27, 9], [31], [65551, 12]]}})");
    // The marker 1024 (0x400) moves the entries after it to kMode400; the step stands before it
    // and stays in kModeStart.
    const motion_table_t table = build_motion_table(document.root, kinds);
    const motion_t& motion = table.at({7, 0});
    EXPECT_TRUE(motion.has_prepare) << "the step asks for the prepare walk";
    EXPECT_TRUE(motion.has_damage_part);
    EXPECT_FALSE(motion.has_exclusive_part);
    const part_list_t& at_hit = motion.parts.at(kMode400).at(0.0);
    // Seven entries follow the marker, but the voice is kept elsewhere, which leaves six in the
    // order written.
    ASSERT_EQ(at_hit.size(), 6u);
    EXPECT_NE(dynamic_cast<const damage_t*>(at_hit[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const se_t*>(at_hit[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const hitmark_t*>(at_hit[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<const effect_t*>(at_hit[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<const pause_bogey_t*>(at_hit[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<const preload_t*>(at_hit[5].get()), nullptr);
    EXPECT_NE(dynamic_cast<const step_t*>(motion.parts.at(kModeStart).at(0.0).at(0).get()), nullptr);
    // 65551 is 0x1000F: kind 15 with bit 16 set, and that bit sends the part to parts_b16 instead
    // of parts.
    EXPECT_NE(dynamic_cast<const voice_t*>(motion.parts_b16.at(kMode400).at(0.0).at(0).get()), nullptr);
}

}  // namespace
}  // namespace rothmel::battle::act::strike_test
