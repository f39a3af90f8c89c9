// A 12 x 8 floor for the targeting tests: two rooms joined by a corridor, and an open passage
// field below them whose cells a test may close.
//
//   x: 0 1 2 3 4 5 6 7 8 9 10 11
//   z=1  # A A A # # # # B B B  #
//   z=2  # A A A - - - - B B B  #
//   z=3  # A A A # # # # B B B  #
//   z=4  # # # # # # # # # # #  #
//   z=5  # - - - - - - - - - -  #
//   z=6  # - - - - - - - - - -  #
//   z=7  # - - - - - - - - - -  #
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "battle/logic/targeting/skill_targets.h"
#include "battle/targeting/range_fixture.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"
#include "dungeon/hand_made_floor.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kSealMost = 0x24000060;     // kind 25: 0x0F30
inline constexpr std::int32_t kSealAttacks = 0x24000061;  // kind 25: 0x0008
inline constexpr std::int32_t kSealActs = 0x24000062;     // kind 25: 0x0002
inline constexpr std::int32_t kRestrained = 0x24000063;   // kind 54
inline constexpr std::int32_t kBound = 0x24000064;        // kind 40
inline constexpr std::int32_t kGuardian = 0x24000065;     // kind 131
inline constexpr std::int32_t kRestrainedMore = 0x24000004;
inline constexpr std::int32_t kRestrainedMost = 0x24000002;
inline constexpr std::int32_t kSealedEnemy = 0x24000019;
inline constexpr std::int32_t kSilenced = 0x24000005;
inline constexpr std::int32_t kObjectSource = 0x24000070;  // kind 164: the objects of kHerb for kAimSkill
inline constexpr std::int32_t kAimSkill = 0x22000105;
inline constexpr std::int32_t kOgre = 0x21000105;  // two cells a side
inline constexpr std::int32_t kRangeSwap = 0x24000071;    // kind 106: kAimSkill reaches 0x22000103, full mode
inline constexpr std::int32_t kPatternSwap = 0x24000072;  // kind 104: kAimSkill lays 0x22000101, lines only
inline constexpr std::int32_t kGuarded = 0x24000073;      // kind 26
inline constexpr std::int32_t kWornPattern = 0x24000074;  // kind 59: with kDagger worn, range 0x22000112 added
inline constexpr std::int32_t kWornExtras = 0x22000112;
inline constexpr std::int32_t kChainBlock = 0x24000028;  // blocks the companions' skills

inline constexpr std::int32_t kFloorWidth = 12;
inline constexpr std::int32_t kFloorHeight = 8;

inline stratum::both_edge_t one_cell(stratum::horizontal_t p) { return {p, {p.x + 1, p.z + 1}}; }

class targeting_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        std::vector<info::passiveinf_t> rows{
            passive_row(kSealMost, 25, 0x0F30),     passive_row(kSealAttacks, 25, 0x0008),
            passive_row(kSealActs, 25, 0x0002),     passive_row(kRestrained, 54, 0),
            passive_row(kBound, 40, 0),             passive_row(kGuardian, 131, 0),
            passive_row(kRestrainedMore, 999, 0),   passive_row(kRestrainedMost, 999, 0),
            passive_row(kSealedEnemy, 999, 0),      passive_row(kSilenced, 999, 0),
            passive_row(kPairs, 95, 7),             passive_row(kPairs, 32, 3),
        };
        info::passiveinf_t objects = passive_row(kObjectSource, 164, kAimSkill, kHerb);
        fields::write_at<std::int32_t>(objects, 24, 1);
        rows.push_back(objects);
        info::passiveinf_t range_swap = passive_row(kRangeSwap, 106, kAimSkill, 0x22000103);
        fields::write_at<std::int32_t>(range_swap, 24, 1);
        rows.push_back(range_swap);
        rows.push_back(passive_row(kPatternSwap, 104, kAimSkill, 0x22000101));
        rows.push_back(passive_row(kGuarded, 26, 0));
        rows.push_back(passive_row(kChainBlock, 999, 0));
        info::passiveinf_t worn = passive_row(kWornPattern, 59, kDagger);
        fields::write_at<std::int32_t>(worn, 28, kWornExtras);
        rows.push_back(worn);
        // The table is searched by id.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        folder_.write("btPassive", rothmel::test::fld1_of(rows));
        info::unitinf_t ogre = unit_record(kOgre, 0, 300.0f, 0);
        fields::write_at<std::int32_t>(ogre, 16, 2);
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kSecondCompanion, 1, 60.0f, 0),
                                    unit_record(kThirdCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    ogre,
                                    unit_record(kHerb, 6, 0.0f, 0),
                                    unit_record(kDagger, 7, 0.0f, 0),
                                    unit_record(kCrate, 0, 10.0f, unit::kFlagObject),
                                    climber_record(),
                                }));
        lay_floor({});
    }
    void TearDown() override
    {
        logic::unload_range_table();
        unit_fixture::TearDown();
    }

    // The test's own "btRange" table, read afresh at its next use.
    void use_ranges(const std::string& json)
    {
        folder_.write("btRange", range_document_bytes(json));
        logic::unload_range_table();
    }

    // The areas of the record's entries, in order.
    static std::vector<stratum::both_edge_t> aims(const logic::skill_targets_t& record)
    {
        std::vector<stratum::both_edge_t> areas;
        for (const logic::target_entry_t& entry : record.entries)
            areas.push_back(entry.area);
        return areas;
    }

    // The floor with these cells of the passage field walled up.
    void lay_floor(std::vector<stratum::horizontal_t> closed)
    {
        system_.floor_holder.floor = std::make_unique<stratum::floor_t>(
            stratum::seed_words_t{}, nullptr, nullptr,
            [closed](ROGUE::CRogueMap& map) { rothmel::test::fill_two_rooms_and_field(map, closed); });
    }

    static void grant(unit::unit_t& unit, std::int32_t source)
    {
        unit::add_passives_of(unit, source, 0.0);
        unit.release_caches();
    }

    std::shared_ptr<unit::enemy_unit_t> enemy_at(stratum::horizontal_t p, std::int32_t race = kGoblin,
                                                 std::uint32_t sides = 0x0100)
    {
        return make_enemy(race, 1, sides, p);
    }
};

}  // namespace rothmel::battle::test
