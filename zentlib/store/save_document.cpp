/*
 * Turns the game data store into one tagged document and back. Writing puts the floor header
 * first, then the plain sections as binary members, then the parts that exist only at times:
 * status, dungeon, floor battle state, keyed streams and a nested battle document. Reading has two
 * steps: ParseGameDataSections checks the document and its binary payloads against a value limit
 * and touches nothing, then ApplyGameDataSections resets the store and fills it by key. The floor
 * values, the floor battle object and the battle writer are file-level state that outlives a
 * single save or load.
 */
#include "zentlib/store/save_document.h"

#include <optional>
#include <string>
#include <string_view>

#include "zentlib/store/chance_rules.h"
#include "zentlib/data/document.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/keyed_streams.h"
#include "zentlib/store/status_record.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel {

namespace {

using span_t = std::pair<const std::uint8_t*, const std::uint8_t*>;
using array_t = document_value_t::array_t;

floor_mode_values_t floor_modes;
// Null means there is no floor battle state, and the document then gets no "dung2" member.
std::unique_ptr<dung2_t> dung2_object;
battle_state_writer_t battle_writer;

// The key has to come directly before its value. A section with no bytes still gets its member,
// with an empty payload.
void put_member(tagged_writer_t& w, const char* key, const std::vector<std::uint8_t>& bytes)
{
    w.put_string(key);
    w.put_binary(bytes.data(), bytes.data() + bytes.size());
}

// The sections that travel as their own bytes, in document order up to "bexp".
template <class Visit>
void for_each_plain_section(Visit visit)
{
    // One list serves both directions: the writer passes a visitor that serializes, the reader one
    // that assigns, so a section added here is both saved and loaded. The visitor is generic
    // because the sections differ in type. The order shapes only the written document, since
    // reading looks up keys.
    store_sections_t& s = store_sections();
    visit("ivalue", s.ivalue);
    visit("fvalue", s.fvalue);
    visit("svalue", s.svalue);
    visit("pc", s.pc);
    visit("exist", s.exist);
    visit("dvalet", s.dvalet);
    visit("avalet", s.avalet);
    visit("cvalet", s.cvalet);
    visit("vyriki", s.vyriki);
    visit("ryriki", s.ryriki);
    visit("rdrp", s.rdrp);
    visit("items", items_container());
    visit("strage", strage_container());
    visit("delivery", delivery_container());
    visit("notimport", s.notimport);
    visit("build", s.build);
    visit("shortcut", s.shortcut);
    visit("kill", s.kill);
    visit("bexp", s.bexp);
}

// Five slots known by position alone, which read_inf takes in the same order. The first repeats
// what maze_rank says and matters on reading only when the rank slot is missing or unreadable.
void write_inf(tagged_writer_t& w)
{
    w.put_string("inf");
    tagged_writer_t a = w.begin_array();
    a.put_bool(floor_modes.maze_rank > 0);
    a.put_int(floor_modes.floor_value);
    a.put_int(floor_modes.maze_rank);
    a.put_int(floor_modes.dungeon_mode);
    a.put_bool(floor_modes.floor_flag);
}

// Ten slots known by position alone. An empty container is written as null, not left out, because
// otherwise the slots after it would move up and read_dung2 would take them for something else.
void write_dung2(tagged_writer_t& w, const dung2_t& d)
{
    w.put_string("dung2");
    tagged_writer_t a = w.begin_array();
    a.put_int(d.last_tp);
    if (d.kotodama_queue.empty()) {
        a.put_null();
    } else {
        tagged_writer_t q = a.begin_array();
        // The number of values per entry comes first, and read_kotodama steps by it: the pairs (5,
        // 17) and (6, 18) become [2, 5, 17, 6, 18].
        q.put_uint(2);
        for (const auto& [id, cell] : d.kotodama_queue) {
            q.put_int(id);
            q.put_uint(cell);
        }
    }
    a.put_bool(d.marked);
    a.put_int(d.change_count);
    a.put_uint(d.mark_cell);
    a.put_int(d.mark_dir);
    if (d.youkon_queue.empty()) {
        a.put_null();
    } else {
        tagged_writer_t q = a.begin_array();
        for (std::uint32_t x : d.youkon_queue)
            q.put_uint(x);
    }
    a.put_int(d.turn_count);
    if (d.turn_map.empty()) {
        a.put_null();
    } else {
        tagged_writer_t m = a.begin_array();
        for (const auto& [id, entry] : d.turn_map) {
            tagged_writer_t t = m.begin_array();
            t.put_int(id);
            t.put_uint(entry.first);
            t.put_int(entry.second);
        }
    }
    if (d.reserves.empty()) {
        a.put_null();
        return;
    }
    // A flat list in which a bare integer gives the kind of the arrays after it. The multimap is
    // ordered by kind, so two records of kind 1 and one of kind 3 give [1, [..], [..], 3, [..]].
    tagged_writer_t r = a.begin_array();
    std::int32_t kind = 0;
    for (const auto& [record_kind, record] : d.reserves) {
        // An entry without a record keeps nothing: the battle's sweeps drop such entries too.
        if (!record)
            continue;
        if (record_kind != kind || kind == 0) {
            kind = record_kind;
            r.put_int(kind);
        }
        tagged_writer_t nested = r.begin_array();
        record->write(nested);
    }
}

// Each keyed stream as [key high word, key low word, state], the words signed as the battle keys
// them.
void write_keyed_streams(tagged_writer_t& w)
{
    const auto streams = keyed_streams_in_key_order();
    // This test comes before the key is written, because a key without a value would spoil the
    // root object.
    if (streams.empty())
        return;
    w.put_string("streams");
    tagged_writer_t a = w.begin_array();
    for (const auto& [key, state] : streams) {
        tagged_writer_t entry = a.begin_array();
        // The 64-bit key is cut into two signed words: 0xFFFFFFFF00000005 is written as -1 and 5.
        // keyed_stream_of joins them again.
        entry.put_int(static_cast<std::int32_t>(key >> 32));
        entry.put_int(static_cast<std::int32_t>(key & 0xFFFFFFFFu));
        entry.put_uint64(state);
    }
}

// Unlike the other readers here this one has no fallbacks: a wrong length or one value that does
// not convert refuses the entry, since a half-read key would set the state of a different stream.
std::optional<std::pair<std::uint64_t, std::uint64_t>> keyed_stream_of(const document_value_t& element)
{
    const array_t* e = element.as_array();
    if (e == nullptr || e->size() != 3)
        return std::nullopt;
    const auto [high, high_ok] = tagged_value_try_int((*e)[0]);
    const auto [low, low_ok] = tagged_value_try_int((*e)[1]);
    const tagged_result_t<std::uint64_t> state = tagged_value_try_uint64((*e)[2]);
    if (!high_ok || !low_ok || !state.converted)
        return std::nullopt;
    // Both words pass through uint32 first. A low word of -1 widened directly would extend its
    // sign over the high word; this way high 1 and low -1 give 0x1FFFFFFFF.
    const std::uint64_t key = std::uint64_t{static_cast<std::uint32_t>(high)} << 32 | static_cast<std::uint32_t>(low);
    return std::pair{key, state.value};
}

// A save without the member leaves the streams to whatever else the save carries; an entry
// that is no stream is passed over, and the save says so once.
void read_keyed_streams(const document_value_t* node)
{
    const array_t* e = node != nullptr ? node->as_array() : nullptr;
    if (e == nullptr)
        return;
    std::size_t refused = 0;
    for (const document_value_t& element : *e) {
        if (const auto stream = keyed_stream_of(element))
            set_keyed_stream(stream->first, stream->second);
        else
            ++refused;
    }
    if (refused != 0)
        log_store_error(u"save document", "\"streams\" holds " + std::to_string(refused) +
                                              " entries that are no [key, key, state] triple; passed over");
}

// Here and in the two readers below the index is not checked, so the caller must know that i lies
// inside the array. The fallback covers only a value that does not convert.
std::int32_t int_at(const array_t& e, std::size_t i, std::int32_t fallback)
{
    const auto [v, ok] = tagged_value_try_int(e[i]);
    return ok ? v : fallback;
}

std::uint32_t uint_at(const array_t& e, std::size_t i, std::uint32_t fallback)
{
    const auto r = tagged_value_try_uint(e[i]);
    return r.converted ? r.value : fallback;
}

bool bool_at(const array_t& e, std::size_t i, bool fallback)
{
    const auto r = tagged_value_try_bool(e[i]);
    return r.converted ? r.value : fallback;
}

// Reads what write_dung2 put in slot 1. Null is no array and leaves the queue empty. A stride
// above 2 is accepted and the extra values of each entry are ignored; one below 2 cannot hold a
// pair.
void read_kotodama(dung2_t& d, const document_value_t& node)
{
    const auto* e = node.as_array();
    if (e == nullptr || e->empty())
        return;
    const std::int32_t stride = int_at(*e, 0, 0);
    if (stride < 2)
        return;
    const std::size_t s = static_cast<std::size_t>(stride);
    d.kotodama_queue.reserve(e->size() / s);
    // The test means pos + s <= size, so only whole entries are read. With stride 2, five elements
    // give the entries at 1 and 3, while four elements give only the one at 1.
    for (std::size_t pos = 1; pos + s < e->size() + 1; pos += s) {
        const std::int32_t id = int_at(*e, pos, 0);
        const std::uint32_t cell = uint_at(*e, pos + 1, 0xFFFFFFFFu);
        // These are the fallbacks used just above, so an entry with an unreadable half is dropped,
        // as is one that really holds such a value.
        if (id != 0 && cell != 0xFFFFFFFFu)
            d.kotodama_queue.emplace_back(id, cell);
    }
}

void read_turn_map(dung2_t& d, const document_value_t& node)
{
    const auto* e = node.as_array();
    if (e == nullptr)
        return;
    for (const document_value_t& element : *e) {
        const auto* t = element.as_array();
        if (t == nullptr || t->empty())
            continue;
        const std::int32_t id = int_at(*t, 0, 0);
        if (id == 0)
            continue;
        // try_emplace keeps an entry that is already there, so a repeated id replaces only the
        // fields it carries: [7, 12, 3] followed by [7, 15] leaves 15 and 3. A new id starts from
        // the two defaults, which stay when a field is missing or unreadable.
        auto& entry = d.turn_map.try_emplace(id, 0xFFFFFFFFu, -1).first->second;
        if (t->size() > 1)
            entry.first = uint_at(*t, 1, entry.first);
        if (t->size() > 2)
            entry.second = int_at(*t, 2, entry.second);
    }
}

// Undoes the flat list of write_dung2: an integer selects the current kind, an array is a record
// of that kind.
void read_reserves(dung2_t& d, const document_value_t& node)
{
    const auto* e = node.as_array();
    if (e == nullptr)
        return;
    std::int32_t kind = 0;
    for (const document_value_t& element : *e) {
        const auto* fields = element.as_array();
        if (fields == nullptr) {
            // A number outside 1 to 3 is ignored and the kind selected before it stays in force.
            const std::int32_t selected = tagged_value_try_int(element).first;
            if (selected >= 1 && selected <= 3)
                kind = selected;
            continue;
        }
        // Records ahead of the first valid kind cannot be given a shape and are dropped.
        if (kind == 0)
            continue;
        auto record = data::reserve_t::make(kind);
        std::int32_t* targets[3] = {&record->a, &record->b, &record->c};
        for (std::size_t i = 0; i < 3; ++i)
            *targets[i] = i < fields->size() ? int_at(*fields, i, 0) : 0;
        // make has already sized the extra values for the kind and given them defaults, so surplus
        // fields are ignored and missing ones keep the default: kind 3 with [4, 5, 6, 9] ends with
        // extras 9 and -1.
        for (std::size_t i = 0; i < record->more.size(); ++i)
            if (3 + i < fields->size())
                record->more[i] = int_at(*fields, 3 + i, record->more[i]);
        d.reserves.emplace(kind, std::move(record));
    }
}

// Replaces any object already there, so references taken from dung2_instance before this call no
// longer hold. Each slot is tested against the length, and a shorter array leaves the remaining
// members at the defaults of dung2_t.
void read_dung2(const array_t& e)
{
    dung2_object = std::make_unique<dung2_t>();
    dung2_t& d = *dung2_object;
    const std::size_t n = e.size();
    if (n > 0)
        d.last_tp = int_at(e, 0, d.last_tp);
    if (n > 1)
        read_kotodama(d, e[1]);
    if (n > 2)
        d.marked = bool_at(e, 2, d.marked);
    if (n > 3)
        d.change_count = int_at(e, 3, d.change_count);
    if (n > 4)
        d.mark_cell = uint_at(e, 4, d.mark_cell);
    if (n > 5)
        d.mark_dir = int_at(e, 5, d.mark_dir);
    // Elements that do not convert, or that equal the all-ones fallback, are left out of the
    // queue; the others keep their order.
    if (n > 6)
        if (const auto* q = e[6].as_array())
            for (std::size_t i = 0; i < q->size(); ++i)
                if (const std::uint32_t x = uint_at(*q, i, 0xFFFFFFFFu); x != 0xFFFFFFFFu)
                    d.youkon_queue.push_back(x);
    if (n > 7)
        d.turn_count = int_at(e, 7, d.turn_count);
    if (n > 8)
        read_turn_map(d, e[8]);
    if (n > 9)
        read_reserves(d, e[9]);
}

// Without an "inf" array the floor values are left as they stand.
void read_inf(const document_value_t* node)
{
    const array_t* e = node != nullptr ? node->as_array() : nullptr;
    if (e == nullptr)
        return;
    const std::size_t n = e->size();
    const bool ranked = n > 0 && bool_at(*e, 0, false);
    const std::int32_t floor_value = n > 1 ? int_at(*e, 1, 0) : 0;
    // The flag in slot 0 stands in for a rank that is missing or unreadable: [true, 5] gives floor
    // value 5, rank 1 and mode 0.
    const std::int32_t maze_rank = n > 2 ? int_at(*e, 2, ranked ? 1 : 0) : (ranked ? 1 : 0);
    const std::int32_t mode = n > 3 ? int_at(*e, 3, 0) : 0;
    const bool flag = n > 4 && bool_at(*e, 4, false);
    set_floor_mode_values(mode, maze_rank, floor_value, flag);
}

// A missing member gives two null pointers, so callers compare first with second and treat a
// missing and an empty payload alike.
span_t payload_of(const document_object_t& root, std::string_view key)
{
    const document_value_t* node = root.find(key);
    return node != nullptr ? tagged_value_binary_span(*node) : span_t{};
}

}  // namespace

const floor_mode_values_t& floor_mode_values() { return floor_modes; }

void set_floor_mode_values(std::int32_t dungeon_mode, std::int32_t maze_rank, std::int32_t floor_value,
                           bool floor_flag)
{
    // The braces fill the struct in the order of its declaration. Three of the members are plain
    // integers, so reordering them there would mix up the values here without a compile error.
    floor_modes = {dungeon_mode, maze_rank, floor_value, floor_flag};
}

namespace data {

// The length of the extra values set here decides how many of them read_reserves accepts and write
// puts out. Kinds other than 2 and 3 have none.
std::unique_ptr<reserve_t> reserve_t::make(std::int32_t kind)
{
    auto record = std::make_unique<reserve_t>();
    record->kind = kind;
    if (kind == 2)
        record->more = {0};
    else if (kind == 3)
        record->more = {-1, -1};
    return record;
}

// Only a is translated, and by a single lookup: with 1 to 2 and 2 to 3 in the map, 1 becomes 2. An
// id that is not in the map stays.
void reserve_t::remap(const std::map<std::int32_t, std::int32_t>& ids)
{
    if (const auto it = ids.find(a); it != ids.end())
        a = it->second;
}

// The order is the one read_reserves expects. The kind is not among the values, because
// write_dung2 puts it ahead of the record.
void reserve_t::write(tagged_writer_t& writer) const
{
    writer.put_int(a);
    writer.put_int(b);
    writer.put_int(c);
    for (std::int32_t x : more)
        writer.put_int(x);
}

}  // namespace data

// The call itself creates the object, and from then on a save carries a "dung2" member. Code that
// only wants to know whether there is one should ask dung2_exists.
dung2_t& dung2_instance()
{
    if (!dung2_object)
        dung2_object = std::make_unique<dung2_t>();
    return *dung2_object;
}

bool dung2_exists() { return dung2_object != nullptr; }

void destroy_dung2() { dung2_object.reset(); }

void install_battle_state_writer(battle_state_writer_t writer) { battle_writer = std::move(writer); }

std::vector<std::uint8_t>& battle_bytes()
{
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

bool WriteGameDataSections(std::vector<std::uint8_t>& out)
{
    tagged_writer_t w = tagged_writer_t::begin_root_object();
    write_inf(w);
    for_each_plain_section([&](const char* key, auto& section) { put_member(w, key, section.serialized()); });
    // An object that does not exist gets no member, and loading such a document installs none.
    if (status_exists())
        put_member(w, "status", status_instance().serialized());
    if (dungeon_exists())
        put_member(w, "dungeon", dungeon_instance().serialized());
    if (dung2_object)
        write_dung2(w, *dung2_object);
    put_member(w, "result", result_section().serialized());
    write_keyed_streams(w);
    // The battle writes a complete document of its own, which is finished into separate bytes and
    // embedded as one binary member. When the writer returns false, what it was given is thrown
    // away.
    if (battle_writer) {
        tagged_writer_t battle = tagged_writer_t::begin_root_object();
        if (battle_writer(battle)) {
            std::vector<std::uint8_t> bytes;
            battle.finish(bytes);
            put_member(w, "battle", bytes);
        }
    }
    // The bytes already in out stay in front; StoreSaveData relies on this to place the document
    // behind the script chunk.
    w.finish_append(out);
    return true;
}

std::optional<document_value_t> ParseGameDataSections(const std::uint8_t* begin, const std::uint8_t* end)
{
    document_value_t root;
    const std::uint8_t* cursor = begin;
    // A null or empty range skips the parse and is left to the root object test below.
    if (begin != nullptr && begin < end && !parse_tagged_document_within(root, cursor, end, false, kSavedNodeLimit)) {
        log_store_error(u"game data", "the document holds more values than any save, refused");
        return std::nullopt;
    }
    if (root.as_object() == nullptr)
        return std::nullopt;
    // The sections are read when first asked for, long after the load: one that would be cut
    // then refuses the save now, before anything of it is applied.
    for (const auto& [key, value] : *root.as_object()) {
        const span_t payload = tagged_value_binary_span(value);
        // The tree built here is discarded; only whether the payload stays within the limit
        // counts.
        document_value_t section;
        const std::uint8_t* at = payload.first;
        if (payload.first != payload.second &&
            !parse_tagged_document_within(section, at, payload.second, false, kSavedNodeLimit)) {
            log_store_error(u"game data", "section \"" + key + "\" holds more values than any save, refused");
            return std::nullopt;
        }
    }
    return root;
}

bool DocumentHoldsBattle(const document_value_t& root)
{
    const document_object_t* members = root.as_object();
    if (members == nullptr)
        return false;
    const span_t payload = payload_of(*members, "battle");
    return payload.first != payload.second;
}

void ApplyGameDataSections(const document_value_t& root)
{
    const document_object_t* members = root.as_object();
    if (members == nullptr)
        return;
    // The reset comes after the root check, so a root that is no object leaves the store alone,
    // and before all the reading, since it would wipe what had been read.
    ResetGameData();
    read_inf(members->find("inf"));
    for_each_plain_section([&](const char* key, auto& section) {
        // A missing member hands the section an empty range, so each plain section is assigned on
        // every load.
        const span_t payload = payload_of(*members, key);
        section.assign_bytes(payload.first, payload.second);
    });
    // Status and dungeon may be absent, so each is built, filled and only then handed over with
    // its ownership.
    if (const span_t payload = payload_of(*members, "status"); payload.first != payload.second) {
        auto object = std::make_unique<status_section_t>();
        object->assign_bytes(payload.first, payload.second);
        install_status(std::move(object));
    }
    if (const span_t payload = payload_of(*members, "dungeon"); payload.first != payload.second) {
        auto object = std::make_unique<dungeon_section_t>();
        object->assign_bytes(payload.first, payload.second);
        install_dungeon(std::move(object));
    }
    if (const document_value_t* node = members->find("dung2"))
        if (const array_t* e = node->as_array())
            read_dung2(*e);
    const span_t result = payload_of(*members, "result");
    result_section().assign_bytes(result.first, result.second);
    read_keyed_streams(members->find("streams"));
    // The bytes are copied because the payload points into the caller's buffer, while the battle
    // reads them later.
    if (const span_t payload = payload_of(*members, "battle"); payload.first != payload.second)
        battle_bytes().assign(payload.first, payload.second);
}

bool ReadGameDataSections(const std::uint8_t* begin, const std::uint8_t* end)
{
    const std::optional<document_value_t> root = ParseGameDataSections(begin, end);
    if (!root)
        return false;
    ApplyGameDataSections(*root);
    return true;
}

}  // namespace rothmel
