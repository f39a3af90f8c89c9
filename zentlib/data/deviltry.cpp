#include "zentlib/data/deviltry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "zentlib/data/tables.h"

namespace rothmel {

namespace {

constexpr std::int16_t open_high_bound = 32767;

std::int32_t skill_file_order(const entry_element_t& element)
{
    const info::skillinf_t* skill = find_skillinf(element.entry->id);
    return skill != nullptr ? skill->file_order : std::numeric_limits<std::int32_t>::max();
}

void set_up_entry(info::deviltryinf_t& record)
{
    if (record.setup_marker == 0)
        return;
    record.setup_marker = 0;
    record.entry = {record.id, 0, open_high_bound, 1.0f};
}

// Levels per count step between neighbouring level values of the map, each moved to the next
// float above. Counts are distinct, so no step is empty.
std::map<std::int32_t, float> level_rates_of(const std::map<std::int32_t, std::uint32_t>& counts)
{
    std::map<std::int32_t, float> rates;
    std::int32_t e0 = 0;
    std::uint32_t f0 = 0;
    for (const auto& [e, f] : counts) {
        const double rate = (double(e) - double(e0)) / (double(f) - double(f0));
        rates[e] = std::nextafter(static_cast<float>(rate), std::numeric_limits<float>::infinity());
        e0 = e;
        f0 = f;
    }
    return rates;
}

}  // namespace

std::unique_ptr<deviltry_skills_t> collect_deviltry_skills(std::int32_t level)
{
    auto collection = std::make_unique<deviltry_skills_t>();
    std::vector<entry_element_t> kept_apart;
    std::map<std::int32_t, std::uint32_t> counts;
    std::uint32_t running = 0;
    info::deviltryinf_t* last = tables::btDeviltry.mutable_end();
    for (info::deviltryinf_t* record = tables::btDeviltry.mutable_begin(); record != last; ++record) {
        if (record->grant_level > level)
            continue;
        const info::skillinf_t* skill = find_skillinf(record->id);
        if (skill == nullptr)
            continue;
        set_up_entry(*record);
        const entry_element_t element{&record->entry, 0, true};
        if (skill->flags & 0x20) {
            kept_apart.push_back(element);
            continue;
        }
        collection->entries.push_back(element);
        collection->max_level = std::max<std::int32_t>(collection->max_level, skill->level);
        running = std::max<std::uint32_t>(record->level_bound, running + 1);
        std::uint32_t& count = counts[skill->level];
        count = std::max(count, running);
    }
    collection->level_rates = level_rates_of(counts);
    std::sort(collection->entries.begin(), collection->entries.end(), skill_order_less);
    collection->entries.insert(collection->entries.end(), kept_apart.begin(), kept_apart.end());
    return collection;
}

void reset_deviltry_skills(std::unique_ptr<deviltry_skills_t>& holder, std::unique_ptr<deviltry_skills_t> collection)
{
    holder = std::move(collection);
}

bool skill_order_less(const entry_element_t& a, const entry_element_t& b)
{
    return skill_file_order(a) < skill_file_order(b);
}

}  // namespace rothmel
