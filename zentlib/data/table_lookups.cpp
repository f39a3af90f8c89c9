/*
 * Finds records in the shared tables, mostly by binary search, which needs each table ordered by
 * the key searched. Results point into the tables and are not copies, so they must not be used
 * after a table's records are freed. Lookups of one id give null when it is missing, range lookups
 * an empty range, while the difficulty lookup falls back to a neighbouring or default record.
 */
#include "zentlib/data/table_lookups.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "zentlib/data/tables.h"

namespace rothmel {

namespace {

constexpr std::int16_t rank_entry_low = 32767;

// The record whose id equals the key (lower bound, then an equality test).
template <class Table>
auto find_by_id(Table& table, decltype(std::declval<typename Table::record_type>().id) id)
    -> const typename Table::record_type*
{
    const auto* first = table.begin();
    const auto* last = table.end();
    // The lower bound lands on the first of several equal ids; in an empty table it is last, which
    // gives null.
    const auto* found = std::lower_bound(first, last, id, [](const auto& record, auto key) { return record.id < key; });
    return found != last && found->id == id ? found : nullptr;
}

info::difficultyinf_t make_default_difficulty()
{
    info::difficultyinf_t record;
    // Clears the whole record first, so that fields other than the factors set below read as zero.
    std::memset(&record, 0, sizeof record);
    for (float& factor : record.factor_12)
        factor = 1.0f;
    record.factor_188 = 1.0f;
    return record;
}

}  // namespace

const info::unitinf_t* find_unitinf(std::int32_t id) { return find_by_id(tables::btUnit, id); }

const info::growinf_t* find_growinf(std::int32_t id) { return find_by_id(tables::btGrow, id); }

const info::skillinf_t* find_skillinf(std::int32_t id) { return find_by_id(tables::btSkill, id); }

const info::skillinf_t* find_skillinf_by_key(const std::int32_t* id) { return find_skillinf(*id); }

const info::masterinf_t* find_masterinf(const std::int32_t* id) { return find_by_id(tables::btMaster, *id); }

const info::conditioninf_t* find_conditioninf(std::int32_t id) { return find_by_id(tables::btCondition, id); }

const imageinf_t* find_imageinf(std::int32_t id) { return find_by_id(tables::btImage, id); }

std::pair<const info::passiveinf_t*, const info::passiveinf_t*> find_passiveinf_range(std::int32_t id)
{
    const auto* first = tables::btPassive.begin();
    const auto* last = tables::btPassive.end();
    const auto* low = std::lower_bound(first, last, id, [](const auto& r, std::int32_t key) { return r.id < key; });
    const auto* high = std::upper_bound(low, last, id, [](std::int32_t key, const auto& r) { return key < r.id; });
    // A missing id gives two equal pointers, not nulls, so absence shows as low == high.
    return {low, high};
}

// For ids that several skill records share; find_skillinf gives just the first of them.
std::pair<const info::skillinf_t*, const info::skillinf_t*> skillinf_equal_range(std::int32_t id)
{
    const auto* first = tables::btSkill.begin();
    const auto* last = tables::btSkill.end();
    const auto* low = std::lower_bound(first, last, id, [](const auto& r, std::int32_t key) { return r.id < key; });
    const auto* high = std::upper_bound(low, last, id, [](std::int32_t key, const auto& r) { return key < r.id; });
    return {low, high};
}

const info::captureinf_t* find_captureinf(std::int32_t id) { return find_by_id(tables::btCapture, id); }

std::int32_t find_raceno(const std::uint32_t* key)
{
    // key[0] is the low half: {5, 1} gives 0x0000000100000005. Without widening before the shift
    // the high half would be lost.
    const std::uint64_t wanted = std::uint64_t{key[1]} << 32 | key[0];
    const auto* first = tables::btRaceNo.begin();
    const auto* last = tables::btRaceNo.end();
    const auto* found =
        std::lower_bound(first, last, wanted, [](const auto& r, std::uint64_t k) { return r.key() < k; });
    return found != last && found->key() == wanted ? found->number : 0;
}

const info::floorinf_t* find_floor_record(std::int32_t id)
{
    // Ids of class 0x25 are compared with stage_id, while the binary search below needs order by
    // id, so they take a linear scan. The first matching floor in table order wins.
    if ((static_cast<std::uint32_t>(id) >> 24) == 0x25) {
        const auto* last = tables::btFloorBrenmora.end();
        const auto* found = std::find_if(tables::btFloorBrenmora.begin(), last,
                                         [id](const auto& floor) { return floor.stage_id == id; });
        return found != last ? found : nullptr;
    }
    return find_by_id(tables::btFloorBrenmora, id);
}

const info::difficultyinf_t& default_difficultyinf()
{
    // Built once, on the first call; later calls return the same object, so its address can be
    // kept.
    static const info::difficultyinf_t record = make_default_difficulty();
    return record;
}

const info::difficultyinf_t* find_difficultyinf(std::int32_t id)
{
    const auto* first = tables::btDifficulty.begin();
    const auto* last = tables::btDifficulty.end();
    if (id == 0) {
        const auto* found = find_by_id(tables::btDifficulty, 0);
        return found != nullptr ? found : &default_difficultyinf();
    }
    // Must come before the searches below, whose fallbacks first and last - 1 need at least one
    // record.
    if (first == last)
        return &default_difficultyinf();
    // A negative id without its own record moves up to the next one: with ids -5, -1, 1 and 4, -3
    // gives -1.
    if (id < 0) {
        const auto* found = std::lower_bound(first, last, id, [](const auto& r, std::int32_t k) { return r.id < k; });
        return found != last ? found : first;
    }
    // A positive id moves down instead: in the same table 3 gives 1 and 9 gives 4. If every id is
    // greater, the last record is taken.
    const auto* above = std::upper_bound(first, last, id, [](std::int32_t k, const auto& r) { return k < r.id; });
    return above != first ? above - 1 : last - 1;
}

std::vector<entry_element_t> masterinf_entries_in_range(std::int32_t master_id, std::int32_t a, std::int32_t b)
{
    std::vector<entry_element_t> list;
    if (master_id == 0)
        return list;
    const info::masterinf_t* master = find_masterinf(&master_id);
    if (master == nullptr)
        return list;
    list.reserve(std::size(master->entries));
    for (const masterinf_entry_t& entry : master->entries) {
        if (entry.id == 0)
            continue;
        // A low of 32767 marks an entry whose high is compared with b: {32767, 5} is listed when b
        // is 5 or more. Other entries get rank 32767, so below that b they depend on a: {10, 20}
        // accepts 10 to 19.
        const std::int32_t rank = entry.low == rank_entry_low ? entry.high : rank_entry_low;
        if ((entry.low <= a && a < entry.high) || rank <= b)
            list.push_back({&entry, 0, true});
    }
    return list;
}

}  // namespace rothmel
