/*
 * Resolves a range id and a user's volume to a record in the table, and copies offset lists with
 * or without the user's own cells. rangeinf_find passes the shared table and the companion count
 * to rangeinf_find_in, which looks the id up, follows party-size redirects and then tries extended
 * ids. Each of these steps goes through find_at_most, which depends on the volume and id sets that
 * put fills beside the records. The pointers handed out point into the table's map, so they hold
 * only while the record stays there.
 */
#include "battle/logic/targeting/range_table.h"

#include <algorithm>
#include <limits>

#include "zentlib/data/table_records.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

range_table_key_t table_key(std::int32_t volume, std::int32_t id)
{
    return {static_cast<std::uint32_t>(volume), static_cast<std::uint32_t>(id)};
}

std::uint32_t unsigned_id(std::int32_t id) { return static_cast<std::uint32_t>(id); }

// Ids wrap as the unsigned numbers they are compared as.
std::int32_t id_plus(std::int32_t id, std::int64_t step)
{
    return static_cast<std::int32_t>(unsigned_id(id) + static_cast<std::uint32_t>(step));
}

// A party-size range stands for another id by the number of active companions (none counts as
// two); each id found may redirect again. The walk is bounded by the table, so ids that wrap
// round cannot keep it going.
rangeinf_t* follow_party_size(range_table_t& table, rangeinf_t* record, std::int32_t volume, std::size_t companions)
{
    // The step is n - 1: three companions move id 100 to 102, and on to 104 if 102 is flagged too.
    // One companion means a step of zero, so the record stands as it is.
    const std::int64_t n = companions == 0 ? 2 : static_cast<std::int64_t>(std::min<std::size_t>(companions, 1u << 30));
    if (n == 1)
        return record;
    std::int32_t id = record->id;
    for (std::size_t steps = 0; steps <= table.records.size() && (record->flags & kRangePartySize) != 0; ++steps) {
        id = id_plus(id, n - 1);
        rangeinf_t* next = table.find_at_most(volume, id);
        // A missing id ends the walk with the last record found, so a redirect never turns a found
        // range into null.
        if (next == nullptr)
            break;
        record = next;
    }
    return record;
}

// The sum of the extension passives' first parameters times their counts.
std::int64_t extension_sum(const passive_counts_t& extensions)
{
    // Summed in 64 bits, so a 32-bit parameter times its count cannot overflow here.
    std::int64_t sum = 0;
    for (const auto& [row, count] : extensions)
        if (row != nullptr)
            sum += std::int64_t{row->params[0]} * count;
    return sum;
}

// The first of id + s, id + s - 1, ..., id + 1 that the table finds; only ids the table holds
// are tried, so a large sum costs no more than the table's size.
rangeinf_t* find_extension(range_table_t& table, std::int32_t id, std::int64_t sum, std::int32_t volume,
                           std::size_t companions)
{
    // With id 100 and sum 3 the ids held among 103, 102 and 101 are tried in that order. The cap
    // keeps the cast below from wrapping to a negative id.
    const std::int64_t highest = std::min<std::int64_t>(std::int64_t{id} + sum, std::numeric_limits<std::int32_t>::max());
    const std::set<std::int32_t>& ids = table.ids();
    for (auto at = ids.upper_bound(static_cast<std::int32_t>(highest)); at != ids.begin();) {
        --at;
        if (*at <= id)
            break;
        if (rangeinf_t* found = table.find_at_most(volume, *at))
            return follow_party_size(table, found, volume, companions);
    }
    return nullptr;
}

}  // namespace

rangeinf_t::offsets_t::offsets_t(const offsets_t& other) : base(other.base)
{
    if (other.directional)
        directional = std::make_unique<std::array<range_points_t, 8>>(*other.directional);
}

// Offsets count from the low corner, so volume 2 removes (0,0) to (1,1).
void rangeinf_t::offsets_t::remove_footprint(range_points_t& points, std::int32_t volume)
{
    const auto inside = [volume](stratum::horizontal_t p) {
        if (volume == 1)
            return p.x == 0 && p.z == 0;
        return p.x >= 0 && p.x < volume && p.z >= 0 && p.z < volume;
    };
    std::erase_if(points, inside);
}

std::shared_ptr<rangeinf_t::offsets_t> rangeinf_t::offsets_t::without_footprint(std::uint32_t option,
                                                                                 std::int32_t volume) const
{
    // Copied even when nothing is to be removed, so the caller can change the result without
    // touching the lists other users share.
    auto copy = std::make_shared<offsets_t>(*this);
    if ((option & kAliasWithoutFootprint) == 0)
        return copy;
    if (copy->directional)
        for (range_points_t& list : *copy->directional)
            remove_footprint(list, volume);
    for (range_points_t& list : copy->base)
        remove_footprint(list, volume);
    return copy;
}

rangeinf_t* range_table_t::find(std::int32_t volume, std::int32_t id)
{
    const auto found = records.find(table_key(volume, id));
    return found != records.end() ? &found->second : nullptr;
}

rangeinf_t* range_table_t::find_at_most(std::int32_t volume, std::int32_t id)
{
    if (volume < 1 || !has_id(id))
        return nullptr;
    // Visits only volumes the table holds: with 1 and 2 present, asking for 3 tries 2, then 1.
    for (auto at = volumes_.upper_bound(volume); at != volumes_.begin();) {
        --at;
        if (*at < 1)
            break;
        if (rangeinf_t* found = find(*at, id))
            return found;
    }
    return nullptr;
}

rangeinf_t& range_table_t::put(rangeinf_t record)
{
    // Both sets must be filled with the record, since find_at_most rejects an id missing from ids_
    // before it looks at the map.
    volumes_.insert(record.volume);
    ids_.insert(record.id);
    rangeinf_t& slot = records[table_key(record.volume, record.id)];
    slot = std::move(record);
    return slot;
}

rangeinf_t* rangeinf_find_in(range_table_t& table, const range_key_t& key, std::int32_t volume,
                             std::size_t companions)
{
    rangeinf_t* record = table.find_at_most(volume, key.id);
    if (record == nullptr)
        return nullptr;
    if ((record->flags & kRangePartySize) != 0)
        record = follow_party_size(table, record, volume, companions);
    if ((record->flags & kRangeExtendable) == 0 || key.extensions.empty())
        return record;
    const std::int64_t sum = extension_sum(key.extensions);
    if (sum < 1)
        return record;
    // The search counts from the key's id, not from the id a party-size redirect led to; the flag
    // tested above is the redirected record's.
    rangeinf_t* extended = find_extension(table, key.id, sum, volume, companions);
    return extended != nullptr ? extended : record;
}

rangeinf_t* rangeinf_find(const range_key_t& key, std::int32_t volume)
{
    return rangeinf_find_in(load_range_table(), key, volume, store_sections().avalet.get().size());
}

}  // namespace rothmel::battle::logic
