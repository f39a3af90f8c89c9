/*
 * Holds one process-wide section of 63 positions and converts it to and from a tagged array, with
 * a table of kinds choosing the conversion for each position. A reset draws the seed words and
 * sets fixed starting values; a read then lays the saved array over whatever the view holds, so
 * values the save lacks survive from before. The accessors look through get() and call
 * for_update() only when something is to change. The flag map is a section nested inside the
 * first, so changing it means calling for_update() on both.
 */
#include "zentlib/store/dungeon_record.h"

#include <cstdlib>

#include "platform/clock.h"
#include "zentlib/store/game_store.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel {

namespace {

enum class kind_t : std::uint8_t { uint_word, int_word, boolean, seed, flag_map, pairs, reserved, real, extra, marker };

// Kinds of the saved positions; seeds are unsigned words drawn at reset.
constexpr std::array<kind_t, dungeon_t::positions> layout = [] {
    std::array<kind_t, dungeon_t::positions> k{};
    // Seed is the default kind, so a position not named below is read and written as an unsigned
    // word. Such a position also needs its place in draw_order, or a reset leaves it 0.
    k.fill(kind_t::seed);
    k[0] = kind_t::uint_word;
    k[1] = kind_t::flag_map;
    k[14] = kind_t::boolean;
    for (std::size_t i : {19, 21, 25, 26, 35, 38, 39, 41, 48, 51, 52, 54, 56})
        k[i] = kind_t::int_word;
    for (std::size_t i : {20, 22, 49, 53, 55})
        k[i] = kind_t::uint_word;
    k[29] = kind_t::pairs;
    k[31] = kind_t::reserved;
    k[36] = kind_t::boolean;
    k[40] = kind_t::boolean;
    k[43] = kind_t::extra;
    k[44] = kind_t::marker;
    k[47] = kind_t::real;
    return k;
}();

// Each felling record: its id, then its side bytes in one word (friendly low, hostile above).
constexpr std::size_t felling_first_position = 52;

// The order in which a reset draws the seed words; the appended words come last, so the first
// layout's words take the same seeds as before.
constexpr std::array<std::uint8_t, 35> draw_order{2,  3,  7,  4,  5,  6,  8,  9,  10, 11, 12, 13, 15, 28, 16, 17, 18, 23,
                                                  24, 27, 30, 32, 33, 34, 37, 42, 45, 46, 50, 57, 58, 59, 60, 61, 62};

std::unique_ptr<dungeon_section_t> dungeon_object;
elapsed_seconds_source_t elapsed_source = GetElapsedSeconds;

// A count of zero or less leaves x as it is, and a word of 0 stays 0 through any number of steps.
void xorshift32_steps(std::uint32_t& x, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
    }
}

// |v| mod 256 in unsigned arithmetic, so that the most negative value has a magnitude too.
flag_value_t flag_value_of(std::int64_t v)
{
    // For -300 the negated bits give 300, and 300 mod 256 is 44, so the result is (44, set).
    const std::uint64_t bits = static_cast<std::uint64_t>(v);
    const std::uint64_t magnitude = v < 0 ? 0 - bits : bits;
    return {static_cast<std::uint8_t>(magnitude % 256), v < 0};
}

bool read_pairs(dungeon_t& v, const document_value_t& node)
{
    const auto* e = node.as_array();
    if (e == nullptr)
        return false;
    // The array is flat, three elements to an entry. A repeated key updates the entry it made
    // earlier, and a missing or unconvertible value keeps what the entry has: [5, 10, 2, 7] gives
    // 5 -> (10, 2) and 7 -> (0xFFFFFFFF, -1).
    for (std::size_t i = 0; i < e->size(); i += 3) {
        const std::int32_t key = tagged_value_try_int((*e)[i]).first;
        auto& entry = v.pairs.try_emplace(key, 0xFFFFFFFFu, -1).first->second;
        if (i + 1 < e->size())
            if (const auto first = tagged_value_try_uint((*e)[i + 1]); first.converted)
                entry.first = first.value;
        if (i + 2 < e->size())
            if (const auto [second, ok] = tagged_value_try_int((*e)[i + 2]); ok)
                entry.second = second;
    }
    // Id 0 is no valid key, so whatever the loop gathered under it is dropped at the end.
    v.pairs.erase(0);
    return true;
}

void read_extra(dungeon_t& v, const document_value_t& node)
{
    if (node.scalar_type() == tagged_null) {
        v.extra.reset();
        return;
    }
    // Anything but null makes a record, even a node that is no array. Elements that are missing or
    // do not convert keep their defaults, so [3, 4] becomes 3, 4, -1, 1, 1, 0, 0, 0; those past
    // the eighth are ignored.
    v.extra = dungeon_t::extra_defaults;
    if (const auto* e = node.as_array())
        for (std::size_t i = 0; i < 8 && i < e->size(); ++i)
            if (const auto [x, ok] = tagged_value_try_int((*e)[i]); ok)
                (*v.extra)[i] = x;
}

void read_position(dungeon_t& v, std::size_t pos, const document_value_t& node)
{
    switch (layout[pos]) {
    case kind_t::seed:
    case kind_t::uint_word:
        // A failed conversion keeps the word's present value, except at position 0, which falls
        // back to 0.
        if (const auto r = tagged_value_try_uint(node); r.converted)
            v.words[pos] = r.value;
        else if (pos == 0)
            v.words[pos] = 0;
        break;
    case kind_t::int_word:
        // Signed values are stored by bit pattern, -1 as 0xFFFFFFFF; write_position casts back
        // before writing.
        if (const auto [x, ok] = tagged_value_try_int(node); ok)
            v.words[pos] = static_cast<std::uint32_t>(x);
        break;
    case kind_t::boolean:
        if (const auto b = tagged_value_try_bool(node); b.converted)
            v.words[pos] = b.value;
        break;
    case kind_t::real:
        if (const auto r = tagged_value_try_real(node); r.converted)
            v.real_47 = r.value;
        break;
    case kind_t::flag_map: {
        // Just the bytes are handed over here; flag_map_t::read parses them later, when the map is
        // first needed.
        const auto span = tagged_value_binary_span(node);
        v.flag_map.assign_bytes(span.first, span.second);
        break;
    }
    case kind_t::pairs:
        read_pairs(v, node);
        break;
    case kind_t::extra:
        read_extra(v, node);
        break;
    // These positions are skipped on reading but still written, so that the positions after them
    // keep their index.
    case kind_t::reserved:
    case kind_t::marker:
        break;
    }
}

void write_position(tagged_writer_t& w, dungeon_t& v, std::size_t pos)
{
    switch (layout[pos]) {
    case kind_t::seed:
    case kind_t::uint_word:
        w.put_uint(v.words[pos]);
        break;
    case kind_t::int_word:
        w.put_int(static_cast<std::int32_t>(v.words[pos]));
        break;
    case kind_t::boolean:
        w.put_bool(v.words[pos] != 0);
        break;
    case kind_t::real:
        w.put_real(v.real_47);
        break;
    case kind_t::flag_map: {
        const auto& bytes = v.flag_map.serialized();
        w.put_binary(bytes.data(), bytes.data() + bytes.size());
        break;
    }
    case kind_t::pairs:
        // An empty map is saved as null, which read_pairs passes over as no array, leaving the map
        // as the reset made it.
        if (v.pairs.empty()) {
            w.put_null();
        } else {
            tagged_writer_t a = w.begin_array();
            for (const auto& [key, entry] : v.pairs) {
                a.put_int(key);
                a.put_uint(entry.first);
                a.put_int(entry.second);
            }
        }
        break;
    case kind_t::extra:
        if (!v.extra) {
            w.put_null();
        } else {
            tagged_writer_t a = w.begin_array();
            for (std::int32_t x : *v.extra)
                a.put_int(x);
        }
        break;
    case kind_t::reserved:
        w.put_null();
        break;
    case kind_t::marker:
        w.put_uint(dungeon_t::marker);
        break;
    }
}

}  // namespace

namespace store_codec {

void flag_map_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root.as_array();
    if (e == nullptr)
        return;
    // Keys and values alternate; a last key without a value is ignored, and a later duplicate
    // replaces the earlier entry.
    for (std::size_t i = 0; i + 1 < e->size(); i += 2) {
        const auto [key, ok] = tagged_value_try_int((*e)[i]);
        if (!ok || key == 0)
            continue;
        const document_value_t& value = (*e)[i + 1];
        const unsigned type = value.scalar_type();
        if (type == tagged_true || type == tagged_false) {
            // Booleans become signed entries: true is (2, set), the state mark_item_identified
            // stores, and false is (1, set). They are written back as the integers -2 and -1,
            // which read as the same entries.
            v[key] = {static_cast<std::uint8_t>(type == tagged_true ? 2 : 1), true};
        } else if (type == tagged_int || type == tagged_uint) {
            const auto n = read_tagged_number(value.tag(), value.buffer_end());
            if (!n.converted)
                continue;
            v[key] = type == tagged_int ? flag_value_of(n.value.sint) : flag_value_t{static_cast<std::uint8_t>(n.value.uint % 256), false};
        }
    }
}

std::vector<std::uint8_t> flag_map_t::write(const view_t& v)
{
    tagged_writer_t w = tagged_writer_t::begin_root_array();
    for (const auto& [key, value] : v) {
        w.put_int(key);
        w.put_int(value.negative ? -static_cast<std::int32_t>(value.magnitude) : value.magnitude);
    }
    std::vector<std::uint8_t> out;
    w.finish(out);
    return out;
}

void dungeon_t::reset(view_t& v)
{
    seed_words_t seeds{static_cast<std::uint32_t>(get_ivalue(8)), static_cast<std::uint32_t>(get_ivalue(9)),
                       static_cast<std::uint32_t>(get_ivalue(10)), static_cast<std::uint32_t>(get_ivalue(11))};
    // Clearing comes first, so that positions outside draw_order start at 0 unless a line below
    // gives them another value.
    v.words.fill(0);
    for (std::uint8_t pos : draw_order)
        v.words[pos] = next_seed_word(seeds);
    v.words[14] = 1;
    v.words[25] = static_cast<std::uint32_t>(INT32_MIN);
    v.words[26] = static_cast<std::uint32_t>(INT32_MIN);
    v.words[51] = 4;
    v.real_47 = 0.0;
    v.flag_map = {};
    v.pairs.clear();
    v.extra.reset();
}

void dungeon_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root.as_array();
    if (e == nullptr)
        return;
    for (std::size_t pos = 0; pos < e->size() && pos < view_t::positions; ++pos)
        read_position(v, pos, (*e)[pos]);
    // Stirring has to follow the loop, which would otherwise overwrite it with the saved words.
    // The time counts in tenths of a second: 12.5 seconds give 125, so word 4 takes 125 % 7 = 6
    // steps and word 5 takes 125 % 13 = 8.
    const auto t = static_cast<std::int64_t>(elapsed_source() * 10.0);
    xorshift32_steps(v.words[4], t % 7);
    xorshift32_steps(v.words[5], t % 13);
}

std::vector<std::uint8_t> dungeon_t::write(view_t& v)
{
    tagged_writer_t w = tagged_writer_t::begin_root_array();
    // All positions are written, even after a shorter save was read, so the saved array has its
    // full length from then on.
    for (std::size_t pos = 0; pos < view_t::positions; ++pos)
        write_position(w, v, pos);
    std::vector<std::uint8_t> out;
    w.finish(out);
    return out;
}

}  // namespace store_codec

dungeon_section_t& dungeon_instance()
{
    if (!dungeon_object)
        dungeon_object = std::make_unique<dungeon_section_t>();
    return *dungeon_object;
}

bool dungeon_exists() { return dungeon_object != nullptr; }

// Takes ownership and destroys the previous object, so references from dungeon_instance() must not
// be kept across this call. After a null, dungeon_exists() is false and the next
// dungeon_instance() makes a new section.
void install_dungeon(std::unique_ptr<dungeon_section_t> object) { dungeon_object = std::move(object); }

void install_elapsed_seconds_source(elapsed_seconds_source_t source)
{
    // Null restores the platform clock, so read() can call the source without a check.
    elapsed_source = source != nullptr ? source : GetElapsedSeconds;
}

flag_value_t dungeon_flag_entry(std::int32_t id)
{
    if (id == 0)
        return {};
    const auto& map = dungeon_instance().get().flag_map.get();
    // Uses find, as indexing would insert an entry for each id merely asked about.
    const auto it = map.find(id);
    return it != map.end() ? it->second : flag_value_t{};
}

bool mark_item_identified(std::int32_t id)
{
    if (id == 0)
        return false;
    dungeon_section_t& object = dungeon_instance();
    // Looks only at views that are already built, so an item identified before returns without
    // for_update() being called on either section.
    if (object.built && object.view.flag_map.built && !object.view.flag_map.view.empty()) {
        const auto it = object.view.flag_map.view.find(id);
        if (it != object.view.flag_map.view.end() && it->second.magnitude == 2 && it->second.negative)
            return false;
    }
    auto& map = object.for_update().flag_map.for_update();
    flag_value_t& entry = map[id];
    // Repeats the test for a map that was not built above. An id new to the map starts as (0,
    // false) and so goes on to be marked.
    if (entry.magnitude == 2 && entry.negative)
        return false;
    entry = {2, true};
    return true;
}

felling_record_t felling_record(const dungeon_t& record, std::size_t slot)
{
    if (slot >= felling_slots)
        return {};
    // Slot 1 has its id at 52 + 2 = 54 and its side bytes at 55; a side word of 0x0201 means
    // friendly 1, hostile 2.
    const std::size_t at = felling_first_position + 2 * slot;
    const std::uint32_t sides = record.words[at + 1];
    return {static_cast<std::int32_t>(record.words[at]), static_cast<std::uint8_t>(sides),
            static_cast<std::uint8_t>(sides >> 8)};
}

void set_felling_record(dungeon_t& record, std::size_t slot, const felling_record_t& party)
{
    if (slot >= felling_slots)
        return;
    const std::size_t at = felling_first_position + 2 * slot;
    record.words[at] = static_cast<std::uint32_t>(party.id);
    record.words[at + 1] = party.friendly | (std::uint32_t{party.hostile} << 8);
}

void set_pair_entry(std::map<std::int32_t, std::pair<std::uint32_t, std::int32_t>>& map, std::int32_t id,
                    std::uint32_t first, std::int32_t second)
{
    map.insert_or_assign(id, std::pair{first, second});
}

std::optional<successor_request_t> take_successor_request(dungeon_section_t& section)
{
    // Checked through get(), so an empty slot does not make the section count as changed.
    if (!section.get().extra)
        return std::nullopt;
    dungeon_t& record = section.for_update();
    // Copied by value, because the reset on the next line destroys the array inside the record.
    const std::array<std::int32_t, 8> w = *record.extra;
    record.extra.reset();
    return successor_request_t{w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]};
}

}  // namespace rothmel
