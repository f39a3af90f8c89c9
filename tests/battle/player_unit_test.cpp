/*
 * Checks the player unit against the store it lives in: level, HP and points are read from and
 * written to shared records, so tests set the store directly or look there for the result. Sight,
 * masks and the attack are worked out from passive entries and worn items, and the first two are
 * cached until the state revision moves. A test that changes such a source therefore calls
 * bump_state_revision before it expects a new value.
 */
#include "battle/unit/player_unit.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "battle/cockpit_start.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::unit {
namespace {

using test::unit_fixture;

// Hands out the stored record itself, so an assignment through it changes what the player unit
// reads next.
level_record_t& pc() { return store_sections().pc.for_update(); }

TEST_F(unit_fixture, PlayerLevelsLiveInThePcRecord)
{
    // Level and highest level 3 with 300 experience. The levels used here are 100 points wide:
    // level 3 starts at 300 and level 6 at 600.
    pc() = {3, 3, 300};
    auto player = make_player();
    EXPECT_EQ(3, player->level());
    EXPECT_EQ(level_change_t{}, player->gain_exp(0));
    EXPECT_EQ(300, pc().exp);
    EXPECT_EQ(level_change_t{}, player->set_level(9));  // only player_set_level moves it

    // Far past the table: the cap's band; the level's own experience stays inside it.
    EXPECT_EQ(2, player->gain_exp(1'000'000).kind);
    // Level 100 is the cap, and its band ends at 10099. The gain of a million is cut to that, so a
    // later loss counts from 10099 and not from the sum.
    EXPECT_EQ(100, player->level());
    EXPECT_EQ(10099, pc().exp);
    EXPECT_EQ(100, player->highest_level());

    // A loss below the band lowers the level; the highest level stays.
    const level_change_t down = player->gain_exp(-10099 + 450);
    EXPECT_EQ(-1, down.kind);
    EXPECT_EQ(4, player->level());
    EXPECT_EQ(100, player->highest_level());

    // This rise from 4 to 6 stays under the highest level of 100 and reports kind 1; the rise
    // above, past the highest level so far, reported 2. Setting a level also moves the experience
    // to the start of its band.
    EXPECT_EQ(1, player->player_set_level(6).kind);
    EXPECT_EQ(600, pc().exp);
}

TEST_F(unit_fixture, PlayerHpKeepsOneOnAForgivingDifficulty)
{
    auto player = make_player();
    EXPECT_FALSE(player->set_stored_hp(0.25, true));
    EXPECT_EQ(0.25, player->stored_hp());

    info::difficultyinf_t forgiving = rothmel::test::blank<info::difficultyinf_t>();
    // Bit 0x04 of byte 192 is what makes the difficulty forgiving: the same 0.25 that was stored
    // as it is above now becomes 1.
    fields::write_at<std::uint8_t>(forgiving, 192, 0x04);
    // The system keeps a bare pointer to this local record, which must therefore live through the
    // calls below.
    system_.difficulty = &forgiving;
    EXPECT_FALSE(player->set_stored_hp_capped(0.25, false, 10.0));
    EXPECT_EQ(1.0, player->stored_hp());
    player->player_set_hp(40.0);
    EXPECT_EQ(40.0, status_instance().get().hp);
}

TEST_F(unit_fixture, PlayerPointsAreReadClamped)
{
    auto player = make_player();
    // Store value 14 is the maximum MP. A stored 12 reads as 10 and a stored -3 as 0, while the
    // raw getter still returns what was set.
    set_ivalue(14, 10);
    struct case_t {
        std::int32_t stored;
        std::int32_t expected_mp;
        std::int32_t payable_of_5;
    };
    for (const case_t c : {case_t{12, 10, 5}, {-3, 0, 0}, {3, 3, 3}, {-1, 0, 0}}) {
        player->player_set_mp(c.stored);
        EXPECT_EQ(c.stored, player->player_mp_raw());
        EXPECT_EQ(c.expected_mp, player->player_mp()) << c.stored;
        // The payable amount is the smaller of the cost and the clamped MP: with 3 MP a cost of 5
        // can be paid only up to 3.
        EXPECT_EQ(c.payable_of_5, player->player_mp_payable(5)) << c.stored;
    }
    player->player_set_dp(2.5f);
    EXPECT_EQ(2.5f, player->player_dp_payable(4.0f));
}

TEST_F(unit_fixture, TheCockpitStartsFromThePlayersHpMpTpAndDp)
{
    use_config({{3, 3}, {4, 5}});
    auto player = make_player();
    set_ivalue(14, 10);
    player->player_set_mp(7);
    player->player_set_tp(2);
    player->player_set_dp(12.75f);
    const cockpit_gauges_t gauges = cockpit_gauges(*player);
    EXPECT_EQ(gauges.values.hp, player->hp());
    EXPECT_EQ(gauges.maxima.hp, player->max_hp());
    EXPECT_EQ(gauges.values.mp, 7);
    EXPECT_EQ(gauges.maxima.mp, player->player_max_mp());
    EXPECT_EQ(gauges.values.tp, 2);
    EXPECT_EQ(gauges.maxima.tp, player->player_max_tp());
    // Guards the equalities above, which would also hold if both sides were zero.
    EXPECT_GT(gauges.maxima.mp, 0);
    EXPECT_GT(gauges.maxima.tp, 0);
    // The gauge shows whole points: 12.75 is cut to 12, not rounded to 13.
    EXPECT_EQ(gauges.dp, 12);
    EXPECT_EQ(gauges.max_dp, static_cast<std::int32_t>(player->max_dp()));
}

TEST_F(unit_fixture, MaximumTpFromConfigAndBonus)
{
    use_config({{3, 3}, {4, 5}});
    auto player = make_player();
    struct case_t {
        std::int32_t bonus;
        std::int32_t expected;
    };
    // Base 3 plus the bonus, held between 0 and the ceiling 5: 3 + 4 = 7 gives 5, 3 + 1 gives 4,
    // and 3 - 10 = -7 gives 0.
    for (const case_t c : {case_t{4, 5}, {1, 4}, {-10, 0}}) {
        // The word is unsigned, but the bonus is read back as signed, so -10 survives the cast.
        dungeon_instance().for_update().words[48] = static_cast<std::uint32_t>(c.bonus);
        EXPECT_EQ(c.expected, player->player_max_tp()) << c.bonus;
    }
}

TEST_F(unit_fixture, PlayerSightAndMasksAreCachedUntilTheStateMoves)
{
    auto player = make_player();
    system_.base_sight_radius = 1;
    EXPECT_EQ(2, player->sight().radius);  // at least 2
    add_passives_of(*player, test::kFarSight, 9.0);
    EXPECT_EQ(2, player->sight().radius);  // cached
    bump_state_revision();
    EXPECT_EQ(5, player->sight().radius);

    // No revision bump here on purpose: blindness takes effect at once, over the cached radius,
    // which stays 5 in the store for when it ends.
    add_passives_of(*player, test::kBlinding, 9.0);
    const sight_t blind = player->sight();
    EXPECT_EQ(0, blind.radius);
    EXPECT_TRUE(blind.blind);
    EXPECT_EQ(5, status_instance().get().sight_radius);  // the cache is left alone

    // This read caches the empty mask, so the two entries added next show only after the bump.
    EXPECT_EQ(0, player->passive_16_mask());
    add_passives_of(*player, test::kMasks, 9.0);
    add_passives_of(*player, test::kMoreMasks, 9.0);
    bump_state_revision();
    EXPECT_EQ(5, player->passive_16_mask());
}

TEST_F(unit_fixture, WornWeaponOverridesTheAttack)
{
    auto player = make_player();
    add_passives_of(*player, test::kWeaponArt, 9.0);
    attack_description_t plain;
    player->attack_info_ex(plain);
    EXPECT_FALSE(player->attack_flag());  // nothing worn

    item_t dagger = make_carried_item(*find_unitinf(test::kDagger));
    // The first word of a carried weapon names its wearer; without the hero's id there the dagger
    // would only be carried and the passive would not apply.
    dagger.words[0] = test::kHero;
    items_container().view_for_update().push_copy(dagger);
    bump_state_revision();
    attack_description_t description;
    EXPECT_EQ(0x220000F0, player->attack_info_ex(description));
    EXPECT_EQ(test::kWeaponArtSkill, description.skill);
    EXPECT_FALSE(description.flag);
    EXPECT_EQ(0, description.one);
    EXPECT_TRUE(player->attack_flag());
}

TEST_F(unit_fixture, PlayerFormFollowsItsConditions)
{
    // The condition goes into the stored passives before the player is made, so the new unit
    // already has the altered form, with friendly byte 0x05.
    add_passive_entry(status_instance().for_update().passives, 0x24000012, 0, 3.0);
    auto player = make_player();
    EXPECT_EQ(0x05u, friendly_byte(player->sides));
    EXPECT_NE(nullptr, player->pc_if_made());
    EXPECT_EQ(nullptr, player->ai_if_made());

    const std::int32_t revision = state_revision();
    // Returning to the base record changes the friendly byte to 0x01 and moves the state revision,
    // which drops cached values. The same call again finds nothing to change and returns false.
    EXPECT_TRUE(player->set_record(player->base_record, false, 0));
    EXPECT_EQ(0x01u, friendly_byte(player->sides));
    EXPECT_NE(revision, state_revision());
    EXPECT_FALSE(player->set_record(player->base_record, false, 0));
}

TEST_F(unit_fixture, FloorRuleAddsAResistedCondition)
{
    auto player = make_player();
    std::vector<std::int32_t> ids;
    player->collect_passive_32_ids(ids);
    EXPECT_TRUE(ids.empty());
    system_.floor_rule = 0x400;
    player->collect_passive_32_ids(ids);
    // The vector was empty before this call, so the id comes from the floor rule alone; the player
    // holds no entry for it.
    EXPECT_EQ(std::vector<std::int32_t>{0x2400001E}, ids);
}

}  // namespace
}  // namespace rothmel::battle::unit
