// The "status" section (the player's points, passive entries and one record per surviving unit)
// and the "result" section (the outcome of the latest battle).
#pragma once
#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "zentlib/store/store_section.h"
#include "zentlib/data/table_records.h"

namespace rothmel {

struct passive_entry_t {
    std::int32_t id = 0;  // a passive or a condition id
    std::int32_t rank = 0;
    const info::passiveinf_t* passive = nullptr;  // the row of id and rank, if any
    const info::conditioninf_t* condition = nullptr;
    double remaining = 0.0;
};
// Keyed by the matched row's passive kind (0 without a row); equal keys keep insertion order.
using passive_list_t = std::multimap<std::int32_t, passive_entry_t>;
// Looks up the rows of the entry and files it under its kind.
void add_passive_entry(passive_list_t& list, std::int32_t id, std::int32_t rank, double remaining);

struct unit_status_view_t {
    double hp = DBL_MAX;
    passive_list_t passives;
    std::int32_t restore_value = 0;
};

namespace store_codec {
struct unit_status_t {
    using view_t = unit_status_view_t;
    static void reset(view_t& v) { v = {}; }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
}  // namespace store_codec

using unit_status_t = section_t<store_codec::unit_status_t>;

struct status_t {
    double hp = DBL_MAX;
    std::int32_t mp = INT32_MAX;
    std::int32_t tp = INT32_MAX;
    float dp = 0.0f;
    passive_list_t passives;
    std::map<std::int32_t, unit_status_t> units;
    // Not saved; set back whenever the state revision moves. The player's sight radius (0 not
    // known), the OR of its kind-16 passive values (-1 not known) and its attack override
    // skill (0 not known).
    std::int32_t sight_radius = 0;
    std::int32_t passive_16_cache = -1;
    std::int32_t attack_override_cache = 0;

    // TP clamped to [0, max(0, tuning value 3)].
    std::int32_t clamped_tp() const;
};

struct result_t {
    std::int32_t result = -1;
    std::int32_t value = 0;
    std::uint32_t flags = 0;
    bool boss_alive = false;
};

namespace store_codec {
struct status_t {
    using view_t = rothmel::status_t;
    static void reset(view_t& v) { v = {}; }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(view_t& v);
};
struct result_t {
    using view_t = rothmel::result_t;
    static void reset(view_t& v) { v = {}; }
    static void read(view_t& v, const document_value_t& root);
    static std::vector<std::uint8_t> write(const view_t& v);
};
}  // namespace store_codec

using status_section_t = section_t<store_codec::status_t>;
using result_section_t = section_t<store_codec::result_t>;

// The "status" object, made on first use; replaced on load, destroyed by the reset.
status_section_t& status_instance();
bool status_exists();
void install_status(std::unique_ptr<status_section_t> object);

result_section_t& result_section();
void reset_latest_result();

// False for id 0; creates the unit record when needed.
bool store_unit_hp(std::int32_t unit, double hp);
// 0.0 for id 0, the largest double for a unit without a record.
double stored_unit_hp(std::int32_t unit);

}  // namespace rothmel
