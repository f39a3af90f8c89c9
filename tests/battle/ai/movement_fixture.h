// A floor for the NPCs' movement routines: the two hand-made rooms, room A with a second door on
// its south side, a dead end at (2, 4), and apart from them an open passage field (x 1-10,
// z 5-7, walled at (2, 5)) where every cell counts as corridor.
//   x: 0 1 2 3 4 5 6 7 8 9 10 11
//   z=1  # A A A # # # # B B B  #
//   z=2  # A A A - - - - B B B  #
//   z=3  # A A A # # # # B B B  #
//   z=4  # # - # # # # # # # #  #
//   z=5    # - # - - - - - - - - #
//   z=6..7 # - - - - - - - - - - #
#pragma once
#include <memory>
#include <vector>

#include "base/random.h"
#include "battle/unit/turn_hp_changes.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {

inline void fill_rooms_with_south_door(ROGUE::CRogueMap& map)
{
    rothmel::test::fill_two_rooms_and_field(map, {{2, 5}});
    map.blocks[0].side[ROGUE::kSouth] = 3;
    map.blocks[0].door[ROGUE::kSouth] = {2, 4};
    map.cells[static_cast<std::size_t>(2 + 4 * 12)] = {0, ROGUE::kCellPassage, -1, 1};
}

class movement_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(unit::kSpecialTrapA, 4, 0.0f, 0),
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kSecondCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                }));
        system_.floor_holder.floor =
            std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, fill_rooms_with_south_door);
    }

    // The engine state after the shuffle of n elements that a routine makes.
    static std::uint64_t after_shuffle(Xorshift::xorshift_t<64> engine, std::size_t n)
    {
        std::vector<int> elements(n);
        shuffle_range(engine, elements.begin(), elements.end());
        return engine.state();
    }

    static stratum::both_edge_t cell(stratum::horizontal_t p) { return {p, {p.x + 1, p.z + 1}}; }
    static stratum::grid_no number(stratum::horizontal_t p) { return stratum::to_grid_no(p); }

    void add_special_trap(stratum::horizontal_t at)
    {
        unit::object_init_t init{&system_, system_.take_serial(), find_unitinf(unit::kSpecialTrapA), at.x, at.z};
        system_.lowers.add(std::make_shared<unit::ltrap_t>(init, unit::trap_state_t{}));
    }

    // No unit and no order left, for the next case of a table.
    void clear_units()
    {
        orders_.clear();
        system_.units.clear();
        system_.valet_chain.clear();
        system_.active_player_cache.reset();
    }

    act::order_list_t orders_;
};

}  // namespace rothmel::battle::test
