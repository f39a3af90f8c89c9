// The warp: an actor moves to another cell by changing bodies, the old one shrinking away where
// it stood while a fresh one grows in at the destination, with a sound. The executor is shared by
// every command that uses the warp; when the last lets it go, the actor may be warped back.
#pragma once
#include <cstdint>
#include <memory>

#include "presentation/interface/command.h"
#include "presentation/interface/geometry.h"

namespace rothmel::Interface {

struct warp_destination_t {
    std::int32_t return_x = kMissingCell;
    std::int32_t return_z = kMissingCell;
    std::int32_t return_direction = 0;
    std::int32_t x = kMissingCell;
    std::int32_t z = kMissingCell;
    std::int32_t direction = 0;
};

class warp_t {
public:
    class executor_t;

    warp_t(unit_id_t unit, std::shared_ptr<const warp_destination_t> destination)
        : unit(unit), destination(std::move(destination))
    {
    }
    // The live executor for the actor, a new one, or none when the actor is not the warp's unit.
    std::shared_ptr<executor_t> execute(actor_t& actor);

    unit_id_t unit;
    // The active player when the warp was made (0 without one).
    unit_id_t player = 0;
    std::shared_ptr<const warp_destination_t> destination;
    // The logic's warp, kept alive as long as its presentation.
    std::shared_ptr<const void> warping;
    std::weak_ptr<executor_t> executor;
    bool returns = true;
    std::int32_t serial = 0;  // stamped by the action that warps: 0, 1, 2 ... for warps in a row
};

class warp_t::executor_t {
public:
    executor_t(actor_t& actor, std::shared_ptr<const warp_destination_t> destination, bool returns);
    ~executor_t();
    executor_t(const executor_t&) = delete;
    executor_t& operator=(const executor_t&) = delete;

private:
    std::weak_ptr<actor_t> actor_;
    std::shared_ptr<const warp_destination_t> destination_;
    bool returns_;
};

// Moves the actor to the position in a new body facing the direction (0-7; others keep the
// facing), the old body shrinking away over 0.2 s; the front bias is the record's plus `bias`.
void warp_actor(actor_t& actor, const D3DXVECTOR3& position, std::int32_t direction, float bias);

}  // namespace rothmel::Interface
