// The motion table "btMotion": every motion record by (motion id, sub-id), built from the data
// file on the first lookup and kept until the game data reset discards it.
#pragma once
#include <cstdint>
#include <map>
#include <utility>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "zentlib/data/document.h"

namespace rothmel::battle::act {

using motion_key_t = std::pair<std::uint32_t, std::uint32_t>;
using motion_table_t = std::map<motion_key_t, motion_t>;

// The records of a parsed document, parts made with the given kinds. Members and entries of the
// wrong shape are skipped, and so, logged, are keys that are not unsigned 32-bit decimals.
motion_table_t build_motion_table(const document_value_t& root, const part_kinds_t& kinds);

// The program's table; read from data\btMotion.dat on the first call. A missing or malformed
// file leaves it empty until the next reset.
const motion_table_t& load_motion_table();
// The record of (id, sub-id); a sub-id other than 0 falls back to (id, 0). Null when neither exists.
const motion_t* find_motion(std::uint32_t id, std::uint32_t sub_id);
const motion_t* find_motion_in(const motion_table_t& table, std::uint32_t id, std::uint32_t sub_id);
// Drops the table, its records and their parts; the next lookup reads the file again.
void unload_motion_table();
// The program's table becomes this one instead of the file's until the next unload (tools and
// tests that play actions on records of their own).
void install_motion_table(motion_table_t table);

// The motion the acting unit plays: the throw motion's name, else the motion's, else "ATTACK0"
// (which has no parts).
basic_string_t<char> played_motion_name(const motion_t* throw_motion, const motion_t* motion);

}  // namespace rothmel::battle::act
