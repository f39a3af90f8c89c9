/*
 * Turns a table record and its target rectangles into effect starts. singly_starter has
 * singly_entries work out the places and scales at once and keeps them in a closure; running that
 * closure, directly or as the command from play_singly, plays them at the record's sound strength.
 * Places beside a target are jittered by one shared generator, seeded on first use from a random
 * id.
 */
#include "presentation/interface/singly.h"

#include <cmath>
#include <cstring>

#include "base/random.h"
#include "framework/core.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/one_shot.h"
#include "presentation/interface/screen_flash.h"
#include "presentation/puppet/effect_part.h"
#include "presentation/puppet/puppet.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::Interface {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kJitter = 1.6580628f;  // 95 degrees either side
constexpr float kBesideDistance = 1.75f;

xorshift32_t& singly_engine()
{
    static xorshift32_t engine(random_seed32());
    return engine;
}

// NaN marks an unset value. The result is 1 when the factor is set, even if the value is too, -1
// when only the value is set and 0 when neither is.
std::int32_t mode_of(float factor, float value)
{
    if (!std::isnan(factor))
        return 1;
    return std::isnan(value) ? 0 : -1;
}

rs_volume_t target_volume(const volume_function_t& volume, unit_id_t unit)
{
    // A missing function or a failed query gives the default volume and drops anything the query
    // wrote; after a successful query, only a NaN member is replaced.
    rs_volume_t result;
    if (!volume || !volume(result, unit))
        return {};
    if (std::isnan(result.size))
        result.size = 2.5f;
    if (std::isnan(result.height))
        result.height = 7.5f;
    return result;
}

// Beside the target, toward the source and jittered, 1 to 6 units up.
D3DXVECTOR3 beside(const D3DXVECTOR3& target, const D3DXVECTOR3& source, bool same_rect)
{
    // Without a direction between the two points the heading stays at pi. Otherwise adding pi
    // turns the source-to-target heading back toward the source: source x 0 and target x 10 at
    // equal z give pi/2, then 3pi/2.
    float yaw = kPi;
    if (!same_rect && (source.x != target.x || source.z != target.z))
        yaw = std::atan2(target.x - source.x, target.z - source.z) + kPi;
    yaw += UniformFloat({-kJitter, kJitter}, singly_engine());
    const D3DXVECTOR3 offset = orbit_offset(yaw, 0.0f, kBesideDistance);
    return {target.x + offset.x, target.y + offset.y + 10.0f * UniformFloat({0.1f, 0.6f}, singly_engine()),
            target.z + offset.z};
}

// The sound strength of a record's effects: muted, half volume or as set.
float sound_strength(std::uint8_t sound_flags)
{
    // The mute bit is tested first, so it wins when both bits are set.
    if (sound_flags & 0x01)
        return 0.0f;
    return (sound_flags & 0x02) ? 0.5f : 1.0f;
}

void start_entries(core::core_t& core, const std::vector<singly_entry_t>& entries, std::int32_t effect_no, bool sized)
{
    std::vector<puppet::effect_request_t> requests;
    for (const singly_entry_t& entry : entries) {
        // The test sits inside the loop, so three targets start three overlapping flashes.
        if (effect_no == kSinglyFlash) {
            playScreenFlash(core, 1, 0.3);
            continue;
        }
        // These two numbers start nothing here and must not reach the request list as effect
        // numbers.
        if (effect_no == kSinglyItem || effect_no == kSinglyBall)
            continue;
        puppet::effect_request_t request;
        request.number = effect_no;
        request.position = entry.at;
        request.scale = sized ? entry.scale : 1.0f;
        requests.push_back(request);
    }
    play_one_shots(core, requests);
}

}  // namespace

std::vector<singly_entry_t> singly_entries(const singlyinf_t& record, const stratum::both_edge_t& source,
                                           const std::vector<unit_id_t>& units,
                                           const std::vector<stratum::both_edge_t>& targets,
                                           const volume_function_t& volume)
{
    // Both modes depend on the record alone, so they hold for every target.
    const std::int32_t height_mode = mode_of(record.height_factor, record.height);
    const std::int32_t size_mode = mode_of(record.size_factor, record.size);
    const D3DXVECTOR3 from = stratum::rect_world_position(source);
    std::vector<singly_entry_t> entries;
    entries.reserve(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const rs_volume_t v = target_volume(volume, i < units.size() ? units[i] : 0);
        singly_entry_t entry;
        entry.at = stratum::rect_world_position(targets[i]);
        // The factor scales the target's own height: the default 7.5 with factor 0.5 raises the
        // effect by 3.75. A plain height is added as it is, and with neither set the effect goes
        // beside the target instead of above it.
        if (height_mode > 0)
            entry.at.y += v.height * record.height_factor;
        else if (height_mode < 0)
            entry.at.y += record.height;
        else
            entry.at = beside(entry.at, from, source == targets[i]);
        // Size follows the same precedence: a volume size of 2.5 with factor 2 gives scale 5.
        entry.scale = size_mode > 0 ? v.size * record.size_factor : size_mode < 0 ? record.size : 1.0f;
        entries.push_back(entry);
    }
    return entries;
}

std::function<void()> singly_starter(implement_t& implement, std::int32_t singly_id, const stratum::both_edge_t& source,
                                     const std::vector<unit_id_t>& units,
                                     const std::vector<stratum::both_edge_t>& targets, const volume_function_t& volume)
{
    const singlyinf_t* record = find_singly_record(singly_id);
    // An empty callable rather than a null one, so the result can be invoked unchecked.
    if (record == nullptr || targets.empty())
        return [] {};
    std::vector<singly_entry_t> entries = singly_entries(*record, source, units, targets, volume);
    const bool sized = mode_of(record->size_factor, record->size) != 0;
    const std::int32_t effect_no = record->effect_no;
    const float strength = sound_strength(record->sound_flags);
    // The closure copies the entries and record values but holds the core by pointer, so the core
    // must outlive it.
    core::core_t* core = &implement.core;
    return [core, entries = std::move(entries), effect_no, sized, strength] {
        with_effect_sound(strength, [&] { start_entries(*core, entries, effect_no, sized); });
    };
}

std::shared_ptr<callback_t> play_singly(implement_t& implement, std::int32_t singly_id,
                                        const stratum::both_edge_t& source, const std::vector<unit_id_t>& units,
                                        const std::vector<stratum::both_edge_t>& targets, volume_function_t volume)
{
    return make_callback(&implement, singly_starter(implement, singly_id, source, units, targets, volume));
}

bool unit_volume(implement_t& implement, rs_volume_t& volume, unit_id_t unit)
{
    // The constants are about 0.297 and 0.841: a unit scale of 1 with width and height 10 gives
    // size 2.97 and height 8.41.
    static const float s = std::pow(2.0f, 0.25f) * 0.25f;
    static const float h = std::pow(2.0f, 0.25f) * 0.5f * std::sqrt(2.0f);
    const unit_extent_t extent = implement.unit_extent(unit);
    // On failure the caller's volume is left untouched.
    if (!extent.valid)
        return false;
    volume.size = s * extent.unit_scale * extent.width;
    volume.height = h * extent.unit_scale * extent.height;
    return true;
}

bool key16_differs(const void* a, const void* b)
{
    // Copying into local words puts no alignment demand on the two inputs.
    std::uint32_t x[4], y[4];
    std::memcpy(x, a, sizeof x);
    std::memcpy(y, b, sizeof y);
    for (int i = 0; i < 4; ++i) {
        if (x[i] != y[i])
            return true;
    }
    return false;
}

std::uint32_t random_seed32()
{
    std::uint32_t id[4];
    copy_random_id(id);
    return id[0];
}

}  // namespace rothmel::Interface
