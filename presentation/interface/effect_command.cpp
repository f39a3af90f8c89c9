/*
 * Turns an effect record into a command that starts one effect for each entry, a pair of start and
 * end positions. The work is split in time: effect_command works out entries, values and scale
 * when the command is built and copies them into an effect_play_t. When the chain reaches the
 * command, play_effect_entries fetches the entries through the provider, which applies the live
 * position adjuster, and start_effect_entry reads the camera and starts the effect. Directions and
 * radii are worked out on the ground plane before effect_entry makes world positions.
 */
#include "presentation/interface/effect_command.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "base/stored_values.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/effect_timing.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/fly.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/one_shot.h"
#include "presentation/interface/screen_flash.h"
#include "presentation/puppet/placement.h"

namespace rothmel::Interface {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kCameraPull = 0.5f;
constexpr std::int32_t kSizeTuning = 77;

// flags_a
constexpr std::uint8_t kSwap = 0x02;
// Multiplies the play scale by the source rectangle's extent in x.
constexpr std::uint8_t kSourceWidth = 0x04;
constexpr std::uint8_t kFirstFromTime = 0x08;
constexpr std::uint8_t kSourceOnly = 0x10;
constexpr std::uint8_t kFirstInteger = 0x40;
constexpr std::uint8_t kSecondInteger = 0x80;
// flags_b
constexpr std::uint8_t kTurnAround = 0x01;
constexpr std::uint8_t kFirstFromPlayer = 0x02;
// Strongest of the sources of the first value: it beats the exact player number, then the rounded
// one, then the time.
constexpr std::uint8_t kFirstZero = 0x04;
constexpr std::uint8_t kSquareRing = 0x08;
// Beats kFromSecondPoints when both are set; kSourceOnly beats them both.
constexpr std::uint8_t kFromCells = 0x10;
constexpr std::uint8_t kFromSecondPoints = 0x20;
constexpr std::uint8_t kReverse = 0x40;
constexpr std::uint8_t kMirrorFirst = 0x80;
// flags_c
constexpr std::uint8_t kMirrorSecond = 0x01;
constexpr std::uint8_t kFirstFromPlayerExact = 0x02;
constexpr std::uint8_t kSecondFromPlayer = 0x04;
// Rounds the number for kFirstFromPlayer and kSecondFromPlayer; kFirstFromPlayerExact ignores it.
constexpr std::uint8_t kPlayerTens = 0x08;
constexpr std::uint8_t kHeightBySize = 0x10;
constexpr std::uint8_t kMuteAll = 0x20;

std::int32_t player_value(const effectinf_t& record, std::int32_t player)
{
    if (!(record.flags_c & kPlayerTens))
        return player;
    // Down to a multiple of 10, the lowest numbers staying in range.
    const std::int64_t value = player;
    // The second remainder makes the rest positive for negative numbers: 23 has rest 3 and gives
    // 20, -3 has rest 7 and gives -10.
    const std::int64_t rest = (value % 10 + 10) % 10;
    return static_cast<std::int32_t>(std::max<std::int64_t>(value - rest, std::numeric_limits<std::int32_t>::min()));
}

// Brings the angle into the half turn on either side of 0, so that its sign tells the side: three
// quarters of a turn becomes minus a quarter, and exactly half a turn becomes minus a half.
float normalised_yaw(float yaw)
{
    const float turn = 2.0f * kPi;
    return yaw - turn * std::floor((yaw + kPi) / turn);
}

// What a running command needs of its record, copied so that the table may be reloaded.
struct effect_play_t {
    effectinf_t record;
    std::array<effect_value_t, 2> values;
    float scale = 1.0f;
    std::uint32_t flight_flags = 0;
    std::function<std::vector<effect_entry_t>()> provider;
};

// A thrown item or ball takes the request's points, size and the two values' bits.
fly_request_t flight_of(const puppet::effect_request_t& request)
{
    return {request.position, request.target, request.scale, static_cast<std::uint32_t>(request.params[1]),
            static_cast<std::uint32_t>(request.params[2])};
}

void start_effect_entry(implement_t& implement, const effect_play_t& play, const effect_entry_t& entry)
{
    // The eye is read at the start of each entry, not when the command was built, so the pull
    // toward the camera fits the view of that moment.
    puppet::effect_request_t request = effect_entry_request(play.record, entry, play.scale, camera_snapshot.view.eye);
    std::array<effect_value_t, 2> values = play.values;
    // The yaw already includes the half turn of kTurnAround, so that flag also changes which
    // entries are mirrored. The values must be mirrored before their bits go into the request.
    if (normalised_yaw(request.yaw) < 0.0f) {
        if (play.record.flags_b & kMirrorFirst)
            values[0] = values[0].mirrored();
        if (play.record.flags_c & kMirrorSecond)
            values[1] = values[1].mirrored();
    }
    request.params[1] = values[0].bits();
    request.params[2] = values[1].bits();
    switch (play.record.effect_no) {
    case kEffectFlash: playScreenFlash(implement.core, 1, 0.3); return;
    case kEffectItem: make_fly_appearance(implement, flight_of(request), kFlyItemMotion); return;
    case kEffectBall: make_fly_temari(implement, flight_of(request), play.flight_flags); return;
    default: break;
    }
    // Flash, item and ball have returned by now, so kMuteAll acts on the remaining effects alone.
    const float strength = (play.record.flags_c & kMuteAll) ? 0.0f : 1.0f;
    with_effect_sound(strength, [&] { play_one_shots(implement.core, {request}); });
}

void play_effect_entries(implement_t& implement, const effect_play_t& play)
{
    const std::vector<effect_entry_t> entries = play.provider();
    if (entries.empty())
        return;
    const auto start = [&](const effect_entry_t& entry) { start_effect_entry(implement, play, entry); };
    // The order of starting differs too: three entries 0, 1, 2 start as 1, 2, 0 here, with 0
    // heard, and as 2, 1, 0 in reverse, with 2 heard.
    if (!(play.record.flags_b & kReverse)) {
        if (entries.size() > 1)
            with_effect_sound(0.0f, [&] { std::for_each(entries.begin() + 1, entries.end(), start); });
        start(entries.front());
        return;
    }
    start(entries.back());
    if (entries.size() == 1)
        return;
    // The heard instance takes its first update, and so starts its sounds, before the others
    // are settled silenced; else that silenced update would swallow its sounds too.
    settle_effects();
    with_effect_sound(0.0f, [&] { std::for_each(entries.rbegin() + 1, entries.rend(), start); });
}

float source_size(implement_t& implement, unit_id_t unit)
{
    if (const std::optional<float> size = implement.cockpit->unit_size(unit))
        return *size;
    return static_cast<float>(implement.tuning_value(kSizeTuning, 1.0));
}

// The entries, handed over when the command runs: the adjuster first moves each entry's start
// (its end when the record swapped them) to a live position.
std::function<std::vector<effect_entry_t>()> entry_provider(std::vector<effect_entry_t> entries, bool swapped,
                                                            std::function<void(D3DXVECTOR3&)> adjust)
{
    if (!adjust)
        return [entries = std::move(entries)] { return entries; };
    return [entries = std::move(entries), swapped, adjust = std::move(adjust)] {
        // Adjusting a fresh copy keeps the stored entries intact, so a further call would begin
        // from the built positions instead of adding one shift to another.
        std::vector<effect_entry_t> live = entries;
        for (effect_entry_t& entry : live)
            adjust(swapped ? entry.end : entry.start);
        return live;
    };
}

}  // namespace

effect_value_t effect_value_t::of(float value, bool integer)
{
    effect_value_t result;
    result.integer = integer;
    if (integer)
        result.whole = truncate_to_int32(value);
    else
        result.real = value;
    return result;
}

// Both kinds travel through the same integer parameter: a real 1.0 goes out as the pattern
// 0x3F800000, a whole 1 as 1. The receiver has to know which kind it gets.
std::int32_t effect_value_t::bits() const
{
    return integer ? whole : std::bit_cast<std::int32_t>(real);
}

effect_value_t effect_value_t::mirrored() const
{
    effect_value_t result = *this;
    // Unsigned subtraction avoids signed overflow: the lowest integer, which has no positive
    // counterpart, comes back unchanged. For a real the sign bit alone is flipped, so 0.0 becomes
    // -0.0.
    if (integer)
        result.whole = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(whole));
    else
        result.real = std::bit_cast<float>(std::bit_cast<std::uint32_t>(real) ^ 0x80000000u);
    return result;
}

float entry_direction(stratum::float_point_t s, stratum::float_point_t e, std::int32_t facing, bool source_only)
{
    // Points no more than 0.1 apart on the ground give no usable direction, so the source's facing
    // decides, as it does for source-only entries.
    if (!source_only && std::hypot(e.x - s.x, e.z - s.z) > 0.1f)
        return std::atan2(e.z - s.z, e.x - s.x);
    // Without a valid facing there is no direction. The NaN reaches the positions just where a
    // non-zero radius or the square ring uses the direction.
    if (facing < 0 || facing > 7)
        return NAN;
    // Angles run from +x toward +z in eighths of a turn: facing 0 is -z, 2 is +x, 4 is +z.
    return static_cast<float>(facing) * 2.0f * kPi / 8.0f - kPi / 2.0f;
}

effect_entry_t effect_entry(const effectinf_t& record, stratum::float_point_t s, stratum::float_point_t e,
                            std::int32_t facing, bool source_only, float size)
{
    // Taken before either point moves, so both radii are laid out along the original line. With s
    // at (0, 0), e at (3, 0), a start radius of 1 and an angle of 0, s moves to (1, 0).
    const float direction = entry_direction(s, e, facing, source_only);
    if (record.start_radius != 0.0f) {
        s.x += std::cos(direction + record.start_angle) * record.start_radius;
        s.z += std::sin(direction + record.start_angle) * record.start_radius;
    }
    if (record.end_radius != 0.0f) {
        e.x += std::cos(direction + record.end_angle) * record.end_radius;
        e.z += std::sin(direction + record.end_angle) * record.end_radius;
    }
    // Record heights count in cells. The unit's size stretches the start height but not the end
    // height.
    float start_height = record.start_height * kCellSize;
    if (record.flags_c & kHeightBySize)
        start_height *= size;
    effect_entry_t entry{stratum::world_position_at_height(s, start_height),
                         stratum::world_position_at_height(e, record.end_height * kCellSize)};
    if (record.flags_b & kSquareRing) {
        // A point on the square of half-side end_radius around the start.
        const float a = direction + record.end_angle;
        // Dividing by the larger component puts the point on the square's edge: with radius 1, an
        // angle of 0 gives (1, 0), and an eighth of a turn gives a reach of about 1.414 and so (1,
        // 1).
        const float reach = record.end_radius / std::max(std::abs(std::cos(a)), std::abs(std::sin(a)));
        // Replaces the end worked out above. Its height counts from the start, so the ground under
        // the target plays no part.
        entry.end = {entry.start.x + std::cos(a) * reach, entry.start.y + record.end_height * kCellSize,
                     entry.start.z + std::sin(a) * reach};
    }
    // Swapping comes last because the radii, heights and ring above are defined for the unswapped
    // roles. The adjuster later relies on the source's point then lying in end.
    if (record.flags_a & kSwap)
        std::swap(entry.start, entry.end);
    return entry;
}

std::vector<effect_entry_t> effect_entries(const effectinf_t& record, const effect_source_t& source,
                                           const effect_targets_t& targets, float size)
{
    const stratum::float_point_t s = stratum::rect_center(source.rect);
    const auto entry = [&](stratum::float_point_t e, bool source_only) {
        return effect_entry(record, s, e, source.facing, source_only, size);
    };
    std::vector<effect_entry_t> entries;
    // Yields one entry even without targets. In the other branches an empty target list gives no
    // entries, and the command then starts nothing.
    if (record.flags_a & kSourceOnly) {
        entries.push_back(entry(s, true));
    } else if (record.flags_b & kFromCells) {
        for (const stratum::horizontal_t& cell : targets.cells)
            entries.push_back(entry(stratum::to_float_point(cell), false));
    } else {
        const auto& points = (record.flags_b & kFromSecondPoints) ? targets.second_points : targets.points;
        for (const stratum::float_point_t& point : points)
            entries.push_back(entry(point, false));
    }
    return entries;
}

std::array<effect_value_t, 2> effect_values(const effectinf_t& record, std::int32_t player, double first_time)
{
    // The record's own number stands unless a flag below replaces it; the first match wins.
    float first = record.value_a;
    if (record.flags_b & kFirstZero)
        first = 0.0f;
    else if (record.flags_c & kFirstFromPlayerExact)
        first = static_cast<float>(player);
    else if (record.flags_b & kFirstFromPlayer)
        first = static_cast<float>(player_value(record, player));
    else if (record.flags_a & kFirstFromTime)
        first = static_cast<float>(first_time);
    float second = record.value_b;
    if (record.flags_c & kSecondFromPlayer) {
        const std::int32_t value = player_value(record, player);
        // Exchanges 10 and 20 and turns anything else into 0. With kPlayerTens player 17 counts as
        // 10 and gives 20; without it, 17 gives 0.
        second = value == 10 ? 20.0f : value == 20 ? 10.0f : 0.0f;
    }
    return {effect_value_t::of(first, record.flags_a & kFirstInteger),
            effect_value_t::of(second, record.flags_a & kSecondInteger)};
}

puppet::effect_request_t effect_entry_request(const effectinf_t& record, const effect_entry_t& entry, float scale,
                                              const D3DXVECTOR3& eye)
{
    puppet::effect_request_t request;
    request.number = record.effect_no;
    // The effect sits at the entry's end and has the start as its target; lift is added to both as
    // it stands, not in cells.
    request.position = {entry.end.x, entry.end.y + record.lift, entry.end.z};
    request.target = {entry.start.x, entry.start.y + record.lift, entry.start.z};
    request.scale = scale;
    const float offset = (record.flags_b & kTurnAround) ? kPi : 0.0f;
    const bool apart = entry.end.x != entry.start.x || entry.end.z != entry.start.z;
    // Unlike entry_direction, this angle runs from +z toward +x. From start (0, 0) to end (1, 0)
    // it is a quarter turn; kTurnAround makes it three quarters, which start_effect_entry sees as
    // negative and may mirror. It is taken before the pulls below, so they cannot turn the effect.
    request.yaw = (apart ? std::atan2(entry.end.x - entry.start.x, entry.end.z - entry.start.z) : offset) + offset;
    // The pull also works on two sizes. Those for the target are thrown away; the pull of the
    // position is the one that may change the request's scale.
    float unused_x = 1.0f, unused_y = 1.0f;
    puppet::pull_toward_camera(request.target, unused_x, unused_y, eye, kCameraPull);
    float other = request.scale;
    puppet::pull_toward_camera(request.position, request.scale, other, eye, kCameraPull);
    return request;
}

driver::node_ptr effect_command(implement_t& implement, std::int32_t record_id, const effect_source_t& source,
                                const effect_targets_t& targets, const std::array<double, 4>& times)
{
    const effectinf_t* record = find_effect_record(record_id);
    // An unknown record still gives a command that finishes at once, so the caller can chain it
    // like any other.
    if (record == nullptr)
        return make_callback(&implement, [] {});
    // Looked up when the command is built, and just for records that use it; a later change of the
    // unit's size does not reach this command.
    const float size = (record->flags_c & kHeightBySize) ? source_size(implement, source.unit) : 1.0f;
    effect_play_t play;
    play.record = *record;
    play.provider = entry_provider(effect_entries(*record, source, targets, size), record->flags_a & kSwap,
                                   targets.adjust);
    const std::int32_t player = implement.active_player_number ? implement.active_player_number() : 0;
    play.values = effect_values(*record, player, times[0]);
    // The subtraction is done in 64 bits, so far apart corners cannot overflow it. A rectangle
    // from 2 to 5 gives a width of 3.
    const float width = (record->flags_a & kSourceWidth)
                            ? static_cast<float>(static_cast<std::int64_t>(source.rect.hi.x) - source.rect.lo.x)
                            : 1.0f;
    play.scale = width * record->scale_factor;
    play.flight_flags = source.flight_flags;
    implement_t* owner = &implement;
    // The command owns its copy of the play data but holds the implement as a plain pointer, so
    // the implement must outlive it.
    return make_callback(owner, [owner, play = std::move(play)] { play_effect_entries(*owner, play); });
}

driver::node_ptr effect(implement_t& implement, std::int32_t record_id, const effect_source_t& source,
                        const effect_targets_t& targets)
{
    // The timing goes by the first point list, even for records that take their entries from cells
    // or second points.
    const stratum::float_point_t target = effect_timing_target(source.rect, targets.points);
    return effect_command(implement, record_id, source, targets, effect_timing(record_id, source.rect, target));
}

driver::node_ptr interface_t::effect(std::int32_t record_id, const effect_source_t& source,
                                     const effect_targets_t& targets) const
{
    // The namespace is needed: inside the class the bare name would find this method, not the free
    // function.
    return Interface::effect(*raw_, record_id, source, targets);
}

driver::node_ptr interface_t::effect_command(std::int32_t record_id, const effect_source_t& source,
                                             const effect_targets_t& targets, const std::array<double, 4>& times) const
{
    return Interface::effect_command(*raw_, record_id, source, targets, times);
}

}  // namespace rothmel::Interface
