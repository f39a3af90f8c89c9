// The game data store: everything a save carries, as named sections (Part of the store's
// section model in store_section.h). Accessors are free functions; everything runs on the
// main thread.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <set>
#include <source_location>
#include <string_view>
#include <vector>

#include "base/basic_string.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/store/store_section.h"
#include "zentlib/data/xorshift.h"

namespace rothmel {

// One report line "source: error: reason" on the program's log, counted by source and calling
// line under the thread's log_line_cap_t like any report line.
void log_store_error(std::u16string_view source, std::string_view reason,
                     std::source_location where = std::source_location::current());

// Indexes of game variables beyond this are refused: a script index near 2^32 would otherwise
// ask for gigabytes.
inline constexpr std::uint32_t max_variable_index = 1'000'000;

struct dvalet_record_t {
    std::int32_t kind_id = 0;
    std::array<std::int32_t, 4> youkon{};
    bool leaves_on_reset = false;
    level_record_t levels;
};

struct build_record_t {
    std::int32_t best_exp = 0;
    std::int32_t youriki = 0;
    std::int32_t youriki_rank = 0;
    std::array<std::int32_t, 4> youkon{};
};

struct streak_t {
    Xorshift::xorshift_t<64> engine;
    bool last_outcome = false;
    std::int32_t run_length = 0;
};

namespace store_codec {

struct ivalue_t {
    using view_t = std::vector<std::int32_t>;
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
struct fvalue_t {
    using view_t = std::vector<double>;
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
struct svalue_t {
    using view_t = std::vector<basic_string_t<char>>;  // UTF-8 text
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
struct pc_t {
    using view_t = level_record_t;
    static void reset(view_t& v) { v = {}; }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
// "exist", "avalet", "kill", "notimport": ids in ascending order, zero ids dropped.
struct id_set_t {
    using view_t = std::set<std::int32_t>;
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
// "cvalet", "vyriki", "ryriki", "bexp": alternating key and value.
struct id_map_t {
    using view_t = std::map<std::int32_t, std::int32_t>;
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
struct dvalet_t {
    using view_t = std::map<std::int32_t, dvalet_record_t>;
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
struct build_t {
    using view_t = std::map<std::int32_t, build_record_t>;
    static void reset(view_t& v) { v.clear(); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
struct shortcut_t {
    using view_t = std::array<std::int64_t, 10>;
    static void reset(view_t& v) { v.fill(0); }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
// A build keeps the records' current values where the bytes hold none; a reset seeds afresh.
struct rdrp_t {
    using view_t = std::array<streak_t, 2>;
    static void reset(view_t&) {}
    static void clear(view_t& v);
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};

}  // namespace store_codec

// The sections themselves, for the document reader and writer and for tests.
struct store_sections_t {
    section_t<store_codec::ivalue_t> ivalue;
    section_t<store_codec::fvalue_t> fvalue;
    section_t<store_codec::svalue_t> svalue;
    section_t<store_codec::pc_t> pc;
    section_t<store_codec::id_set_t> exist;
    section_t<store_codec::dvalet_t> dvalet;
    section_t<store_codec::id_set_t> avalet;
    section_t<store_codec::id_map_t> cvalet;
    section_t<store_codec::id_map_t> vyriki;
    section_t<store_codec::id_map_t> ryriki;
    section_t<store_codec::rdrp_t> rdrp;
    section_t<store_codec::id_set_t> notimport;
    section_t<store_codec::build_t> build;
    section_t<store_codec::shortcut_t> shortcut;
    section_t<store_codec::id_set_t> kill;
    section_t<store_codec::id_map_t> bexp;
};
store_sections_t& store_sections();

const std::vector<std::int32_t>& ivalue_section();
const std::vector<double>& fvalue_section();
const std::vector<basic_string_t<char>>& svalue_section();
const std::set<std::int32_t>& exist_section();
const std::map<std::int32_t, dvalet_record_t>& dvalet_section();
std::map<std::int32_t, dvalet_record_t>& dvalet_section_for_update();
const std::array<std::int64_t, 10>& shortcut_section();
const std::map<std::int32_t, build_record_t>& build_section();
std::array<streak_t, 2>& rdrp_section();

std::int32_t get_ivalue(std::uint32_t index);
// False (logged) for an index above max_variable_index.
bool set_ivalue(std::uint32_t index, std::int32_t value);
// The same for the real variables, without the revision step.
bool set_fvalue(std::uint32_t index, double value);
// The text of svalue[index], or a shared empty string past the end.
const basic_string_t<char>& svalue_slot(std::uint32_t index);
// Stores a UTF-8 text; false (logged) for an index above max_variable_index.
bool set_svalue(std::uint32_t index, const basic_string_t<char>& text);

// The companion record, or a shared empty record.
const dvalet_record_t& find_companion(std::int32_t id);

// The state revision: other code compares it with a remembered value to know its caches are
// stale. Never 0 after a bump.
std::int32_t state_revision();
void bump_state_revision();

// The engine cache the battle fills per 64-bit key; emptied by the reset.
std::uint64_t& engine_cache_entry(std::uint64_t key, std::uint64_t initial_state);
std::size_t engine_cache_size();
void clear_engine_cache();

// Empties every section (the store's reset), ending with the reset values of the variables
// 13, 5 and 14.
void clear_all_sections();

}  // namespace rothmel
