// The save document: the whole game data store as one tagged document (a root object whose
// members are the sections under their keys), plus the "inf" header, the floor battle state
// "dung2", the keyed random streams "streams" (once the battle has drawn on one) and the nested
// document of a running battle.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "zentlib/data/document.h"

namespace rothmel {

class tagged_writer_t;

// The floor header that the "inf" member carries.
struct floor_mode_values_t {
    std::int32_t dungeon_mode = 0;
    std::int32_t maze_rank = 0;
    std::int32_t floor_value = 0;
    bool floor_flag = false;
};
const floor_mode_values_t& floor_mode_values();
void set_floor_mode_values(std::int32_t dungeon_mode, std::int32_t maze_rank, std::int32_t floor_value,
                           bool floor_flag);

namespace data {

// A record a battle action of a reserve kind leaves on the floor; kind 1 has a, b, c, kind 2
// adds d (0), kind 3 adds d and e (-1 each).
struct reserve_t {
    std::int32_t kind = 0;
    std::int32_t a = 0, b = 0, c = 0;
    std::vector<std::int32_t> more;

    static std::unique_ptr<reserve_t> make(std::int32_t kind);
    void remap(const std::map<std::int32_t, std::int32_t>& ids);
    void write(tagged_writer_t& writer) const;
};

}  // namespace data

struct dung2_t {
    std::int32_t last_tp = INT32_MAX;
    std::uint32_t mark_cell = 0xFFFFFFFFu;
    std::int32_t mark_dir = -1;
    bool marked = false;
    std::int32_t change_count = 0;
    std::int32_t turn_count = 0;
    std::map<std::int32_t, std::pair<std::uint32_t, std::int32_t>> turn_map;
    std::vector<std::pair<std::int32_t, std::uint32_t>> kotodama_queue;
    std::deque<std::uint32_t> youkon_queue;
    std::vector<std::uint32_t> capture_queue;  // not saved
    std::multimap<std::int32_t, std::unique_ptr<data::reserve_t>> reserves;
};

// The floor battle object, made on first use; destroyed by the reset.
dung2_t& dung2_instance();
bool dung2_exists();
void destroy_dung2();

// The battle's writer of its state into a root object: true when it wrote something. Unset
// (no battle running) means the document has no "battle" member.
using battle_state_writer_t = std::function<bool(tagged_writer_t&)>;
void install_battle_state_writer(battle_state_writer_t writer);
// The battle bytes a load left for the battle to read when it starts.
std::vector<std::uint8_t>& battle_bytes();

// Appends the document to out; never fails.
bool WriteGameDataSections(std::vector<std::uint8_t>& out);
// The document of the bytes when it has a root object; the store is not touched. The tree
// points into the bytes, which must outlive it.
std::optional<document_value_t> ParseGameDataSections(const std::uint8_t* begin, const std::uint8_t* end);
// Whether a parsed document holds the state of a running battle.
bool DocumentHoldsBattle(const document_value_t& root);
// Resets the store and takes every section from a parsed document; cannot fail.
void ApplyGameDataSections(const document_value_t& root);
// Both: false, with the store untouched, when the bytes are no document with a root object.
bool ReadGameDataSections(const std::uint8_t* begin, const std::uint8_t* end);

// The full reset of the game data (game_reset.h).
void ResetGameData();

}  // namespace rothmel
