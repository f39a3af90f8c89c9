// The items of the game data store and their containers ("items", "strage", "delivery"). A
// container keeps its items as the section's tagged-value bytes and, on first access after the
// bytes change, as decoded item records; changes go through view_for_update, which makes the
// bytes stale. The checks answer with the state codes below.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "zentlib/data/table_records.h"

namespace rothmel {

class tagged_writer_t;
class document_value_t;

namespace item_flags {
inline constexpr std::uint32_t individual = 0x01;
inline constexpr std::uint32_t has_owner = 0x02;  // saved form only
inline constexpr std::uint32_t has_plus = 0x04;   // saved form only
inline constexpr std::uint32_t unidentified = 0x08;
inline constexpr std::uint32_t identified = 0x10;
inline constexpr std::uint32_t locked = 0x20;
inline constexpr std::uint32_t has_slots = 0x40;  // saved form only
inline constexpr std::uint32_t saved_only = has_owner | has_plus | has_slots;
}  // namespace item_flags

// Answers of the item checks.
enum item_state_t : std::int32_t {
    item_allowed = 0,
    item_unsuitable = 1,
    item_equipped_locked = 2,
    item_none_selected = 2,
    item_not_here = 4,
    item_no_room = 5,
    item_same_container = 6,
    item_cannot_wear = 7,
    item_no_wearer = 8,
    item_locked = 9,
};

struct item_t {
    std::int32_t id = 0;
    const info::unitinf_t* info = nullptr;  // the id's unit record, null when there is none
    std::uint32_t flags = 0;                // bit 0: an individual item, else a stack
    union {
        std::int32_t words[4];  // individual: owner, plus, two attribute slots
        struct {
            std::int32_t count;
            float extra;  // the stack's rotation value
        } stack;
    };

    item_t() : words{0, 0, 0, 0} {}

    bool individual() const { return (flags & item_flags::individual) != 0; }
    std::int32_t owner() const { return individual() ? words[0] : 0; }
    std::int32_t plus() const { return individual() ? words[1] : 0; }
    // Pieces the record stands for.
    std::int32_t pieces() const { return individual() ? 1 : stack.count; }
    bool is_identified() const;
    bool locked_and_worn() const { return individual() && (flags & item_flags::locked) && words[0] != 0; }
    // Flags with the identification made explicit and the saved-only bits cleared.
    std::uint32_t normalized_flags() const;
    bool same_kind(const item_t& other) const;
    // same_kind and, for stacks, equal count and rotation; for individual items equal owner.
    bool same_entry(const item_t& other) const;
    // Strict order: id, normalised flags, stacks first, then count and rotation, or plus,
    // slots and owner.
    bool less(const item_t& other) const;
    // The record's stack limit, at least 1.
    std::int32_t stack_limit() const;
    // 0 when the unit may wear this item, else 1, 7 or 8.
    std::int32_t equip_state(std::int32_t unit) const;
};

// mode 1: unidentified, 2 or more: identified, 0: neither mark.
item_t make_item_ref(std::int32_t id, std::int32_t mode);

void serialize_item(tagged_writer_t& writer, const item_t& item);
item_t deserialize_item(const std::vector<document_value_t>& elements);

// The storage limit, which the data store reads once from the scripts.
using storage_limit_reader_t = std::uint32_t (*)();
void install_storage_limit_reader(storage_limit_reader_t reader);

// Called by operations that change what passives depend on (the store's state revision).
void bump_state_revision();

struct item_container_t {
    enum class section_t { items, strage, delivery };

    static constexpr std::uint32_t unlimited = 0xFFFFFFFFu;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit item_container_t(section_t which) : section(which) {}

    // Decodes the bytes into the records once; assigning bytes clears view_built.
    item_container_t& view();
    item_container_t& view_and_detach();
    item_container_t& view_for_update() { return view_and_detach(); }
    void clear_view();
    // The empty state of the store's reset: no records, the starting limit, stale bytes.
    void clear();
    void assign_bytes(const std::uint8_t* begin, const std::uint8_t* end);
    // The bytes, serialised again first when the records changed since.
    const std::vector<std::uint8_t>& serialized();

    // The checks and changes below work on the built view.
    std::int32_t check_item(const item_t& item) const;
    // Adds the item, merging identified stacks; the record that took the last pieces.
    std::size_t add(const item_t& item);
    std::int32_t can_erase(std::size_t index) const;
    // 1 when a stack only lost one piece, 0 when the record was removed.
    std::int32_t erase_one(std::size_t index, bool whole);
    // Fills stacks of one kind from the front, one piece at a time.
    void compact_stacks();
    void push_copy(const item_t& item) { records.push_back(item); }
    // The identified record of a stackable id with the fewest pieces (the first on ties), or
    // npos.
    std::size_t find_item(std::int32_t id) const;

    // Called on the target: 6 for the container itself, else the source's lock and erase
    // checks, then whether one piece fits here.
    std::int32_t can_transfer(const item_container_t& source, std::size_t index) const;
    struct insert_result_t {
        bool source_left = false;
        std::size_t record = 0;
    };
    // Moves pieces one at a time (all of a stack with repeat, while they fit).
    insert_result_t insert(item_container_t& source, std::size_t index, bool repeat);
    // Moves every transferable record of source here; whether source ends empty.
    bool move_all_transferable(item_container_t& source, std::int32_t& count);
    // The same on copies: neither container changes.
    bool can_move_all(const item_container_t& source, std::int32_t& count) const;

    section_t section;
    std::vector<item_t> records;
    std::uint32_t limit = unlimited;
    bool view_built = false;
    std::vector<std::uint8_t> bytes;
    bool bytes_valid = false;
};

// The process-wide item-list selection of the script functions: a container and an index, and
// a private copy that is dropped whenever the selection changes.
struct item_selection_t {
    item_container_t* container = nullptr;
    std::uint32_t index = 0;
    std::unique_ptr<item_t> copy;
};
item_selection_t& item_selection();
void select_item(item_container_t* container, std::uint32_t index);
void select_item_into(item_selection_t& selection, item_container_t* container, std::uint32_t index);
void clear_item_selection();
// The private copy, else the selected record, else null.
item_t* selected_item();

item_container_t& items_container();
item_container_t& strage_container();
item_container_t& delivery_container();

}  // namespace rothmel
