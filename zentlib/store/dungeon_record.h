// The "dungeon" section: the seed streams, counters and flags of the running expedition, a
// lazily parsed flag map with its own bytes, a pair map and an optional eight-integer record.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "zentlib/store/store_section.h"

namespace rothmel {

// A small signed value per id, kept as magnitude 0-255 and a sign flag.
struct flag_value_t {
    std::uint8_t magnitude = 0;
    bool negative = false;
};

namespace store_codec {
struct flag_map_t {
    using view_t = std::map<std::int32_t, flag_value_t>;
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
}  // namespace store_codec

// The positions of the saved array: 52 of the first layout (reserved positions 31 and 44 hold no
// field), then the felling records and the next summon's turn (52 to 56), then seed words for the
// battle's rolls that have no word of their own there (57 on). An older save ends earlier; the
// positions after its end keep their reset values.
struct dungeon_t {
    static constexpr std::size_t positions = 63;
    static constexpr std::uint32_t marker = 0xBEEFBEEFu;
    static constexpr std::array<std::int32_t, 8> extra_defaults{INT32_MIN, INT32_MIN, -1, 1, 1, 0, 0, 0};

    // Integers, unsigned words and booleans by position (reals and the nested parts apart).
    std::array<std::uint32_t, positions> words{};
    double real_47 = 0.0;
    section_t<store_codec::flag_map_t> flag_map;
    std::map<std::int32_t, std::pair<std::uint32_t, std::int32_t>> pairs;
    std::optional<std::array<std::int32_t, 8>> extra;

    std::uint32_t stream(std::size_t position) const { return words[position]; }
};

namespace store_codec {
struct dungeon_t {
    using view_t = rothmel::dungeon_t;
    static void reset(view_t& v);
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(view_t& v);
};
}  // namespace store_codec

using dungeon_section_t = section_t<store_codec::dungeon_t>;

// The "dungeon" object, made on first use; replaced on load, destroyed by the reset.
dungeon_section_t& dungeon_instance();
bool dungeon_exists();
void install_dungeon(std::unique_ptr<dungeon_section_t> object);

// Elapsed seconds that stir streams 4 and 5 on every load; the platform clock unless replaced.
using elapsed_seconds_source_t = double (*)();
void install_elapsed_seconds_source(elapsed_seconds_source_t source);

// The flag map entry of an id as (magnitude, sign); (0, false) for id 0 or no entry.
flag_value_t dungeon_flag_entry(std::int32_t id);
// Marks the kind of an item identified (entry (2, set)); true when that changed the entry.
bool mark_item_identified(std::int32_t id);

// The bonuses the field's effects add to the player's maximum HP and TP (the record's only real,
// and the signed word after it).
inline double max_hp_bonus(const dungeon_t& record) { return record.real_47; }
inline std::int32_t max_tp_bonus(const dungeon_t& record) { return static_cast<std::int32_t>(record.words[48]); }
inline void set_max_hp_bonus(dungeon_t& record, double bonus) { record.real_47 = bonus; }
inline void set_max_tp_bonus(dungeon_t& record, std::int32_t bonus) { record.words[48] = static_cast<std::uint32_t>(bonus); }

// The floor's flag word (the floor script stores it); its low byte holds the options below.
inline std::uint32_t floor_flag_word(const dungeon_t& record) { return record.words[49]; }
inline void set_floor_flag_word(dungeon_t& record, std::uint32_t word) { record.words[49] = word; }
// The options of the running floor, the low byte of its flag word: 0x01 the radar follows the
// marker value, 0x02 the enemies are revealed.
inline std::uint8_t floor_option_byte(const dungeon_t& record) { return static_cast<std::uint8_t>(floor_flag_word(record)); }
// Forgetting the floor's map takes back what its options show (their low four bits).
inline void clear_floor_reveal_options(dungeon_t& record) { record.words[49] &= ~0x0Fu; }

// Set at each new expedition: the active player's entry voices play once control is first taken.
inline bool entry_voice_flag(const dungeon_t& record) { return record.words[14] != 0; }
inline void set_entry_voice_flag(dungeon_t& record, bool set) { record.words[14] = set ? 1u : 0u; }
// The serial of the boss floor whose bosses last spoke on appearing (INT32_MIN: none yet).
inline std::int32_t boss_voice_mark(const dungeon_t& record) { return static_cast<std::int32_t>(record.words[25]); }
inline void set_boss_voice_mark(dungeon_t& record, std::int32_t serial) { record.words[25] = static_cast<std::uint32_t>(serial); }
// The value each new battle starts from 0.
inline void clear_battle_value(dungeon_t& record) { record.words[35] = 0; }

// The music the battle plays again once a scene or a stop of time is over; 0 for none.
inline std::int32_t saved_music(const dungeon_t& record) { return static_cast<std::int32_t>(record.words[41]); }
inline void set_saved_music(dungeon_t& record, std::int32_t music) { record.words[41] = static_cast<std::uint32_t>(music); }

// Who last put one of the two tracked conditions on the player (slot 0 the poison, slot 1 the
// hold): the putter's record id and side bytes, all 0 for nobody.
struct felling_record_t {
    std::int32_t id = 0;
    std::uint8_t friendly = 0;
    std::uint8_t hostile = 0;
    bool operator==(const felling_record_t&) const = default;
};
inline constexpr std::size_t felling_slots = 2;
// Slots past the last read as nobody and are not written.
felling_record_t felling_record(const dungeon_t& record, std::size_t slot);
void set_felling_record(dungeon_t& record, std::size_t slot, const felling_record_t& party);

// The turn of the player's next periodic summon; 0 while none is scheduled.
inline std::int32_t next_summon_turn(const dungeon_t& record) { return static_cast<std::int32_t>(record.words[56]); }
inline void set_next_summon_turn(dungeon_t& record, std::int32_t turn) { record.words[56] = static_cast<std::uint32_t>(turn); }

// The floor's count of summoned packs and its companion-summon mark; a new floor clears both.
inline std::int32_t summon_count(const dungeon_t& record) { return static_cast<std::int32_t>(record.words[39]); }
inline void set_summon_count(dungeon_t& record, std::int32_t count) { record.words[39] = static_cast<std::uint32_t>(count); }
inline bool summon_flag(const dungeon_t& record) { return record.words[40] != 0; }
inline void set_summon_flag(dungeon_t& record, bool set) { record.words[40] = set ? 1u : 0u; }

// The companions' remembered formation, kept in the pair map: by companion number, the cell
// index (x + z * floor width) and the facing. It is saved with the section.
using remembered_formation_t = std::map<std::int32_t, std::pair<std::uint32_t, std::int32_t>>;
inline const remembered_formation_t& remembered_formation(const dungeon_t& record) { return record.pairs; }
inline remembered_formation_t& remembered_formation(dungeon_t& record) { return record.pairs; }

// Set once the companions were regrouped around the player.
inline bool repositioned_flag(const dungeon_t& record) { return record.words[36] != 0; }
inline void set_repositioned_flag(dungeon_t& record, bool set) { record.words[36] = set ? 1u : 0u; }

// The successor request a leaving companion with passive 134 leaves in the optional record:
// where it stood and faced, its level record, its kind and the id it entered with.
struct successor_request_t {
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t dir = 0;
    std::int32_t level = 0;
    std::int32_t best_level = 0;
    std::int32_t exp = 0;
    std::int32_t kind = 0;
    std::int32_t source_id = 0;
};
// Takes the request out of the record, leaving the slot empty and the bytes stale; none when the
// slot is empty.
std::optional<successor_request_t> take_successor_request(dungeon_section_t& section);

// Finds or creates the pair entry (created as (0xFFFFFFFF, -1)) and stores both values.
void set_pair_entry(std::map<std::int32_t, std::pair<std::uint32_t, std::int32_t>>& map, std::int32_t id,
                    std::uint32_t first, std::int32_t second);

}  // namespace rothmel
