// Saving the objects of a battle and restoring them: every restored object gets a new serial,
// and references held as serials are rewired through the old-to-new map afterwards. Saved
// records are untrusted: a bad value is mended or its record skipped, with one log line each.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "battle/unit/lower.h"
#include "battle/unit/saved_record.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

// Coordinates beyond this (either sign) cannot lie on any floor.
inline constexpr std::int32_t kSavedCoordinateLimit = 1 << 24;

// "x" and "z" (missing ones read 0); nothing when one lies beyond the limit.
std::optional<stratum::horizontal_t> read_position(const saved_record_t& record);

std::optional<unit_init_t> unit_init_from_record(system_t& owner, const info::unitinf_t* base,
                                                 const saved_record_t& record, std::uint32_t sides);
// The class follows "type": the player's bit the player (a second one is left out), another
// friendly bit a companion (with its "valet" values), else an enemy.
std::shared_ptr<unit_t> restore_unit(system_t& owner, const saved_record_t& record, const info::unitinf_t* base);
std::shared_ptr<lower_t> restore_floor_object(system_t& owner, const saved_record_t& record,
                                              const info::unitinf_t& base);

// The battle's objects as one array of two arrays: unit records, then floor-object records.
void save_objects(const system_t& system, tagged_writer_t& writer);
// Each list alone, as one array of records.
void save_units(const system_t& system, tagged_writer_t& writer);
void save_floor_objects(const system_t& system, tagged_writer_t& writer);
// Restores both lists into the system (companions join the chain, bosses the boss list), then
// relinks the units; returns the serial map.
serial_map_t restore_objects(system_t& system, const document_value_t& saved);
// The same from the two lists apart (either may be missing).
serial_map_t restore_object_lists(system_t& system, const document_value_t::array_t* units,
                                  const document_value_t::array_t* floor_objects);

}  // namespace rothmel::battle::unit
