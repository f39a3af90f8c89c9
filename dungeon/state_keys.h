// The member names of a battle's state document, shared process-wide, and the floor's own
// members: "seeds" (the four seed words) and "stratum" (how the floor was built).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/basic_string.h"
#include "dungeon/seed_words.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::stratum {

struct state_keys_t {
    basic_string_t<char> turn, general, gacnd, alert, anacoustic, loss, hi, radar, result, lyki, lyriki, dkfh, stw,
        seeds, reloc, rlocate, ritem, rtrap, rbomb, renemy, racqs, stratum, marker, units, lowers;
};

// Made once; read-only afterwards.
const state_keys_t& state_keys();
// The keys in the order the battle state writer emits them.
std::array<const basic_string_t<char>*, 25> state_key_order();

enum class floor_type_t : std::int32_t { layout = 1, open_field = 2 };

// What a battle remembers about how it built its floor.
struct floor_build_t {
    floor_type_t type = floor_type_t::layout;
    std::int32_t ver = 0;
    std::string name;
    std::uint32_t rank = 0;  // layout id (layout floors)
    std::int16_t x = 0;      // open field size in cells (open fields)
    std::int16_t z = 0;
};

// Appends the member "seeds": 16 bytes, the words little-endian.
void write_seeds(tagged_writer_t& state, const seed_words_t& seeds);
// The seed words of a "seeds" value; none unless it is binary of exactly 16 bytes.
std::optional<seed_words_t> read_seeds(const document_value_t& value);

// Appends the member "stratum".
void write_stratum(tagged_writer_t& state, const floor_build_t& build);
// The build record of a state's "stratum" member: none (logged when present but unsound)
// for a missing member, an unknown type or a missing rank or size; open field sizes are
// clamped to 1..256.
std::optional<floor_build_t> read_stratum(const document_object_t& state);

}  // namespace rothmel::stratum
