/*
 * Remembers a unit's cell and facing at construction and later lends the unit back to that place
 * for one step. A scope guard holds the live placement meanwhile and restores it when the run
 * ends.
 */
#include "battle/act/captured_place.h"

#include <exception>

#include "base/debug_log.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::act {

namespace {

// Puts the unit back where it stood, with its size as it is by then.
class placement_guard_t {
public:
    explicit placement_guard_t(unit::unit_t& battle_unit)
        : unit_(battle_unit), position_(battle_unit.position()), dir_(battle_unit.dir)
    {
    }
    ~placement_guard_t()
    {
        unit_.move_to(position_);
        unit_.dir = dir_;
    }
    placement_guard_t(const placement_guard_t&) = delete;
    placement_guard_t& operator=(const placement_guard_t&) = delete;

private:
    // A plain reference, so the unit must outlive the guard; the caller declares its locked
    // pointer first, and locals are destroyed in reverse order.
    unit::unit_t& unit_;
    stratum::horizontal_t position_;
    std::int32_t dir_;
};

}  // namespace

base_add_unit_actor_t::base_add_unit_actor_t(const std::shared_ptr<unit::unit_t>& battle_unit) : unit(battle_unit)
{
    // Without a unit the weak pointer stays empty, so a later run returns before using the zero
    // placement.
    if (!battle_unit)
        return;
    captured_x = battle_unit->position().x;
    captured_z = battle_unit->position().z;
    captured_dir = battle_unit->dir;
}

void base_add_unit_actor_t::run_at_captured_place(const std::function<void(unit::unit_t&)>& step) const
{
    const std::shared_ptr<unit::unit_t> locked = unit.lock();
    if (!locked)
        return;
    // Must come before the move, because it saves the placement the unit has now.
    const placement_guard_t guard(*locked);
    locked->move_to({captured_x, captured_z});
    locked->dir = captured_dir;
    try {
        step(*locked);
    } catch (const std::exception& error) {
        DebugPrintf("add actor: the step at the captured place failed: %s", error.what());
    } catch (...) {
        DebugPrintf("add actor: the step at the captured place failed");
    }
}

}  // namespace rothmel::battle::act
