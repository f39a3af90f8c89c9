// Warps: a companion uses one skill from the cell and facing where its leader used a skill
// earlier in the same step, and goes back afterwards. A warpable describes the possible warp of
// one unit; a warping, while it lives, keeps the unit at the destination. Only the unit's own
// area and facing change: no cell index, order or log line.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/support/skill_filters.h"
#include "dungeon/floor_geometry.h"

namespace rothmel {
struct dung2_t;
}

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::unit {
class unit_t;
class npc_unit_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle::logic {

// A cell and a facing; missing coordinates and facing -1 stand for none.
struct placement_t {
    std::int32_t x = stratum::kMissing;
    std::int32_t z = stratum::kMissing;
    std::int32_t facing = -1;
};

class warp_locate_t {
public:
    virtual ~warp_locate_t() = default;

    // Where the unit stands when the warp is set up, and where it stands during the warp.
    placement_t origin;
    placement_t destination;
};

class warping_t;

class warpable_t : public warp_locate_t {
public:
    // No warp at all: every skill passes, and no warp is ever made.
    warpable_t();

    bool has_destination() const { return has_destination_; }
    // The unit, when it is this warp's own unit.
    unit::unit_t* self_if(unit::unit_t& unit) const;
    // The leader recorded a use this step that the unit has not followed yet, stands within the
    // living party's count of cells, and the unit holds none of the binding conditions.
    bool ready_for(unit::unit_t& unit) const;
    // Only directional regular skills may be used from a warp.
    bool allows_skill(unit::unit_t& unit, const info::skillinf_t& skill) const;
    void keep_warp_skills(skill_candidates_t& candidates) const;
    // Empty without a destination; else the warp in force, made now when there is none.
    std::shared_ptr<warping_t> warping();
    std::shared_ptr<warping_t> make_warping();

    dung2_t* dung2 = nullptr;
    std::weak_ptr<unit::unit_t> leader;
    std::weak_ptr<unit::npc_unit_t> self;
    std::weak_ptr<warping_t> active;
    bool unbound = true;

private:
    friend warpable_t make_warpable(const std::shared_ptr<unit::unit_t>& leader,
                                    const std::shared_ptr<unit::npc_unit_t>& self);
    friend warpable_t make_warpable_saved(const std::shared_ptr<unit::unit_t>& target,
                                          const std::shared_ptr<unit::npc_unit_t>& self);
    // A warp of the unit from where it stands to the destination.
    warpable_t(const std::shared_ptr<unit::unit_t>& leader, const std::shared_ptr<unit::npc_unit_t>& self,
               const placement_t& to);

    bool has_destination_ = false;
};

// A companion following the companion before it: to the leader's recorded spot of the step, or
// where the leader stands when it recorded none. A recorded cell past the floor's cells is missing.
warpable_t make_warpable(const std::shared_ptr<unit::unit_t>& leader, const std::shared_ptr<unit::npc_unit_t>& self);
// A companion following the player: always to the player's recorded spot.
warpable_t make_warpable_saved(const std::shared_ptr<unit::unit_t>& target,
                               const std::shared_ptr<unit::npc_unit_t>& self);

class warping_t : public warp_locate_t {
public:
    // Puts the unit at the destination at once.
    explicit warping_t(const warpable_t& warpable);
    warping_t(const warping_t&) = delete;
    warping_t& operator=(const warping_t&) = delete;
    ~warping_t() override;

    // Puts a living unit's low corner at the cell and turns it to the facing.
    void place(const placement_t& placement);
    // Brings the unit back: beside the unit that holds it, to its hold's cell, or to the
    // origin. A second call does nothing.
    void finish();

    std::weak_ptr<unit::unit_t> leader;
    std::weak_ptr<unit::npc_unit_t> self;
};

}  // namespace rothmel::battle::logic
