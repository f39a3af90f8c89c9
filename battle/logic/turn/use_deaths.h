// The deaths of one use: a unit whose record in the use order goes down is taken out of the
// battle, and its fall (the player's, a companion's or an enemy's defeat) is settled once, however
// often the use looks at it. The dying units stay in memory until the use is over.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "battle/act/action.h"
#include "battle/battle_ids.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Why a unit fell in a use.
inline constexpr std::int32_t kFellToUse = 0;
inline constexpr std::int32_t kFellToReflection = 2;
inline constexpr std::int32_t kFellIndirectly = 5;
inline constexpr std::int32_t kRemovedFromPlay = 6;

class use_deaths_t {
public:
    use_deaths_t(act::action_t& order, unit::unit_t& user, const info::skillinf_t& effective, bool indirect);

    // The death check of a unit's record; true when the unit fell. `killer` felled it (the user
    // when null); `reflected` marks a fall to an effect turned back on the unit.
    bool check(act::unit_t& record, unit::unit_t& unit, unit::unit_t* killer = nullptr, bool reflected = false);
    std::int32_t reason_for(const act::unit_t& record, bool reflected = false) const;
    // A unit the use takes out alive, its record marked by a capture: it leaves the battle's
    // units, a boss joins the fallen bosses, an enemy is settled as removed with its rewards and a
    // companion leaves the active set. Nothing for a record without the mark or one that went down.
    void take_out_captured(const act::unit_t& record, unit::unit_t& unit);

    std::set<serial_t> fallen_bosses;

private:
    void fall(unit::unit_t& unit, unit::unit_t& killer, std::int32_t reason);

    act::action_t& order_;
    unit::unit_t& user_;
    const info::skillinf_t& effective_;
    bool indirect_;
    std::vector<std::shared_ptr<unit::unit_t>> kept_;
    std::set<const unit::unit_t*> settled_;
};

}  // namespace rothmel::battle::logic
