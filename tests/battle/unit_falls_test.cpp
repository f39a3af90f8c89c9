/*
 * Checks what is left behind when the player or a companion falls and when a doom takes a unit:
 * the latest result, the dungeon's extra record, and the orders shown on screen. The result keeps
 * the first fall it receives, so it has to be reset between falls that are to be compared. A
 * companion's fall also empties its entries, which means that whatever should influence the record
 * must be in place beforehand. Orders are compared as text lines in which unit ids are replaced by
 * short names.
 */
#include "battle/unit/unit_falls.h"

#include <gtest/gtest.h>

#include "battle/unit/condition_bindings.h"
#include "battle/unit/doom_deaths.h"
#include "battle/unit/unit_entries.h"
#include "tests/battle/defeat_fixture.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kFallRecord = 0x24000070;  // passive kind 134: the companion leaves a record

class UnitFalls : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        // Writes a passive table with this single row over the one used so far, so passives other
        // than kFallRecord have no row in these tests.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kFallRecord, 134, 0)}));
        // Drops the loaded copy of the table so that the next lookup reads the file just written.
        tables::btPassive.invalidate();
        reset_latest_result();
        player = make_player({9, 2});
    }
    void TearDown() override
    {
        reset_latest_result();
        defeat_fixture::TearDown();
    }

    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(UnitFalls, LatestResultOfThePlayersFall)
{
    auto goblin = make_enemy(kGoblin, 1, 0x0100);
    // No case names the ogre. It is there so that boss_alive is true throughout; the next test has
    // no boss on the field and expects false.
    auto ogre = make_enemy(kBoss, 1, 0x0200, {2, 1});
    struct case_t {
        const char* name;
        const unit::unit_t* killer;
        std::optional<unit::felling_party_t> party;
        std::int32_t reason;
        std::int32_t value;
        std::uint32_t flags;
    };
    // Flags combine. The goblin alone gives 0x04 and through the field 0x24, so the field adds
    // 0x20. A player character gives 0x41, the 0x40 of an unknown killer plus 0x01, and its id 20
    // is not kept as the value. The player's own trap gives 0x81, again with 0x01.
    const std::vector<case_t> cases{
        {"an ordinary enemy", goblin.get(), std::nullopt, 0, kGoblin, 0x04},
        {"a known party of the hostile side", nullptr, unit::felling_party_t{123, 0, 0x01}, 0, 123, 0x04},
        {"a boss party", nullptr, unit::felling_party_t{124, 0, 0x06}, 0, 124, 0x18},
        {"a player character", nullptr, unit::felling_party_t{20, 0x01, 0}, 0, 0, 0x41},
        {"nobody known", nullptr, std::nullopt, 0, 0, 0x40},
        {"by its own hand through a trap", player.get(), std::nullopt, unit::kFallByTrap, kHero, 0x81},
        {"by the field", goblin.get(), std::nullopt, unit::kFallByField, kGoblin, 0x24},
        {"a special fall", nullptr, std::nullopt, unit::kFallSpecial, 0, 0x0100},
    };
    for (const case_t& c : cases) {
        // Without this reset each later case would read the result of the first one.
        reset_latest_result();
        // The party travels as a pointer into the case, or null when none is known; both it and
        // the killer may be missing.
        unit::record_player_fall(c.killer, *player, c.reason, c.party ? &*c.party : nullptr);
        const result_t& result = result_section().get();
        EXPECT_EQ(3, result.result) << c.name;
        EXPECT_EQ(c.value, result.value) << c.name;
        EXPECT_EQ(c.flags, result.flags) << c.name;
        EXPECT_TRUE(result.boss_alive) << c.name;
    }
}

TEST_F(UnitFalls, OnlyTheFirstFallIsRecorded)
{
    auto goblin = make_enemy(kGoblin, 1, 0x0100);
    // The mark adds 0x0200 to the goblin's usual 0x04, which gives the 0x0204 expected below.
    system_.turn_end.result_mark = 1;
    unit::record_player_fall(goblin.get(), *player, 0, nullptr);
    // Had this second fall been stored, the value would be 0 and the flags would include 0x0100.
    unit::record_player_fall(nullptr, *player, unit::kFallSpecial, nullptr);
    const result_t& result = result_section().get();
    EXPECT_EQ(kGoblin, result.value);
    EXPECT_EQ(0x0204u, result.flags);
    EXPECT_FALSE(result.boss_alive);
}

TEST_F(UnitFalls, OnlyThisBattlesSacrificeMarksTheFall)
{
    auto goblin = make_enemy(kGoblin, 1, 0x0100);
    set_ivalue(25, 1);  // left by a sacrifice in an earlier battle
    unit::record_player_fall(goblin.get(), *player, 0, nullptr);
    // The leftover value adds nothing: these are the same flags as for an ordinary enemy.
    EXPECT_EQ(0x04u, result_section().get().flags);
}

TEST_F(UnitFalls, OnlyCompanionsThatLeaveARecordReplaceIt)
{
    auto pal = make_valet(kCompanion, {8, 2}, 0, 4);
    auto pal2 = make_valet(kSecondCompanion, {8, 1}, 1, 6);
    // Direction and source id are given values of their own so that each can be recognised in the
    // record, at the third and the last place.
    pal2->dir = 2;
    pal2->summon_source_id = 0x22000042;
    // This companion lacks the passive, so its fall leaves the dungeon record empty.
    unit::valet_fall(*pal);
    EXPECT_FALSE(dungeon_instance().get().extra.has_value());
    // Added before the fall, because the fall looks for it and then removes all entries.
    unit::add_passives_of(*pal2, kFallRecord, 1.0);
    unit::valet_fall(*pal2);
    const level_record_t levels = dvalet_section().at(kSecondCompanion).levels;
    // The order is x, z, direction, level, best level, experience, kind and summoning source.
    EXPECT_EQ((std::array<std::int32_t, 8>{8, 1, 2, levels.level, levels.best_level, levels.exp, kSecondCompanion,
                                           0x22000042}),
              dungeon_instance().get().extra);
    // Leaving the battle takes every entry the companion had.
    EXPECT_TRUE(pal2->entries()->empty());
}

TEST_F(UnitFalls, CompanionFallGoesDownOnScreen)
{
    auto pal = make_valet(kCompanion, {8, 2}, 0);
    act::order_list_t orders;
    // The 3 reappears as the last number of the hide line.
    unit::valet_fall_orders(orders, *pal, nullptr, 3);
    EXPECT_EQ((std::vector<std::string>{"hide @pal pal 3"}), order_lines(orders, {{id_of(*pal), "pal"}}));
    unit::deactivate_valet(*pal);
    EXPECT_FALSE(store_sections().avalet.get().contains(kCompanion));
}

TEST_F(UnitFalls, DoomDeathsTakeTheUnitOut)
{
    // The hook is global. It is installed here and emptied at the end of the test so that later
    // tests do not run it.
    unit::install_doom_deaths();
    auto pal = make_valet(kCompanion, {8, 2}, 0);
    auto goblin = make_carrier(5);
    const order_names_t names{{id_of(*pal), "pal"}, {id_of(*goblin), "goblin"}, {id_of(*player), "hero"}};

    act::order_list_t valet_orders;
    // call_or returns its first argument when no hook is set, so true shows that the installed
    // function ran.
    EXPECT_TRUE(unit::doom_death_hook.call_or(false, valet_orders, *pal));
    EXPECT_EQ((std::vector<std::string>{"log @pal #233 [80ffff]Pal[] <num>", "hide @pal pal 0"}),
              order_lines(valet_orders, names));
    // The unit has left the system, but the local pointer still owns it, so its serial can be
    // read.
    EXPECT_EQ(nullptr, system_.find_unit(pal->serial));

    act::order_list_t enemy_orders;
    // Called directly instead of through the hook, and with its own list so that the companion's
    // orders do not mix in.
    EXPECT_TRUE(unit::doom_death(enemy_orders, *goblin));
    EXPECT_EQ((std::vector<std::string>{"log @goblin #234 [ff8000]Goblin[] <num>", "log @goblin #20 [80ffff]Hero[] 5",
                                        "log @goblin #219 [ff8000]Goblin[] 5", "discard @goblin!",
                                        "hide @goblin goblin 0"}),
              order_lines(enemy_orders, names));
    EXPECT_EQ(0.0, goblin->stored_hp());
    // A doom death is refused for the player: the call returns false.
    EXPECT_FALSE(unit::doom_death(enemy_orders, *player));
    unit::doom_death_hook.set(nullptr);
}

}  // namespace
}  // namespace rothmel::battle::test
