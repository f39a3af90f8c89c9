// The actor table "btActor" as the presentation reads it: lookups by id, the texts of a record
// read no further than their fields, the model path of a record kept inside the data folder, and
// the motion each actor state plays.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/basic_string.h"
#include "zentlib/data/table_records.h"

namespace rothmel::Interface {

// The record of that id in a range sorted by id, or null.
template <class Record>
const Record* find_record_by_id(const Record* first, const Record* last, std::int32_t id)
{
    const Record* found = std::lower_bound(first, last, id, [](const Record& r, std::int32_t key) {
        std::int32_t value;
        std::memcpy(&value, &r.id, sizeof value);
        return value < key;
    });
    if (found == last)
        return nullptr;
    std::int32_t value;
    std::memcpy(&value, &found->id, sizeof value);
    return value == id ? found : nullptr;
}

// The record of that id, or null (the table is loaded on first use).
const actorinf_t* find_actor_record(std::int32_t id);
const singlyinf_t* find_singly_record(std::int32_t id);
const effectinf_t* find_effect_record(std::int32_t id);

// A fixed-width text field up to its first NUL or its width.
std::string record_text(const char* field, std::size_t width);
std::string record_model_name(const actorinf_t& record);
std::string record_motion_name(const actorinf_t& record);

// Resolves "." and ".." of a backslash path below the mesh folder; false when it climbs out of
// the data folder (the mesh folder is one level below it).
bool normalise_below_mesh(const std::string& path, std::string& out);
// "ENEMY\<name>" (folder value >= 0) or "OBJ\<name>", upper case; a name climbing with ".." is
// resolved against the mesh folder. Empty (and logged) when the result would leave the data
// folder.
std::optional<std::u16string> model_path(const actorinf_t& record);

struct state_motion_t {
    const char* name;  // "" for none
    std::int32_t face;
    bool face_flag;
};
// The motion of an actor state; the state number is also its request priority.
state_motion_t motion_of_state(std::int32_t state);
inline constexpr std::int32_t kRunState = 111;
// The name of that motion as the puppets take it, made once: the requests of every run and
// state change neither allocate a name nor hash it again.
const basic_string_t<char>& motion_name_of_state(std::int32_t state);

// Record flags.
inline constexpr std::uint8_t kFlagFloating = 0x04;
inline constexpr std::uint8_t kFlagRandomFacing = 0x08;
inline constexpr std::uint8_t kFlagDisplayKind3 = 0x10;
inline constexpr std::uint8_t kFlagNoWidgets = 0x80;
inline constexpr std::uint8_t kFlagDirectRun = 0x02;
// Auras the record always wears: smoke (kind 1), second smoke (kind 3), twinkle (kind 4).
inline constexpr std::uint8_t kFlagSmokeAura = 0x01;
inline constexpr std::uint8_t kFlagSecondSmokeAura = 0x20;
inline constexpr std::uint8_t kFlagTwinkleAura = 0x40;

}  // namespace rothmel::Interface
