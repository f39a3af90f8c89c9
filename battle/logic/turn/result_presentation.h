// A target a use turned into other units: transformed into another kind, divided into kinds
// that share its HP, or split into smaller kinds placed in its old footprint. The new units are spawned at once near the old one, and the use order gets
// their subjects, HP gauges, the old actor's erasure, a log line, and for big units a screen shake
// and a sound.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/battle_hooks.h"
#include "battle/unit/unit_snapshot.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// What a replacement spawn asks of the battle: a unit of the kind at the cell, facing, level and
// the replaced unit's two hostile bits, its presentation held by the token. The battle system
// answers it (unset: nothing spawns, so no replacement happens).
struct replacement_spawn_t {
    const info::unitinf_t* kind = nullptr;
    stratum::horizontal_t cell{};
    std::int32_t facing = 0;
    std::int32_t level = 1;
    bool boss = false;
    bool hostile_mark = false;
    std::shared_ptr<int> token;
};
using replacement_spawner_t = hook_t<std::shared_ptr<unit::unit_t>(const replacement_spawn_t&)>;
replacement_spawner_t& replacement_spawner_link();

// HP each part of a divided unit starts with: half of the HP (at least 1) rounded down, plus a
// half, and never below 1.
double divided_hp(double hp);
// The shake strength for the size of the largest new (or the replaced) unit; 0 for a size of
// 1 or less, where nothing shakes.
double replacement_shake(std::int32_t size);
// The sound every big divide plays.
inline constexpr char16_t kDivideSound[] = u"sc165";

// `subject` is the position of the target's subject in the order.
void present_transform(act::action_t& order, std::size_t subject, unit::unit_t& target, const info::unitinf_t& kind);
void present_divide(act::action_t& order, std::size_t subject, unit::unit_t& target,
                    const std::vector<const info::unitinf_t*>& kinds);
// The request's kinds placed as near the user as the target's footprint allows; a ratio below 1
// starts each part with that share of its maximum HP. The request's passive row names the sound
// in its second parameter (0 or unset: silent).
void present_split(act::action_t& order, std::size_t subject, unit::unit_t& target,
                   const unit::reaction_record_t& request);
// The split's sound volume for the replaced unit's size: 0.75 for one cell up to 1.0 from three.
float split_sound_volume(std::int32_t size);

}  // namespace rothmel::battle::logic
