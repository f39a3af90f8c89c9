// Names of game ids in debug texts. Names come from the battle text tables, which the battle
// installs as a reader; without a reader, or without a text, an id shows as hexadecimal.
#pragma once
#include <cstdint>
#include <string>

namespace rothmel {

struct battle_text_reader_t {
    // The single text of (group, id), or null.
    const char16_t* (*get)(std::int32_t group, std::int32_t id);
    // Index 0 the entry's single text, n > 0 the n-th element of its list; null when missing.
    const char16_t* (*get_indexed)(std::int32_t group, std::int32_t id, std::int32_t index);
};

void install_battle_text_reader(const battle_text_reader_t* reader);
// Text `index` of entry (group, id), or null without a reader or a text.
const char16_t* battle_text(std::int32_t group, std::int32_t id, std::int32_t index);

// "0x%08x" of the id.
std::u16string id_hex_text(std::int32_t id);
// The id's name from battle text group 1 (classes 0x26, 0x29, 0x2A by their low 24 bits).
std::u16string id_name_text(std::int32_t id);
// A name for a restriction code -1 to 41.
std::u16string restriction_name_text(std::int32_t code);

}  // namespace rothmel
