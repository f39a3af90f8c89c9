// Travelling effects of the "btEffect" table: one entry (a start and an end point) per target,
// placed from the record's angles, radii and heights, and a command that starts the record's
// effect once per entry with the record's two values. Only one instance of a multi-target effect
// is heard; the others start silenced.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "framework/driver.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/interface/command.h"
#include "presentation/puppet/effect_part.h"
#include "zentlib/data/table_records.h"

namespace rothmel::Interface {

inline constexpr std::int32_t kEffectFlash = 0x10000;
inline constexpr std::int32_t kEffectItem = 0x10001;
inline constexpr std::int32_t kEffectBall = 0x10002;

// The acting unit of an effect.
struct effect_source_t {
    stratum::both_edge_t rect;
    unit_id_t unit = 0;
    // The two low bytes are the flying ball's flag bytes.
    std::uint32_t flight_flags = 0;
    std::int32_t facing = 0;  // 0..7; any other value has no direction
};

// The targets of an effect: which list counts is the record's choice.
struct effect_targets_t {
    std::vector<stratum::float_point_t> points;
    std::vector<stratum::float_point_t> second_points;
    std::vector<stratum::horizontal_t> cells;  // kMissing coordinates allowed
    // Replaces an entry's start (its end when the record swaps them) by a live position when the
    // command runs; unset: the points stay as placed.
    std::function<void(D3DXVECTOR3& point)> adjust;
};

// One start of the effect, in world units.
struct effect_entry_t {
    D3DXVECTOR3 start{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 end{0.0f, 0.0f, 0.0f};
};

// A value handed to the effect: an integer, or a float passed as its bits.
struct effect_value_t {
    bool integer = false;
    std::int32_t whole = 0;
    float real = 0.0f;

    static effect_value_t of(float value, bool integer);
    std::int32_t bits() const;
    // The value with its sign changed (a float's sign bit flipped).
    effect_value_t mirrored() const;
};

// The angle in the cell plane from s toward e, or the facing's when the two are within 0.1 cells
// or the entry stands at the source only: facing x 2 pi / 8 - pi / 2 (NaN outside 0..7).
float entry_direction(stratum::float_point_t s, stratum::float_point_t e, std::int32_t facing, bool source_only);
// The entry from the cell point s to the cell point e as the record places it; size is the
// acting unit's size value that scales the start height when the record asks for it.
effect_entry_t effect_entry(const effectinf_t& record, stratum::float_point_t s, stratum::float_point_t e,
                            std::int32_t facing, bool source_only, float size);
// The entries of the record for the targets, from the source rectangle's centre.
std::vector<effect_entry_t> effect_entries(const effectinf_t& record, const effect_source_t& source,
                                           const effect_targets_t& targets, float size);
// The two values handed to every entry's effect; player is the active player's number and
// first_time the first of the record's times.
std::array<effect_value_t, 2> effect_values(const effectinf_t& record, std::int32_t player, double first_time);
// The catalogue request of one entry, before the values are mirrored: its end is the place and
// its start the target, both lifted and pulled toward the camera at eye.
puppet::effect_request_t effect_entry_request(const effectinf_t& record, const effect_entry_t& entry, float scale,
                                              const D3DXVECTOR3& eye);

// The command that starts the record's effect for the targets at the times (the first value may
// come from the first time); a missing record gives a command that does nothing.
driver::node_ptr effect_command(implement_t& implement, std::int32_t record_id, const effect_source_t& source,
                                const effect_targets_t& targets, const std::array<double, 4>& times);
// The same with the times from the record, measured to the first point nearest to the source.
driver::node_ptr effect(implement_t& implement, std::int32_t record_id, const effect_source_t& source,
                        const effect_targets_t& targets);

}  // namespace rothmel::Interface
