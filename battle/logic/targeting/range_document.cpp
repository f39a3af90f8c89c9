// Reading "btRange": a root object of range ids, each an object of volumes whose values are
// records [flags, list, second list] or aliases {"id", "volume", "option"} of another record.
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/stored_values.h"
#include "battle/logic/targeting/range_table.h"
#include "zentlib/data/data_document.h"
#include "zentlib/data/document.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/store/store_values.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::string_view kSourcePath = "battle/logic/targeting/range_document";
constexpr std::size_t kLoggedKeyLength = 40;

struct range_alias_t {
    std::int32_t id = 0;
    std::int32_t volume = 1;
    std::uint32_t option = 0;
};

std::optional<std::int32_t> read_key(std::string_view key)
{
    std::int32_t value = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, value);
    if (key.empty() || error != std::errc{} || stop != end) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error)
            << "btRange: the key \"" << key.substr(0, kLoggedKeyLength) << "\" is not a 32-bit decimal; skipped";
        return std::nullopt;
    }
    return value;
}

// Pairs of coordinates; an element that is not a number reads as the missing coordinate, a
// last element without a partner is left out.
range_points_t read_points(const document_value_t& node)
{
    range_points_t points;
    const document_value_t::array_t* list = node.as_array();
    if (list == nullptr)
        return points;
    points.reserve(list->size() / 2);
    for (std::size_t i = 0; i + 1 < list->size(); i += 2)
        points.push_back({DataValueToInt(stored_view((*list)[i]), stratum::kMissing),
                          DataValueToInt(stored_view((*list)[i + 1]), stratum::kMissing)});
    return points;
}

rangeinf_t read_record(std::int32_t id, std::int32_t volume, const document_value_t::array_t& list)
{
    rangeinf_t record;
    record.id = id;
    record.volume = volume;
    record.offsets = std::make_shared<rangeinf_t::offsets_t>();
    if (list.empty())
        return record;
    record.flags = DataValueToUInt(stored_view(list[0]), 0);
    if (list.size() < 2)
        return record;
    if (list.size() == 2) {
        record.offsets->base[0] = read_points(list[1]);
        record.offsets->base[1] = record.offsets->base[0];
        return record;
    }
    record.offsets->directional = std::make_unique<std::array<range_points_t, 8>>();
    (*record.offsets->directional)[0] = read_points(list[1]);
    (*record.offsets->directional)[1] = read_points(list[2]);
    return record;
}

range_alias_t read_alias(const document_object_t& object)
{
    const auto member = [&object](std::string_view key) {
        const document_value_t* value = object.find(key);
        return value != nullptr ? stored_view(*value) : StoredValueView{};
    };
    return {DataValueToInt(member("id"), 0), DataValueToInt(member("volume"), 1), DataValueToUInt(member("option"), 0)};
}

using alias_map_t = std::map<range_table_key_t, std::pair<std::pair<std::int32_t, std::int32_t>, range_alias_t>>;

void read_range(range_table_t& table, alias_map_t& aliases, std::int32_t id, const document_object_t& volumes)
{
    for (const auto& [key, value] : volumes) {
        const std::optional<std::int32_t> volume = read_key(key);
        if (!volume)
            continue;
        if (const document_value_t::array_t* list = value.as_array()) {
            table.put(read_record(id, *volume, *list));
        } else if (const document_object_t* object = value.as_object()) {
            const range_table_key_t at{static_cast<std::uint32_t>(*volume), static_cast<std::uint32_t>(id)};
            aliases[at] = {{id, *volume}, read_alias(*object)};
        }
    }
}

// Derived offsets are made once per target and option; an alias of another volume gets a copy
// of its own, since the target's derived direction lists depend on the volume they are for.
class alias_offsets_t {
public:
    std::shared_ptr<rangeinf_t::offsets_t> for_alias(const rangeinf_t& target, std::int32_t volume,
                                                     std::uint32_t option)
    {
        const std::uint32_t low = option & 0xFFu;
        if (low == 0 && volume == target.volume)
            return target.offsets;
        auto& slot = made_[{target.id, target.volume, low, volume}];
        if (!slot)
            slot = target.offsets->without_footprint(low, target.volume);
        return slot;
    }

private:
    std::map<std::tuple<std::int32_t, std::int32_t, std::uint32_t, std::int32_t>,
             std::shared_ptr<rangeinf_t::offsets_t>>
        made_;
};

void put_alias(range_table_t& table, alias_offsets_t& derived, const alias_map_t::value_type& entry,
               const rangeinf_t& target)
{
    const auto& [own, alias] = entry.second;
    rangeinf_t record;
    record.id = own.first;
    record.volume = own.second;
    record.offsets = derived.for_alias(target, own.second, alias.option);
    record.flags = (target.flags & 0xFFFFFF02u) | ((alias.option & kAliasEveryone) != 0 ? kRangeEveryone : 0u);
    table.put(std::move(record));
}

// An alias is settled after the alias it names: each walk follows one chain down to a record and
// settles it from there back up, so a chain of any length costs one step per alias. A chain that
// runs into a cycle or a missing target is dropped whole.
void resolve_aliases(range_table_t& table, alias_map_t& aliases)
{
    alias_offsets_t derived;
    while (!aliases.empty()) {
        std::vector<alias_map_t::iterator> chain{aliases.begin()};
        std::set<range_table_key_t> walked{aliases.begin()->first};
        const rangeinf_t* target = nullptr;
        for (;;) {
            const range_alias_t& alias = chain.back()->second.second;
            target = table.find(alias.volume, alias.id);
            if (target != nullptr)
                break;
            const auto next = aliases.find(
                range_table_key_t{static_cast<std::uint32_t>(alias.volume), static_cast<std::uint32_t>(alias.id)});
            if (next == aliases.end() || !walked.insert(next->first).second)
                break;
            chain.push_back(next);
        }
        for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
            if (target != nullptr) {
                const auto& own = (*at)->second.first;
                put_alias(table, derived, **at, *target);
                target = table.find(own.second, own.first);
            }
            aliases.erase(*at);
        }
    }
}

std::unique_ptr<range_table_t>& table_slot()
{
    static std::unique_ptr<range_table_t> table;
    return table;
}

}  // namespace

range_table_t build_range_table(const document_value_t& root)
{
    range_table_t table;
    const document_object_t* ranges = root.as_object();
    if (ranges == nullptr)
        return table;
    alias_map_t aliases;
    for (const auto& [key, value] : *ranges) {
        const document_object_t* volumes = value.as_object();
        if (volumes == nullptr)
            continue;
        if (const std::optional<std::int32_t> id = read_key(key))
            read_range(table, aliases, *id, *volumes);
    }
    resolve_aliases(table, aliases);
    return table;
}

range_table_t& load_range_table()
{
    std::unique_ptr<range_table_t>& table = table_slot();
    if (table)
        return *table;
    // Published before reading, so that a file that fails is read only once.
    table = std::make_unique<range_table_t>();
    const loaded_data_document_t document = load_data_document({u"btRange", false, false});
    if (!document.root.is_object()) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "btRange: no range table could be read";
        return *table;
    }
    *table = build_range_table(document.root);
    return *table;
}

void unload_range_table() { table_slot().reset(); }

}  // namespace rothmel::battle::logic
