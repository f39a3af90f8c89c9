// A race the attacker's passive 67 spares takes no damage; when the player's worn weapon is what
// spares it, the weapon's line follows the target's damage line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/actions/attack_fixture.h"
#include "battle/actions/struck_order.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/unit/unit_entries.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

namespace attack_immunity_test {

// Strikes a target whose race the attacker spares and checks the HP, the damage result and the log
// lines. The passive that spares the race is given to the attacker directly, while a dagger
// carrying the same passive is put in the item store with a chosen wearer. strike() runs a real
// blow and returns its lines; one test calls attack_damage directly to show that an estimate logs
// nothing. The weapon's line needs both the player as attacker and the dagger worn by the player.
constexpr std::int32_t kSparesRace = 0x25000301;

class attack_immunity_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        // Replaces the table attack_fixture::SetUp wrote, so the units still needed are repeated
        // and the dagger gets a record of its own.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kDagger, 7, 0.0f, 0),
                                    stat_record(kStriker, 100.0f, 40.0f, 10.0f),
                                    stat_record(kTarget350, 350.0f, 10.0f, 10.0f, kListedRace),
                                }));
        // The table has been rewritten, so rows loaded from the earlier one must not be served
        // again.
        tables::btUnit.invalidate();
        // Both rows hold passive 67 for the same race: one under the dagger's id, the other under
        // the id the tests add to the attacker.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kDagger, 67, kListedRace),
                                       passive_row(kSparesRace, 67, kListedRace),
                                   }));
        tables::btPassive.invalidate();
        folder_.write("btText", text_document(R"({"2": {"14": "#14 <unit> <num>", "172": "#172 <item> <unit>"}})"));
    }

    // A fixed physical 30 from the attacker at a target of the spared race.
    std::vector<std::u16string> strike(unit::unit_t& attacker)
    {
        // Kept in a member so that the tests can read the target's HP and name after the blow.
        // Each strike puts a new target there.
        defender_ = target(kTarget350);
        unit::unit_snapshot_t user(attacker.shared_unit());
        logic::target_list targets;
        targets.push_back(std::make_unique<unit::unit_snapshot_t>(defender_));
        // A hit of 100 needs no draw, so the blow lands whatever the seed holds.
        const info::skillinf_t row = attack_row({.f0 = 0x91, .hit = 100, .addend = 30.0f});
        act::action_t order;
        EXPECT_TRUE(strike_first_target(order, user, targets, row));
        EXPECT_TRUE(targets[0]->pending_logs.empty()) << "the lines are logged once";
        return kind4_lines(order);
    }

    void wear_dagger(std::int32_t wearer)
    {
        item_t dagger = make_item_ref(kDagger, 2);
        // The item's first word names its wearer: kHero when the player has it on, 0 when nobody
        // does.
        dagger.words[0] = wearer;
        items_container().view_for_update().records = {dagger};
    }

    std::shared_ptr<unit::enemy_unit_t> defender_;
    battle_text_scope_t texts_;
};

TEST_F(attack_immunity_fixture, the_players_worn_weapon_names_the_race_it_spares_after_the_damage_line)
{
    const auto hero = make_player({1, 1});
    unit::add_passives_of(*hero, kSparesRace, 1.0);
    wear_dagger(kHero);
    const std::vector<std::u16string> lines = strike(*hero);
    EXPECT_EQ(defender_->stored_hp(), 350.0);
    // The lines are indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 2u);
    // Only the start is compared; the unit and the number that follow are of no concern here.
    EXPECT_EQ(lines[0].rfind(u"#14 ", 0), 0u);
    EXPECT_EQ(lines[1], u"#172 <item> [ff8000]" + defender_->base_name() + u"[]");
}

TEST_F(attack_immunity_fixture, an_estimate_of_the_spared_blow_leaves_no_line_behind)
{
    const auto hero = make_player({1, 1});
    unit::add_passives_of(*hero, kSparesRace, 1.0);
    wear_dagger(kHero);
    defender_ = target(kTarget350);
    const unit::unit_snapshot_t user(hero->shared_unit());
    unit::unit_snapshot_t estimated(defender_);
    logic::condition_source_t source(*hero);
    const info::skillinf_t row = attack_row({.f0 = 0x91, .hit = 100, .addend = 30.0f});
    const logic::damage_result_t result = logic::attack_damage({user, source, estimated, row, nullptr, 350.0});
    EXPECT_EQ(result.damage, 0.0);
    // Tells a blow stopped by the race from one that merely came to 0.
    EXPECT_TRUE(result.race_spared);
    EXPECT_TRUE(estimated.pending_logs.empty());
    EXPECT_EQ(strike(*hero).size(), 2u) << "the landed blow still names the weapon";
}

struct quiet_case_t {
    std::string name;
    bool hero_attacks;
    std::int32_t wearer;
};

TEST_F(attack_immunity_fixture, without_the_players_worn_weapon_only_the_damage_line_is_logged)
{
    // Each case takes away one of the two conditions: first the hero attacks but nobody wears the
    // dagger, then the hero wears it but the striker attacks.
    const std::vector<quiet_case_t> cases = {
        {"weapon worn by nobody", true, 0},
        {"an enemy spares the race", false, kHero},
    };
    for (const quiet_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        wear_dagger(c.wearer);
        std::shared_ptr<unit::unit_t> attacker;
        if (c.hero_attacks)
            attacker = make_player({1, 1});
        else
            attacker = striker();
        // The attacker spares the race in both cases, so the target stays at 350 HP and the cases
        // differ from the worn-weapon test in the second line alone.
        unit::add_passives_of(*attacker, kSparesRace, 1.0);
        const std::vector<std::u16string> lines = strike(*attacker);
        EXPECT_EQ(defender_->stored_hp(), 350.0);
        EXPECT_EQ(lines.size(), 1u);
    }
}

}  // namespace attack_immunity_test

}  // namespace rothmel::battle::test
