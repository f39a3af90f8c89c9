// The floor layouts of the "btRoom" table: lookup by id, the built-in default, the checks a record
// must pass before it drives the generator, and the random floor fill.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "dungeon/rogue_map.h"
#include "dungeon/seed_words.h"
#include "zentlib/data/table_records.h"

namespace rothmel::stratum {

// Used when no record applies.
extern const roominf_t kDefaultRoominf;

// The layout for an id: from 1000 up the exact record; below 1000 the record of that id (one
// of several drawn from the engine), else the next larger ordinal one, else the last ordinal
// one. Null when none applies.
const roominf_t* find_roominf(std::uint32_t id, seeded_engine_t& engine);

// Why a record cannot drive the generator, or nothing for a sound one.
std::optional<std::string> roominf_fault(const roominf_t& record);

// Fills the map with the random floor of that layout and seed words; throws std::domain_error
// "rouge map error." when the record is unsound or a generator step fails.
void CreateRogueMap(ROGUE::CRogueMap& map, std::uint32_t id, const seed_words_t& seeds);

}  // namespace rothmel::stratum
