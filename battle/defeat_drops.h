// What a defeat gives besides items, as the floor record allows: the youkon and youriki grades (1
// ordinary, 2 boss, 0 none) with the amounts they stand for, and whether a family boss is the last
// of its family. Scripts may switch each off for ordinary enemies or bosses; the battle keeps the
// switches and the families that have had their last member counted.
#pragma once
#include <cstdint>
#include <set>

namespace rothmel::battle {

class system_t;

namespace unit {
class unit_t;
}

struct defeat_drop_state_t {
    bool zako_kotodama = true;
    bool boss_kotodama = true;
    bool zako_youkon = true;
    bool boss_youkon = true;
    bool zako_youriki = true;
    bool boss_youriki = true;
    // The families (unit id / 10 x 10) whose boss youriki was given, and those whose last member
    // paid its defeat's DP.
    std::set<std::int32_t> youriki_families;
    std::set<std::int32_t> dp_families;
};

// Youkon for a defeat: none once game variable 4 reaches tuning 186 (999); bosses always (when
// switched on), others by the floor record's chance in percent at 76 (the second at 80).
std::int32_t youkon_drop_grade(system_t& system, const defeat_drop_state_t& state, bool boss, bool second);
// What a grade stands for: byte 84 (grade 1) or 85 (grade 2) of the reward floor record, 1
// without one.
std::int32_t drop_amount(const system_t& system, std::int32_t grade);
// Youriki for the unit family `id`: none for records that give none or past the player's cap
// (the largest of the tuning values 198, 200, ... for tuning 197 of them); grade 2 for special
// kinds and for the last boss of a family.
std::int32_t youriki_drop_grade(system_t& system, defeat_drop_state_t& state, std::int32_t id, unit::unit_t& unit,
                                bool second);
// A boss whose record leaves its family out (byte 71 without 0x20) is always the last; a family
// boss is the last when no other living unit of its family is left, once per family.
bool unique_family_test(const system_t& system, std::set<std::int32_t>& families, const unit::unit_t& unit);

// The battle's hooks defeat_record_roll (the kotodama), defeat_count_roll, defeat_count_value,
// youriki_draw and last_of_group answered by the functions above over the state.
void fill_defeat_drop_hooks(system_t& system, defeat_drop_state_t& state);

}  // namespace rothmel::battle
