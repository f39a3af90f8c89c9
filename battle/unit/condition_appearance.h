// How a unit's conditions show on its actor: its shape and scales for a form, its face and the
// passive display flags that conditions switch, and the disguise an enemy takes.
#pragma once
#include <cstdint>
#include <vector>

#include "base/basic_string.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {

class unit_t;
class enemy_unit_t;

// Sorted ascending, searched by binary search.
using condition_ids_t = std::vector<std::int32_t>;
bool has_condition(const condition_ids_t& ids, std::int32_t id);

// The condition that resizes a unit; its passive rows hold the size.
inline constexpr std::int32_t kResized = 0x24000035;

// Bosses' marked side (hostile bit 0x04) and the party's scaled sides (friendly bits 0x0c).
bool is_scaled_side(std::uint32_t sides);

struct appearance_t {
    float size_scale = 1.0f;
    float side_scale = 1.0f;
    std::int32_t shape = 0;
};

// The btActor record a unit record shows: its shape word, or the record's own id when the word
// says so.
std::int32_t record_shape(const info::unitinf_t& record);

// The current record's shape; the side's scale for a scaled unit not disguised; the resize
// scale (the smallest of the resize condition's size rows; 0.5 when none is 10 or below).
appearance_t appearance_of(const unit_t& unit, bool resized, bool disguised);

// Passive display kinds and faces the display flags switch.
inline constexpr std::int32_t kNoFace = -1;

struct passive_flag_change_t {
    std::int32_t kind = 0;
    bool on = false;
    bool operator==(const passive_flag_change_t&) const = default;
};

struct face_flags_t {
    std::vector<passive_flag_change_t> changes;
    std::int32_t face = kNoFace;
};

// The display flags of the two lists (of every condition when the unit's record asks for all,
// else of the marked-face condition alone): the passive flags that changed, and the face after.
face_flags_t condition_face_flags(const unit_t& unit, const condition_ids_t& before, const condition_ids_t& after);

inline constexpr std::int32_t kDisguiseMarker = 3;

struct disguise_t {
    basic_string_t<char16_t> name;
    std::int32_t marker = 0;
    const info::unitinf_t* record = nullptr;
};

// The unit the enemy shows while disguised, drawn once and kept by its controller, so it shows
// the same one for the whole battle; {null, 0, null} when the drawn id has no record.
disguise_t disguise_of(enemy_unit_t& enemy);

}  // namespace rothmel::battle::unit
