/*
 * Drives companion units through a battle on top of the shared store. Each test places units with
 * make_valet, changes their hp, level or place in the chain, and reads the outcome from the unit,
 * from its status record or from the section of active valets. An hp below 1 counts as fallen
 * throughout, and that one threshold decides roster changes, what happens on release and who takes
 * part in the chain.
 */
#include "battle/unit/valet_unit.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "battle/unit/saved_record.h"
#include "battle/unit_fixture.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::battle::unit {
namespace {

using test::unit_fixture;

// Both levels are opened for update, so the reference can be written as well as read. The first
// test uses that to plant an hp before the unit exists.
unit_status_view_t& valet_status(std::int32_t id) { return status_instance().for_update().units[id].for_update(); }

bool active_valet(std::int32_t id) { return store_sections().avalet.get().count(id) != 0; }

TEST_F(unit_fixture, ValetJoinsWithItsStoredState)
{
    valet_status(test::kCompanion).hp = 0.0;  // ended the last battle fallen
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    // The planted 0.0 comes back as 1.0, so a companion that ended fallen joins the next battle
    // alive.
    EXPECT_EQ(1.0, valet->stored_hp());
    EXPECT_TRUE(active_valet(test::kCompanion));
    EXPECT_EQ(1, valet_roster_version());
    EXPECT_EQ(5, valet->level());
    EXPECT_EQ(99, valet->level_cap());
}

TEST_F(unit_fixture, NewValetStartsAtFullHealth)
{
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    // DBL_MAX in the record stands for full health: the unit itself reports max_hp, so the record
    // needs no update when the maximum changes.
    EXPECT_EQ(DBL_MAX, status_instance().get().units.at(test::kCompanion).view.hp);
    EXPECT_EQ(valet->max_hp(), valet->hp());
}

TEST_F(unit_fixture, ValetHpZeroIsStoredAsTheSmallestNormal)
{
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    valet->valet_set_hp(30.0);
    // Taken after the join and the first hp change, so the checks below count just what follows.
    const std::int32_t version = valet_roster_version();
    EXPECT_FALSE(valet->valet_set_hp(0.0));
    // DBL_MIN is the smallest positive normal double: above zero, yet below the threshold of 1.
    // Dropping from 30 crosses that threshold once, hence a single step of the version.
    EXPECT_EQ(DBL_MIN, valet_status(test::kCompanion).hp);
    EXPECT_LT(valet->stored_hp(), 1.0);
    EXPECT_EQ(version + 1, valet_roster_version());
    valet->valet_set_hp(0.5);  // still below 1: no roster change
    EXPECT_EQ(version + 1, valet_roster_version());
}

TEST_F(unit_fixture, ValetLeavingBelowOneHpFalls)
{
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    valet->valet_set_hp(0.5);
    valet->release_from_battle();
    EXPECT_TRUE(valet->fell);
    EXPECT_EQ(0.0, valet->stored_hp());
    EXPECT_FALSE(active_valet(test::kCompanion));
    // The unit keeps 0.0 for itself while its status reads DBL_MAX again, the value a new
    // companion has.
    EXPECT_EQ(DBL_MAX, valet_status(test::kCompanion).hp);

    auto healthy = make_valet(test::kSecondCompanion, {6, 6}, 1);
    healthy->valet_set_hp(20.0);
    healthy->release_from_battle();
    EXPECT_FALSE(healthy->fell);
    // Leaving the battle does not by itself end the active entry; falling does.
    EXPECT_TRUE(active_valet(test::kSecondCompanion));
}

TEST_F(unit_fixture, ValetLevelsMoveItsExperienceIntoTheBand)
{
    auto valet = make_valet(test::kCompanion, {6, 6}, 0, 5);
    dvalet_section_for_update()[test::kCompanion].levels.exp = 570;
    valet->set_level(3);
    // With bands of 100 per level, 570 lies in level 5. Moving down lands on the first point of
    // level 3, 300 and not 399, and moving up lands on 800.
    EXPECT_EQ(300, find_companion(test::kCompanion).levels.exp);
    valet->set_level(8);
    EXPECT_EQ(800, find_companion(test::kCompanion).levels.exp);
    // 800 + 250 = 1050, which lies in the band of level 10, two levels up. The new total must also
    // reach the bexp section.
    EXPECT_EQ(2, valet->gain_exp(250).kind);
    EXPECT_EQ(10, valet->level());
    EXPECT_EQ(1050, store_sections().bexp.get().at(test::kCompanion));
}

TEST_F(unit_fixture, ValetLevelCapFromConfig)
{
    // Entry 8 supplies the cap: 50 here, against the 99 that the first test gets with no reader
    // installed.
    use_config({{8, 50}});
    install_battle_tuning_reader();
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    EXPECT_EQ(50, valet->level_cap());
    // The reader is process-wide: later tests expect none installed.
    config::install_tuning_reader(nullptr);
}

TEST_F(unit_fixture, ValetSavesItsChainValues)
{
    auto valet = make_valet(test::kCompanion, {6, 6}, 7);
    valet->summon_source_id = 0x22000044;
    auto root = tagged_writer_t::begin_root_array();
    valet->save(root);
    rothmel::test::bytes_t bytes;
    // The values are written out to bytes and parsed again, so the checks cover the stored form
    // and not the writer's state.
    root.finish(bytes);
    document_value_t document;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(document, cursor, bytes.data() + bytes.size(), false);
    const document_value_t* values = saved_record_t(document).find(saved_keys::valet);
    ASSERT_NE(nullptr, values);
    // The size must be settled before the elements are read. The first value is the chain number
    // given to make_valet, the third the summon source.
    ASSERT_EQ(3u, values->as_array()->size());
    EXPECT_EQ(7, read_int(values->as_array()->at(0)));
    EXPECT_EQ(0x22000044, read_int(values->as_array()->at(2)));
}

// The chain lists the expected members from front to back, and index is the asking unit's own
// place in it.
struct chain_case_t {
    const char* asking;
    std::vector<const char*> chain;
    std::int32_t index;
};

TEST_F(unit_fixture, ChainIsTheAdjacentRunAroundTheAskingUnit)
{
    auto player = make_player({5, 5});
    // Diagonal neighbours count as adjacent: player (5,5) touches A (6,6), and B (8,6) touches C
    // (9,7). A and B are two columns apart, which cuts the line into two runs.
    std::map<std::string, std::shared_ptr<unit_t>> units{{"player", player},
                                                         {"A", make_valet(test::kCompanion, {6, 6}, 0)},
                                                         {"B", make_valet(test::kSecondCompanion, {8, 6}, 1)},
                                                         {"C", make_valet(test::kThirdCompanion, {9, 7}, 2)}};
    // Turns units back into their names for comparison. The pointers refer to the map's own keys,
    // so they hold only while units is alive and unchanged.
    const auto names = [&](const chain_view_t& view) {
        std::vector<const char*> out;
        for (const auto& unit : view.units)
            for (const auto& [name, known] : units)
                if (known == unit)
                    out.push_back(name.c_str());
        return out;
    };
    for (const chain_case_t& c : {chain_case_t{"C", {"B", "C"}, 1}, {"A", {"player", "A"}, 1}, {"player", {"player", "A"}, 0}}) {
        auto* member = dynamic_cast<has_unit_chain_t*>(units.at(c.asking).get());
        const chain_view_t view = member->chain_action();
        EXPECT_EQ(c.index, view.index) << c.asking;
        ASSERT_EQ(c.chain.size(), view.units.size()) << c.asking;
        for (std::size_t i = 0; i < c.chain.size(); ++i)
            EXPECT_STREQ(c.chain[i], names(view)[i]) << c.asking;
    }
}

TEST_F(unit_fixture, FallenCompanionLeavesTheChainBeforeTheAdjacencyTest)
{
    auto player = make_player({5, 5});
    // Number 0 stands between the player and number 1 in the chain but three cells away from both,
    // so near starts out alone. Once it has fallen it is left out first, and near at (6,6) then
    // directly follows the player at (5,5).
    auto away = make_valet(test::kCompanion, {9, 9}, 0);
    auto near = make_valet(test::kSecondCompanion, {6, 6}, 1);
    EXPECT_EQ(1u, near->chain_action().units.size());  // the one between is far from both
    away->valet_set_hp(0.0);
    const chain_view_t view = near->chain_action();
    EXPECT_EQ((std::vector<std::shared_ptr<unit_t>>{player, near}), view.units);
    EXPECT_EQ(1, view.index);
    // A fallen unit has no place in a chain, even when it asks for its own.
    EXPECT_EQ(-1, away->chain_action().index);
}

TEST_F(unit_fixture, ChainNeighboursSkipFallenCompanions)
{
    auto player = make_player();
    auto first = make_valet(test::kCompanion, {6, 6}, 0);
    auto second = make_valet(test::kSecondCompanion, {7, 7}, 1);
    auto third = make_valet(test::kThirdCompanion, {8, 8}, 2);
    EXPECT_EQ(first, player->next_in_chain(true));
    EXPECT_EQ(player, first->prev_in_chain());
    second->valet_set_hp(0.0);
    // Passing true skips the fallen unit, and false still returns it, as does prev_in_chain.
    // Distance plays no part: third is two cells from first and is found all the same.
    EXPECT_EQ(third, first->next_in_chain(true));
    EXPECT_EQ(second, first->next_in_chain(false));
    EXPECT_EQ(second, third->prev_in_chain());
    EXPECT_EQ(nullptr, third->next_in_chain(false));
}

}  // namespace
}  // namespace rothmel::battle::unit
