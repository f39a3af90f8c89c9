/*
 * Keeps the saved game data in one set of sections and converts each between its in-memory view
 * and the tagged array or object stored in a save. The codecs read leniently: short or
 * unconvertible input falls back to a default or the current value, and saved levels are clamped.
 * Accessors look at the views through get and change them through for_update. Variable lists treat
 * a missing tail as zeros or empty texts, which the setters rely on when they trim. The keyed
 * random streams live beside the sections in a map of their own, which clear_all_sections empties
 * as well.
 */
#include "zentlib/store/game_store.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "zentlib/store/companion_rules.h"
#include "zentlib/store/item_container.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/store/keyed_streams.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

void log_store_error(std::u16string_view source, std::string_view reason, std::source_location where)
{
    // The line counted is the caller's, because the default argument is evaluated at the call. A
    // helper that logs for several callers therefore gives them one shared count.
    if (!log_line_admitted(source, static_cast<int>(where.line())))
        return;
    LOG::logstream& stream = LOG::get_stream();
    stream.write(source.data(), static_cast<std::streamsize>(source.size()));
    // The 9 is the length of the literal without its terminator and must change with the text.
    stream.write(u": error: ", 9);
    // A string_view need not end in a zero, so the text is copied into a string, which lives until
    // the end of this statement.
    log_write_cstring(stream, std::string(reason).c_str());
    log_endl(stream);
}

void parse_section_bytes(const std::vector<std::uint8_t>& bytes, document_value_t& root)
{
    const std::uint8_t* cursor = bytes.data();
    if (parse_tagged_document_within(root, cursor, bytes.data() + bytes.size(), false, kSavedNodeLimit))
        return;
    // Anything built before the parse failed is dropped, so a codec does not see half a section.
    root.clear();
    log_store_error(u"game data", "a section holds more values than any save; it starts empty");
}

namespace {

constexpr std::uint32_t mp_limit_config_id = 2;

// The body only adds elements; opening and finishing the root array happen here, so the array
// codecs cannot differ in their framing.
template <class Body>
std::vector<std::uint8_t> write_root_array(Body body)
{
    tagged_writer_t writer = tagged_writer_t::begin_root_array();
    body(writer);
    std::vector<std::uint8_t> out;
    writer.finish(out);
    return out;
}

const document_value_t::array_t* root_array(const document_value_t& root) { return root.as_array(); }

std::int32_t int_or(const document_value_t& node, std::int32_t fallback)
{
    const auto [value, ok] = tagged_value_try_int(node);
    return ok ? value : fallback;
}

// A list that is too short and an element that does not convert both give the fallback, so a short
// record still loads.
std::int32_t element_int_or(const document_value_t::array_t& elements, std::size_t i, std::int32_t fallback)
{
    return i < elements.size() ? int_or(elements[i], fallback) : fallback;
}

void refuse_index(const char* what, std::uint32_t index)
{
    // The setters of all three variable kinds report from this one line, so their refusals share
    // one count in the log's cap.
    log_store_error(u"game data", std::string(what) + " index " + std::to_string(index) + " is above " +
                                      std::to_string(max_variable_index) + ", refused");
}

// The order of this map is unspecified, so keyed_streams_in_key_order sorts a copy for callers
// that need a stable order.
std::unordered_map<std::uint64_t, std::uint64_t> engine_cache;

// Saved levels outside 1..cap are clamped into it, as a saved enemy's are: the stats grow level
// by level, so a level a file made up must not reach the growth. The count of levels clamped.
std::size_t clamp_saved_levels(level_record_t& levels, std::int32_t cap)
{
    // std::clamp needs a lower bound not above the upper one, so a cap below 1 counts as 1.
    const std::int32_t top = std::max(cap, 1);
    std::size_t clamped = 0;
    for (std::int32_t* level : {&levels.level, &levels.best_level}) {
        // The two fields count separately: with a cap of 100, level 0 and best level 500 become 1
        // and 100 and add 2.
        clamped += *level < 1 || *level > top ? 1 : 0;
        *level = std::clamp(*level, 1, top);
    }
    return clamped;
}

// One line for a section, however many of its levels were clamped.
void report_clamped_levels(std::size_t clamped, const char* whose, std::int32_t cap)
{
    if (clamped != 0)
        log_store_error(u"game data", std::to_string(clamped) + " saved " + whose +
                                          " levels out of range, clamped to 1.." + std::to_string(std::max(cap, 1)));
}

}  // namespace

namespace store_codec {

void ivalue_t::read(view_t& v, const document_value_t& root)
{
    // An element's position is its variable index, so one that does not convert is stored as 0
    // rather than skipped. Skipping it would shift the variables behind it.
    if (const auto* elements = root_array(root))
        for (const document_value_t& e : *elements)
            v.push_back(int_or(e, 0));
}

std::vector<std::uint8_t> ivalue_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        for (std::int32_t x : v)
            x == 0 ? w.put_null() : w.put_int(x);
    });
}

void fvalue_t::read(view_t& v, const document_value_t& root)
{
    if (const auto* elements = root_array(root))
        for (const document_value_t& e : *elements) {
            const auto r = tagged_value_try_real(e);
            v.push_back(r.converted ? r.value : 0.0);
        }
}

std::vector<std::uint8_t> fvalue_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        for (double x : v)
            x == 0.0 ? w.put_null() : w.put_real(x);
    });
}

void svalue_t::read(view_t& v, const document_value_t& root)
{
    if (const auto* elements = root_array(root))
        for (const document_value_t& e : *elements) {
            // A nested array or object has no text form here and becomes an empty text, which
            // still holds its place in the list.
            const auto text = e.is_scalar() ? tagged_value_to_text(e.tag(), e.buffer_end(), e.strings().get())
                                            : tagged_result_t<std::string>{};
            v.emplace_back(text.converted ? basic_string_t<char>(std::string_view(text.value)) : basic_string_t<char>());
        }
}

std::vector<std::uint8_t> svalue_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        for (const auto& s : v)
            w.put_string(s.view());
    });
}

void pc_t::read(view_t& v, const document_value_t& root)
{
    // A root that is not an array leaves the record untouched. Within an array, a missing level or
    // best level becomes 1 and missing experience 0.
    if (const auto* e = root_array(root)) {
        v.level = element_int_or(*e, 0, 1);
        v.best_level = element_int_or(*e, 1, 1);
        v.exp = element_int_or(*e, 2, 0);
        report_clamped_levels(clamp_saved_levels(v, level_cap_by_kind(0)), "player", level_cap_by_kind(0));
    }
}

std::vector<std::uint8_t> pc_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        w.put_int(v.level);
        w.put_int(v.best_level);
        w.put_int(v.exp);
        // The fourth element is written as a constant 0, and read does not look at it.
        w.put_int(0);
    });
}

void id_set_t::read(view_t& v, const document_value_t& root)
{
    if (const auto* elements = root_array(root))
        for (const document_value_t& e : *elements)
            if (const std::int32_t id = int_or(e, 0))
                v.insert(id);
}

std::vector<std::uint8_t> id_set_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        for (std::int32_t id : v)
            w.put_int(id);
    });
}

void id_map_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root_array(root);
    if (e == nullptr)
        return;
    // Keys and values alternate, and a last key without a value is ignored: 7, 3, 9 gives only 7
    // with value 3. If a key repeats, the later value wins.
    for (std::size_t i = 0; i + 1 < e->size(); i += 2) {
        const auto [key, ok] = tagged_value_try_int((*e)[i]);
        if (!ok || key == INT32_MIN)
            continue;
        v[key] = int_or((*e)[i + 1], 0);
    }
}

std::vector<std::uint8_t> id_map_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        for (const auto& [key, value] : v) {
            w.put_int(key);
            w.put_int(value);
        }
    });
}

void dvalet_t::read(view_t& v, const document_value_t& root)
{
    const auto* columns = root_array(root);
    if (columns == nullptr || columns->empty())
        return;
    // The save holds one array for each field, not one for each companion. A column that is absent
    // or not an array stays null and is passed over below.
    std::array<const document_value_t::array_t*, 7> column{};
    for (std::size_t c = 0; c < column.size() && c < columns->size(); ++c)
        column[c] = (*columns)[c].as_array();
    if (column[0] == nullptr)
        return;
    // Each column has its own read position, which moves only when an id is accepted. For ids 5,
    // 0, 8 and levels 10, 20, companion 5 gets 10 and companion 8 gets 20.
    std::array<std::size_t, 7> next{};
    std::size_t clamped = 0;
    for (const document_value_t& id_node : *column[0]) {
        const std::int32_t id = int_or(id_node, 0);
        if (id == 0)
            continue;
        // A repeated id finds the record made earlier, and its later values overwrite the earlier
        // ones.
        auto [it, created] = v.try_emplace(id);
        dvalet_record_t& record = it->second;
        if (created) {
            record.kind_id = id;
            const info::unitinf_t* unit = find_unitinf(id);
            // This flag and the kind are not saved: both are derived again from the id, the flag
            // from bit 0x04 of the unit's row. reset_status drops the companions that have it.
            record.leaves_on_reset = unit != nullptr && (unit->flags & 0x04) != 0;
        }
        // The order must match the columns that write puts after the ids. Element 0 of youkon is
        // not saved.
        std::int32_t* fields[6] = {&record.levels.level, &record.levels.best_level, &record.levels.exp,
                                   &record.youkon[1], &record.youkon[2], &record.youkon[3]};
        for (std::size_t c = 1; c < column.size(); ++c) {
            // When a column runs out, the field keeps its value: the default in a new record, the
            // earlier one for a repeated id.
            if (column[c] == nullptr || next[c] >= column[c]->size())
                continue;
            *fields[c - 1] = int_or((*column[c])[next[c]++], *fields[c - 1]);
        }
        clamped += clamp_saved_levels(record.levels, valet_max_level());
    }
    report_clamped_levels(clamped, "companion", valet_max_level());
    // Zero ids are skipped above, so this removes an entry with key 0 that the view held before
    // the read.
    v.erase(0);
}

std::vector<std::uint8_t> dvalet_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        // Each call walks the same map in ascending id order, so position i means the same
        // companion in each column. The nested writer ends with the call, before the next column
        // opens.
        const auto column = [&](auto field) {
            tagged_writer_t a = w.begin_array();
            for (const auto& [id, record] : v)
                a.put_int(field(id, record));
        };
        column([](std::int32_t id, const dvalet_record_t&) { return id; });
        column([](std::int32_t, const dvalet_record_t& r) { return r.levels.level; });
        column([](std::int32_t, const dvalet_record_t& r) { return r.levels.best_level; });
        column([](std::int32_t, const dvalet_record_t& r) { return r.levels.exp; });
        column([](std::int32_t, const dvalet_record_t& r) { return r.youkon[1]; });
        column([](std::int32_t, const dvalet_record_t& r) { return r.youkon[2]; });
        column([](std::int32_t, const dvalet_record_t& r) { return r.youkon[3]; });
    });
}

void build_t::read(view_t& v, const document_value_t& root)
{
    const document_object_t* members = root.as_object();
    if (members == nullptr)
        return;
    for (const auto& [name, value] : *members) {
        // The member names are ids in decimal text. A name that does not start with a number gives
        // 0 and is skipped like a real 0.
        const std::int32_t id = static_cast<std::int32_t>(std::strtol(name.c_str(), nullptr, 10));
        const auto* e = value.as_array();
        if (id == 0 || e == nullptr)
            continue;
        build_record_t& record = v[id];
        record.youriki = element_int_or(*e, 0, 0);
        record.youriki_rank = element_int_or(*e, 1, 0);
        // Element 0 is set to 0 and not taken from the save; elements 2 to 4 of the array fill the
        // other three.
        record.youkon = {0, element_int_or(*e, 2, 0), element_int_or(*e, 3, 0), element_int_or(*e, 4, 0)};
        record.best_exp = element_int_or(*e, 5, 0);
    }
}

std::vector<std::uint8_t> build_t::write(const view_t& v)
{
    tagged_writer_t writer = tagged_writer_t::begin_root_object();
    for (const auto& [id, record] : v) {
        writer.put_string(std::to_string(id));
        tagged_writer_t a = writer.begin_array();
        // The order here is the index order that read uses, 0 to 5, with best_exp last.
        for (std::int32_t x : {record.youriki, record.youriki_rank, record.youkon[1], record.youkon[2],
                               record.youkon[3], record.best_exp})
            a.put_int(x);
    }
    std::vector<std::uint8_t> out;
    writer.finish(out);
    return out;
}

void shortcut_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root_array(root);
    if (e == nullptr || e->empty())
        return;
    // The slots sit in an array inside the root array, and only the first such row is read.
    const auto* row = e->front().as_array();
    if (row == nullptr)
        return;
    // Both lengths bound the loop: extra elements are ignored, and slots beyond a short row keep
    // their current value.
    for (std::size_t i = 0; i < v.size() && i < row->size(); ++i) {
        const auto& node = (*row)[i];
        const auto r = node.is_scalar() ? read_tagged_int64(node.tag(), node.buffer_end(), node.strings().get())
                                        : tagged_result_t<std::int64_t>{};
        v[i] = r.converted ? r.value : 0;
    }
}

std::vector<std::uint8_t> shortcut_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        tagged_writer_t row = w.begin_array();
        for (std::int64_t x : v)
            row.put_int64(x);
    });
}

void rdrp_t::clear(view_t& v)
{
    for (streak_t& s : v) {
        s.engine.seed();
        s.last_outcome = false;
        s.run_length = 0;
    }
}

void rdrp_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root_array(root);
    if (e == nullptr)
        return;
    for (std::size_t record = 0; record < v.size(); ++record) {
        // Each record takes three elements: outcome, run length, engine state. If the list ends
        // early, the rest stays as it is; with four elements, the second record changes only its
        // outcome.
        const std::size_t at = record * 3;
        streak_t& s = v[record];
        if (at >= e->size())
            return;
        if (const auto b = tagged_value_try_bool((*e)[at]); b.converted)
            s.last_outcome = b.value;
        if (at + 1 >= e->size())
            return;
        s.run_length = int_or((*e)[at + 1], s.run_length);
        if (at + 2 >= e->size())
            return;
        // Restoring the state lets the random sequence go on from where it was saved.
        if (const auto state = tagged_value_try_uint64((*e)[at + 2]); state.converted)
            s.engine.set_state(state.value);
    }
}

std::vector<std::uint8_t> rdrp_t::write(const view_t& v)
{
    return write_root_array([&](tagged_writer_t& w) {
        for (const streak_t& s : v) {
            w.put_bool(s.last_outcome);
            w.put_int(s.run_length);
            w.put_uint64(s.engine.state());
        }
    });
}

}  // namespace store_codec

store_sections_t& store_sections()
{
    static store_sections_t sections = [] {
        store_sections_t s;
        // The reset of this section's codec does nothing, so the engines get their first seeds
        // here, before anyone can reach the sections.
        store_codec::rdrp_t::clear(s.rdrp.view);
        return s;
    }();
    return sections;
}

const std::vector<std::int32_t>& ivalue_section() { return store_sections().ivalue.get(); }
const std::vector<double>& fvalue_section() { return store_sections().fvalue.get(); }
const std::vector<basic_string_t<char>>& svalue_section() { return store_sections().svalue.get(); }
const std::set<std::int32_t>& exist_section() { return store_sections().exist.get(); }
const std::map<std::int32_t, dvalet_record_t>& dvalet_section() { return store_sections().dvalet.get(); }
std::map<std::int32_t, dvalet_record_t>& dvalet_section_for_update() { return store_sections().dvalet.for_update(); }
const std::array<std::int64_t, 10>& shortcut_section() { return store_sections().shortcut.get(); }
const std::map<std::int32_t, build_record_t>& build_section() { return store_sections().build.get(); }
std::array<streak_t, 2>& rdrp_section() { return store_sections().rdrp.get(); }

std::int32_t get_ivalue(std::uint32_t index)
{
    const auto& v = ivalue_section();
    // An index past the end reads as 0, which is why trailing zeros need not be stored.
    return index < v.size() ? v[index] : 0;
}

namespace {

// Stores value at index, keeping the list free of trailing zeros.
template <class T>
void store_trimmed(std::vector<T>& v, std::uint32_t index, T value)
{
    if (index < v.size()) {
        // Clearing the last element also removes the zeros it uncovers: storing 0 at index 2 of 5,
        // 0, 3 leaves just 5.
        if (value == T{} && index + 1 == v.size()) {
            v.pop_back();
            while (!v.empty() && v.back() == T{})
                v.pop_back();
        } else {
            v[index] = value;
        }
    } else if (value != T{}) {
        // Growing to index 5 fills the gap with zeros and makes six elements. The reserve leaves
        // room for nine more, so a run of ascending indexes does not reallocate at each step. A
        // zero past the end changes nothing.
        if (index >= v.capacity())
            v.reserve(std::size_t{index} + 10);
        v.resize(index, T{});
        v.push_back(value);
    }
}

}  // namespace

bool set_fvalue(std::uint32_t index, double value)
{
    if (index > max_variable_index) {
        refuse_index("fvalue", index);
        return false;
    }
    const std::vector<double>& current = fvalue_section();
    // A value past the end compares as 0.0, and an equal one returns before for_update is called.
    // NaN equals nothing, so it is stored on each call.
    if ((index < current.size() ? current[index] : 0.0) == value)
        return true;
    store_trimmed(store_sections().fvalue.for_update(), index, value);
    return true;
}

bool set_ivalue(std::uint32_t index, std::int32_t value)
{
    if (index > max_variable_index) {
        refuse_index("ivalue", index);
        return false;
    }
    if (get_ivalue(index) == value)
        return true;
    store_trimmed(store_sections().ivalue.for_update(), index, value);
    // Only a real change of these three variables gets this far and bumps the revision; storing
    // the same value again leaves caches keyed to the revision valid.
    if (index == 0 || index == 15 || index == 16)
        bump_state_revision();
    return true;
}

const basic_string_t<char>& svalue_slot(std::uint32_t index)
{
    // The result is a reference, so the empty text must outlive the call. A reference into the
    // list holds only until a later change moves or drops that slot.
    static const basic_string_t<char> empty;
    const auto& v = svalue_section();
    return index < v.size() ? v[index] : empty;
}

bool set_svalue(std::uint32_t index, const basic_string_t<char>& text)
{
    if (index > max_variable_index) {
        refuse_index("svalue", index);
        return false;
    }
    auto& v = store_sections().svalue.for_update();
    if (index < v.size()) {
        // The trimming follows store_trimmed, with an empty text in the place of zero: clearing
        // the last slot also drops the empty ones before it.
        if (text.empty() && index + 1 == v.size()) {
            v.pop_back();
            while (!v.empty() && v.back().empty())
                v.pop_back();
        } else {
            v[index] = text;
        }
    } else if (!text.empty()) {
        if (index >= v.capacity())
            v.reserve(std::size_t{index} + 10);
        v.resize(index);
        v.push_back(text);
    }
    return true;
}

const dvalet_record_t& find_companion(std::int32_t id)
{
    static const dvalet_record_t empty;
    // The shared empty record has kind_id 0, while records read from a save carry their nonzero id
    // there, so callers can tell a miss by that field.
    if (id == 0)
        return empty;
    const auto& companions = dvalet_section();
    const auto it = companions.find(id);
    return it != companions.end() ? it->second : empty;
}

std::uint64_t& engine_cache_entry(std::uint64_t key, std::uint64_t initial_state)
{
    // The initial state counts only when the key is new; later calls return the state as it was
    // left. Callers advance the stream through the reference, which further insertions do not
    // invalidate but clearing the cache does.
    return engine_cache.try_emplace(key, initial_state).first->second;
}

std::size_t engine_cache_size() { return engine_cache.size(); }

void clear_engine_cache() { engine_cache.clear(); }

std::vector<std::pair<std::uint64_t, std::uint64_t>> keyed_streams_in_key_order()
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> streams(engine_cache.begin(), engine_cache.end());
    // Keys are unique, so the key alone decides the order, and equal caches give equal lists
    // however they were filled.
    std::sort(streams.begin(), streams.end());
    return streams;
}

// Unlike engine_cache_entry, this replaces the state of a key that already exists.
void set_keyed_stream(std::uint64_t key, std::uint64_t state) { engine_cache[key] = state; }

void clear_all_sections()
{
    store_sections_t& s = store_sections();
    s.ivalue.clear();
    s.fvalue.clear();
    s.svalue.clear();
    // The streams are not a section, so they need a clear of their own; otherwise they would carry
    // on into the next game.
    engine_cache.clear();
    items_container().clear();
    strage_container().clear();
    delivery_container().clear();
    s.notimport.clear();
    clear_item_selection();
    s.build.clear();
    s.shortcut.clear();
    s.bexp.clear();
    s.kill.clear();
    s.dvalet.clear();
    s.avalet.clear();
    s.cvalet.clear();
    s.vyriki.clear();
    s.ryriki.clear();
    s.exist.clear();
    s.pc.clear();
    s.rdrp.clear();
    // These must follow the clear of ivalue, which would wipe them. None of the three indexes
    // bumps the state revision; ResetGameData does that itself.
    set_ivalue(13, 1);
    set_ivalue(5, 2);
    set_ivalue(14, config::tuning_int(mp_limit_config_id, 1));
}

}  // namespace rothmel
