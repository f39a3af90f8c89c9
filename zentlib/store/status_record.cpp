/*
 * Turns the player's status, each companion's status and the latest result into tagged arrays and
 * back, and keeps the live status object with its revision counter. Fields are found by position
 * alone, so each read and write pair must keep the same order. Reading is lenient: an element that
 * is missing or of the wrong type costs that field or row and not the whole record. Companions'
 * records are nested in the player's document as binary values. bump_state_revision drops the
 * cached values that depend on this state.
 */
#include "zentlib/store/status_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/passive_map.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::uint32_t tp_limit_config_id = 3;

// Null until status_instance makes one or install_status hands one in; status_exists tells which
// without creating it.
std::unique_ptr<status_section_t> status_object;
std::int32_t revision_counter = 0;

const document_value_t::array_t* array_at(const document_value_t::array_t& e, std::size_t i)
{
    // Null stands both for an index past the end and for an element that is no array, so callers
    // need one test.
    return i < e.size() ? e[i].as_array() : nullptr;
}

void read_passive_columns(passive_list_t& list, const document_value_t::array_t& e, std::size_t first)
{
    const auto* ids = array_at(e, first);
    if (ids == nullptr)
        return;
    const auto* ranks = array_at(e, first + 1);
    const auto* durations = array_at(e, first + 2);
    // The id column decides how many rows there are, and shorter columns are filled with 0. Ids
    // [5, 0, 7] with ranks [2, 9] and no durations give 5 at rank 2 and 7 at rank 0, both with 0.0
    // remaining; the row with id 0 is skipped along with its rank.
    for (std::size_t i = 0; i < ids->size(); ++i) {
        const auto [id, ok] = tagged_value_try_int((*ids)[i]);
        if (!ok || id == 0)
            continue;
        const std::int32_t rank =
            ranks != nullptr && i < ranks->size() ? tagged_value_try_int((*ranks)[i]).first : 0;
        const auto remaining = durations != nullptr && i < durations->size() ? tagged_value_try_real((*durations)[i])
                                                                             : tagged_result_t<double>{};
        add_passive_entry(list, id, rank, remaining.converted ? remaining.value : 0.0);
    }
}

void write_passive_columns(tagged_writer_t& w, const passive_list_t& list)
{
    {
        // The braces end each column's writer before the next column begins. The order of ids,
        // ranks and durations is the one read_passive_columns expects.
        tagged_writer_t ids = w.begin_array();
        for (const auto& [kind, p] : list)
            ids.put_int(p.id);
    }
    {
        tagged_writer_t ranks = w.begin_array();
        for (const auto& [kind, p] : list)
            ranks.put_int(p.rank);
    }
    tagged_writer_t durations = w.begin_array();
    for (const auto& [kind, p] : list)
        durations.put_real(p.remaining);
}

void read_real(double& field, const document_value_t::array_t& e, std::size_t i)
{
    if (i < e.size())
        if (const auto r = tagged_value_try_real(e[i]); r.converted)
            field = r.value;
}

// A saved HP that is no number, infinite or not above 0 reads as full, the reset value. One
// above the unit's maximum is kept: the battle holds every stored HP to the maximum it reads.
void read_hp(double& field, const document_value_t::array_t& e, std::size_t i, std::string_view whose)
{
    if (i >= e.size())
        return;
    const tagged_result_t<double> read = tagged_value_try_real(e[i]);
    if (!read.converted)
        return;
    // The field keeps the value it came with, so the caller must pass a view already reset. The
    // finite test is there for infinity, which would pass the comparison with 0.
    if (std::isfinite(read.value) && read.value > 0.0)
        field = read.value;
    else
        log_store_error(u"game data", "saved HP of " + std::string(whose) + " is no number above 0; read as full");
}

void read_int(std::int32_t& field, const document_value_t::array_t& e, std::size_t i)
{
    if (i < e.size())
        if (const auto [v, ok] = tagged_value_try_int(e[i]); ok)
            field = v;
}

std::int32_t i_or_zero(const document_value_t::array_t& e, std::size_t i)
{
    return i < e.size() ? tagged_value_try_int(e[i]).first : 0;
}

std::vector<std::uint8_t> finish(tagged_writer_t& writer)
{
    std::vector<std::uint8_t> out;
    writer.finish(out);
    return out;
}

// Rank and kind of a passive row (offsets 4 and 12 of the record).
std::int32_t passive_field(const info::passiveinf_t& row, std::size_t offset)
{
    // Copying the bytes avoids reading the record through a pointer of another type. The offset
    // must leave four bytes inside the record.
    std::int32_t value;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&row) + offset, sizeof value);
    return value;
}

}  // namespace

void add_passive_entry(passive_list_t& list, std::int32_t id, std::int32_t rank, double remaining)
{
    passive_entry_t entry{id, rank, nullptr, find_conditioninf(id), remaining};
    // The first row of this id with the wanted rank supplies the kind used as key. Without one the
    // passive pointer stays null and the key is 0. Only id, rank and remaining time are saved, so
    // this lookup is made again on every read.
    const auto [first, last] = find_passiveinf_range(id);
    for (const info::passiveinf_t* row = first; row != last; ++row)
        if (passive_field(*row, 4) == rank) {
            entry.passive = row;
            break;
        }
    list.emplace(entry.passive != nullptr ? passive_field(*entry.passive, 12) : 0, entry);
}

namespace store_codec {

void unit_status_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root.as_array();
    if (e == nullptr)
        return;
    // Element 0 is the HP, 1 to 3 are the passive columns and 4 is the restore value; write puts
    // them in this order.
    read_hp(v.hp, *e, 0, "a companion");
    read_passive_columns(v.passives, *e, 1);
    read_int(v.restore_value, *e, 4);
}

std::vector<std::uint8_t> unit_status_t::write(const view_t& v)
{
    tagged_writer_t w = tagged_writer_t::begin_root_array();
    w.put_real(v.hp);
    write_passive_columns(w, v.passives);
    w.put_int(v.restore_value);
    return finish(w);
}

void status_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root.as_array();
    if (e == nullptr || e->empty())
        return;
    if (const auto* head = (*e)[0].as_array()) {
        read_hp(v.hp, *head, 0, "the player");
        read_int(v.mp, *head, 1);
        read_int(v.tp, *head, 2);
        // read_real fills a double while the view holds a float. Starting from the present value
        // keeps it when the element is missing or no number.
        double dp = v.dp;
        read_real(dp, *head, 3);
        v.dp = static_cast<float>(dp);
        read_passive_columns(v.passives, *head, 4);
    }
    // Element 0 is the player's own part even when it could not be read, so units start at 1. Each
    // is a pair of id and bytes.
    for (std::size_t i = 1; i < e->size(); ++i) {
        const auto* unit = (*e)[i].as_array();
        if (unit == nullptr || unit->empty())
            continue;
        const auto [id, ok] = tagged_value_try_int((*unit)[0]);
        if (!ok || id == 0)
            continue;
        // The record is created even when the bytes are missing, in which case it is given an
        // empty range. A repeated id reaches the same record again.
        rothmel::unit_status_t& record = v.units[id];
        const auto span = unit->size() > 1 ? tagged_value_binary_span((*unit)[1])
                                           : std::pair<const std::uint8_t*, const std::uint8_t*>{};
        record.assign_bytes(span.first, span.second);
    }
}

std::vector<std::uint8_t> status_t::write(view_t& v)
{
    tagged_writer_t w = tagged_writer_t::begin_root_array();
    {
        tagged_writer_t head = w.begin_array();
        head.put_real(v.hp);
        head.put_int(v.mp);
        head.put_int(v.tp);
        head.put_real(v.dp);
        write_passive_columns(head, v.passives);
    }
    for (auto& [id, record] : v.units) {
        tagged_writer_t unit = w.begin_array();
        unit.put_int(id);
        // The unit's document goes in as one binary value, so the reader can hand it to the record
        // without decoding it here.
        const auto& bytes = record.serialized();
        unit.put_binary(bytes.data(), bytes.data() + bytes.size());
    }
    return finish(w);
}

void result_t::read(view_t& v, const document_value_t& root)
{
    const auto* e = root.as_array();
    if (e == nullptr)
        return;
    // Unlike the status readers, this sets every field once the root is an array: missing flags
    // become 0 and a missing boss value false, so nothing of an earlier result remains.
    v.result = i_or_zero(*e, 0);
    v.value = i_or_zero(*e, 1);
    const auto flags = e->size() > 2 ? tagged_value_try_uint((*e)[2]) : tagged_result_t<std::uint32_t>{};
    v.flags = flags.converted ? flags.value : 0;
    const auto boss = e->size() > 3 ? tagged_value_try_bool((*e)[3]) : tagged_result_t<bool>{};
    v.boss_alive = boss.converted && boss.value;
}

std::vector<std::uint8_t> result_t::write(const view_t& v)
{
    tagged_writer_t w = tagged_writer_t::begin_root_array();
    w.put_int(v.result);
    w.put_int(v.value);
    w.put_uint(v.flags);
    w.put_bool(v.boss_alive);
    return finish(w);
}

}  // namespace store_codec

std::int32_t status_t::clamped_tp() const
{
    // A negative limit is raised to 0 because std::clamp needs its upper bound not below the
    // lower. With a limit of 200 a tp of 250 gives 200, and the stored tp is not changed.
    const std::int32_t most = std::max(0, config::tuning_int(tp_limit_config_id, 1));
    return std::clamp(tp, 0, most);
}

status_section_t& status_instance()
{
    if (!status_object)
        status_object = std::make_unique<status_section_t>();
    return *status_object;
}

bool status_exists() { return status_object != nullptr; }

// The previous object is destroyed here, so references obtained from status_instance must not be
// kept across this call. After a null, the next status_instance makes a fresh object.
void install_status(std::unique_ptr<status_section_t> object) { status_object = std::move(object); }

result_section_t& result_section()
{
    static result_section_t section;
    return section;
}

void reset_latest_result()
{
    // The result is cleared before the bump, so whoever reacts to the new revision finds it
    // already empty.
    result_section().clear();
    bump_state_revision();
}

std::int32_t state_revision() { return revision_counter; }

void bump_state_revision()
{
    if (++revision_counter == 0)
        revision_counter = 1;
    drop_passive_map_caches();
    // Tests the pointer directly, since status_instance would create an object just to reset it. A
    // view not yet built is left alone.
    if (status_object && status_object->built) {
        status_t& view = status_object->view;
        view.sight_radius = 0;
        view.passive_16_cache = -1;
        view.attack_override_cache = 0;
    }
}

bool store_unit_hp(std::int32_t unit, double hp)
{
    if (unit == 0)
        return false;
    // Creates the unit's record when there is none. The HP is stored unchecked and the revision is
    // not bumped here. A stored 0 is saved as 0 but reads as full after loading, because read_hp
    // takes only values above 0.
    unit_status_t& record = status_instance().for_update().units[unit];
    record.for_update().hp = hp;
    return true;
}

double stored_unit_hp(std::int32_t unit)
{
    if (unit == 0)
        return 0.0;
    auto& units = status_instance().get().units;
    const auto it = units.find(unit);
    // find is used so that asking does not create a record. A unit without one gives DBL_MAX,
    // which the caller must hold to the unit's maximum, while unit 0 gives 0.
    return it == units.end() ? DBL_MAX : it->second.get().hp;
}

}  // namespace rothmel
