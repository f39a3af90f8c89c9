// Benchmark only: with ROTHMEL_BENCH_BARE_FIELD=1 a battle draws its floor and its field and
// nothing else, so that a frame of the field alone can be set against a full frame of the same
// battle (bench/game/battle_frame.sh). The units' bodies, their round shadows and the HUD are
// still made, advanced and waited for as always; they only land in containers nothing draws.
#pragma once
#include <memory>
#include <vector>

#include "framework/layer3d.h"
#include "framework/node_families.h"
#include "framework/noncopyable.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::battle {

inline constexpr const char* kBareFieldSwitch = "ROTHMEL_BENCH_BARE_FIELD";

// Whether the switch is set, to 1 and nothing else.
bool bare_field_wanted();

class bare_field_t : noncopyable {
public:
    // Off, it changes nothing. On, the core's drawing visits only the floor's nodes and the layer
    // keeps the render nodes and shadows added to it out of its render.
    bare_field_t(core::core_t& core, core::has_3d_t& layer, bool on);
    // Puts the core and the layer back as they were.
    ~bare_field_t();

    // Where the floor puts its draw nodes: the core's own, or, on, the only ones drawn.
    draw::container_t* floor_nodes() const { return floor_nodes_; }

private:
    core::core_t& core_;
    core::has_3d_t& layer_;
    draw::container_t* floor_nodes_;
    draw::container_t drawn_;
    render::container_t undrawn_bodies_;
    std::vector<std::weak_ptr<core::SHADOW::shadow_t>> undrawn_shadows_;
    bool on_;
};

}  // namespace rothmel::battle
