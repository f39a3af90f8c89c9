// What the presentation learns of a battle unit when its actor is made: a plain record the
// battle side fills, so that the presentation never reaches into the battle logic.
#pragma once
#include <cstdint>

namespace rothmel::info {
struct unitinf_t;
}

namespace rothmel::presentation {

// How far a unit sees, and whether it is blinded.
struct sight_view_t {
    std::int32_t radius = 0;
    bool blind = false;
};

// An aura the unit asks for when its actor is made; kind 0 asks for none. Its pair is also the
// pair the record's own auras start with.
struct aura_request_t {
    std::int32_t kind = 0;
    float a = 0.0f;
    float b = 0.0f;
};

struct unit_view_t {
    std::int32_t id = 0;
    std::int32_t side = 0;
    std::int32_t cell_x = 0;
    std::int32_t cell_z = 0;
    std::int64_t facing = 0;     // a direction 0..7; anything else keeps the shape's own
    std::int32_t actor_id = 0;   // the btActor record
    std::uint8_t flags[2] = {0, 1};  // the shape's turn flag and the widget flag
    std::uint16_t state_flags = 0;
    double shadow_percent = 1.0;
    float scale = 1.0f;
    float alpha = 1.0f;
    std::int32_t size = 1;       // in cells
    std::int32_t kind = 0;
    bool vanish = false;         // the actor may be faded out by ignite
    bool top_layer = false;      // its footer draws above the other footers
    std::int32_t marker = 0;     // the marker kind: 0 none, 1-12 categories, 13 always shown
    aura_request_t aura;

    // The unit's state as the battle settled it, for the orders and the HUD.
    double hp = 0.0;
    bool dying = false;
    sight_view_t sight;
    bool hidden = false;              // the unit's own hidden query
    std::uint8_t concealed = 0;
    const info::unitinf_t* row = nullptr;  // its btUnit row, or none
    std::int32_t max_dp = 0;          // the DP panel's maximum
};

}  // namespace rothmel::presentation
