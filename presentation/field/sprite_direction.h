// Which direction variant of a motion a sprite character shows: the angle between its facing and
// the camera snaps to the nearest drawn direction, with hysteresis between neighbours, and the
// sprite's direction mode maps it to a variant number and a mirroring.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace senvaro {

// The angle in degrees the view settles on for a relative angle (degrees, truncated), given the
// last settled angle (degrees, truncated); nothing when the angle lies between the bands.
bool snap_view_angle(std::int32_t degrees, std::int32_t last, std::int32_t& snapped);

struct sprite_variant_t {
    std::int32_t index = 0;
    bool mirrored = false;
};
// The variant of a direction mode (1, 2, 4, 8 drawn directions, negative for sprites drawn the
// other way round) for a view angle in [0, 360) degrees.
sprite_variant_t sprite_variant(std::int32_t mode, float degrees);

// The most characters of a motion name.
inline constexpr std::size_t kLongestMotionName = 31;

// True for a name whose variants are numbered: it ends in "%d".
bool is_direction_template(const std::string& name);
// The name with its trailing "%d" replaced by the number, at most 31 characters; the name is
// never used as a format.
std::string direction_motion_name(const std::string& requested, std::int32_t index);

}  // namespace senvaro
