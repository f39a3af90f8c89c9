/*
 * Works out a push cell by cell as a list of single steps, where each entry is a unit that still
 * has one step to make. A pass over the list carries out the steps that fit and hands blocked ones
 * on to the units in the way, and passes repeat until one moves nobody. Units are moved for real
 * during this, and the records keep where each started, which ones took part and what stopped
 * them. Dead bodies passed by the caller are raised for the duration and laid down again at the
 * end.
 */
#include "battle/logic/actions/knockback_push.h"

#include <algorithm>
#include <list>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kSolidCell = 1;

// Bodies stand again at 1 HP, in the unit list, for as long as the guard lives.
class revive_guard_t {
public:
    revive_guard_t(system_t* system, const body_set_t& bodies) : system_(system)
    {
        for (const std::shared_ptr<unit::unit_t>& body : bodies) {
            // The old HP is noted before it is overwritten, and only bodies missing from the unit
            // list are marked as inserted, so the destructor removes just those.
            revived_.push_back({body, body->stored_hp(), false});
            body->set_stored_hp(1.0, false);
            if (system_ != nullptr && !system_->units.contains(body->serial)) {
                system_->add_unit(body);
                revived_.back().inserted = true;
            }
        }
    }
    // Restoring in the destructor covers every way out of the push, including an exception.
    ~revive_guard_t()
    {
        for (const revived_t& entry : revived_) {
            entry.unit->set_stored_hp(entry.hp, false);
            if (entry.inserted)
                system_->remove_unit(entry.unit->serial);
        }
    }
    // A copy would restore the HP and remove the units a second time.
    revive_guard_t(const revive_guard_t&) = delete;
    revive_guard_t& operator=(const revive_guard_t&) = delete;

private:
    struct revived_t {
        std::shared_ptr<unit::unit_t> unit;
        double hp = 0.0;
        bool inserted = false;
    };
    system_t* system_;
    std::vector<revived_t> revived_;
};

bool solid_at(const stratum::floor_t* floor, stratum::horizontal_t p)
{
    // Without a floor, and for points that have no grid number, the cell counts as solid, so such
    // places stop a unit like a wall.
    if (floor == nullptr)
        return true;
    const stratum::grid_no n = stratum::to_grid_no(p);
    return n < 0 || floor->cell(n).kind == kSolidCell;
}

// A solid cell under the k x k square at the point.
bool solid_ahead(const stratum::floor_t* floor, stratum::horizontal_t next, std::int32_t side)
{
    if (side <= 1)
        return solid_at(floor, next);
    // The point is the low corner of the square: side 2 at (5, 7) checks x 5 to 6 and z 7 to 8.
    for (std::int32_t dz = 0; dz < side; ++dz)
        for (std::int32_t dx = 0; dx < side; ++dx)
            if (solid_at(floor, {next.x + dx, next.z + dz}))
                return true;
    return false;
}

bool in_the_way(const unit::unit_t& other, stratum::horizontal_t next, std::int32_t side)
{
    if (side < 2)
        return area_contains(other.area(), next);
    return cells_overlap({next, {next.x + side, next.z + side}}, other.area());
}

using step_list_t = std::list<unit::unit_t*>;

class push_run_t {
public:
    push_run_t(system_t& system, stratum::horizontal_t offset, push_records_t& records, bool* moved_flag)
        : system_(system), offset_(offset), records_(records), moved_flag_(moved_flag)
    {
    }

    // Queues one entry per cell, so a distance of 3 starts as the victim listed three times.
    void run(unit::unit_t& victim, std::int32_t distance)
    {
        pending_.assign(static_cast<std::size_t>(distance), &victim);
        bool moved_any = true;
        while (moved_any && !pending_.empty())
            moved_any = pass();
        // Units left with steps they could not make count as moved too, with their present area as
        // origin if they have none. A neighbour that was struck but had no room thus still appears
        // in the records and gets its pile-up.
        for (unit::unit_t* left : pending_) {
            records_.origins.try_emplace(left, left->area());
            records_.moved.insert(left);
        }
    }

private:
    bool pass()
    {
        bool moved_any = false;
        auto at = pending_.begin();
        while (at != pending_.end()) {
            unit::unit_t& mover = **at;
            const stratum::horizontal_t next = step_from(mover.position(), offset_);
            if (unit_fits_at(mover, next, kStepGeneral)) {
                // try_emplace keeps the first area, so after several steps the origin is still the
                // start. It has to run before move_to.
                records_.origins.try_emplace(&mover, mover.area());
                mover.move_to(next);
                records_.moved.insert(&mover);
                // An obstacle noted in an earlier pass no longer holds once the unit gets on.
                records_.stops.erase(&mover);
                at = pending_.erase(at);
                if (moved_flag_ != nullptr)
                    *moved_flag_ = true;
                moved_any = true;
                continue;
            }
            // Goes on after the step that blocked_step returns, which can be one of the newly
            // inserted ones, so those that follow it still get their turn in this pass.
            at = std::next(blocked_step(at, next));
        }
        return moved_any;
    }

    bool has_steps(const unit::unit_t* unit) const { return std::ranges::find(pending_, unit) != pending_.end(); }

    // The mover's remaining steps after the current one are taken away; returns how many.
    std::size_t take_later_steps(step_list_t::iterator at)
    {
        // Relies on the list keeping other iterators valid when an entry is erased; `at` is still
        // used by the caller.
        std::size_t taken = 0;
        for (auto later = std::next(at); later != pending_.end();) {
            if (*later == *at) {
                later = pending_.erase(later);
                ++taken;
            } else {
                ++later;
            }
        }
        return taken;
    }

    // A failed step: a solid cell stops the mover, else pushable units in the way take the steps
    // on. Returns the step the walk has reached; the failed step stays queued.
    step_list_t::iterator blocked_step(step_list_t::iterator at, stratum::horizontal_t next)
    {
        unit::unit_t* mover = *at;
        const std::int32_t side = record_side(*mover);
        // Solid cells are tested first, so a wall wins over any units standing in the same square.
        if (solid_ahead(system_.floor(), next, side)) {
            records_.stops.try_emplace(mover, nullptr);
            return at;
        }
        unit::unit_t* blocker = nullptr;
        bool handed_on = false;
        auto current = at;
        for (const auto& [serial, other] : system_.units) {
            // Units below 1 HP do not block, which is why the revived bodies need their 1 HP to be
            // struck.
            if (!other || other.get() == mover || other->stored_hp() < 1.0 || !in_the_way(*other, next, side))
                continue;
            if (!pushable(*other)) {
                blocker = other.get();
                continue;
            }
            // A unit that already has steps queued gets no more, which keeps two units from
            // passing steps back and forth.
            if (has_steps(other.get()))
                continue;
            // The first pushable unit takes the current step and all later ones; any further unit
            // in the way gets one. A victim with 3 steps next to a free-standing unit hands over 3
            // and keeps its failed one, so in open space the unit ends three cells on and the
            // victim moves one.
            const std::size_t steps = handed_on ? 1 : take_later_steps(at) + 1;
            handed_on = true;
            // Inserted ahead of the failed step, so the struck units get the chance to clear the
            // cell before the mover tries again.
            for (std::size_t i = 0; i < steps; ++i)
                current = pending_.insert(current, other.get());
        }
        // Once steps have been handed on the mover may still advance, so no stop is kept. An
        // unpushable unit counts as the stop only if nobody took the steps.
        if (handed_on)
            records_.stops.erase(mover);
        else if (blocker != nullptr)
            records_.stops.try_emplace(mover, blocker);
        return current;
    }

    system_t& system_;
    stratum::horizontal_t offset_;
    push_records_t& records_;
    bool* moved_flag_;
    step_list_t pending_;
};

}  // namespace

std::int32_t push_direction(const unit::unit_t& victim, const unit::unit_t& source, const info::skillinf_t& row)
{
    // A nonzero field at 32 pushes the way the source faces; otherwise the direction runs from the
    // source's centre to the victim's.
    if (fields::read_at<std::int32_t>(row, 32) != 0)
        return source.dir;
    return direction_toward(stratum::rect_center(source.area()), stratum::rect_center(victim.area()));
}

std::int32_t push_distance(const info::skillinf_t& row)
{
    // Held at 1 or more before and after the cap, so a push has at least one step and the count
    // converts cleanly to an unsigned size.
    return std::max(1, capped_cells(std::max(1, fields::read_at<std::int32_t>(row, 36))));
}

bool pushable(unit::unit_t& unit)
{
    return unit.stored_hp() >= 1.0 && !is_object_unit(unit) && !is_held(unit) && !unit.has_passive(kImmovablePassive);
}

std::int32_t knockback_push(unit::unit_t& victim, unit::unit_t& source, const info::skillinf_t& row,
                            push_records_t& records, const body_set_t& bodies, bool* moved_flag)
{
    const std::int32_t direction = push_direction(victim, source, row);
    // A victim outside any battle system is not moved, but the caller still gets the direction.
    if (victim.owner == nullptr)
        return direction;
    // Needs a name so that it lives until the function returns; a temporary would lay the bodies
    // down before the push began.
    const revive_guard_t revived(victim.owner, bodies);
    push_run_t(*victim.owner, stratum::dir_offset(direction), records, moved_flag).run(victim, push_distance(row));
    return direction;
}

}  // namespace rothmel::battle::logic
