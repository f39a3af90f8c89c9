/*
 * Keeps a skill table in a cache its caller owns and finds what a change of companions adds to it.
 * The roster version is the quick test for a change; the count of lasting companions then decides
 * whether the table is collected again. added_summons relies on both, reading the ids before and
 * after it moves the version on.
 */
#include "battle/summons_table.h"

#include <algorithm>
#include <limits>

#include "battle/battle_system.h"
#include "battle/text/battle_message.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kSummonAddedText = 235;

std::int32_t kept_companions()
{
    const auto count = std::ranges::count_if(dvalet_section(), [](const auto& entry) { return !entry.second.leaves_on_reset; });
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

const deviltry_skills_t& summons_table(summons_cache_t& cache)
{
    if (cache.table && cache.roster == valet_roster_version())
        return *cache.table;
    const std::int32_t count = kept_companions();
    // A moved version with an equal count keeps the table, as when one lasting companion replaces
    // another. A rebuild frees the old table, so references from earlier calls end here.
    if (!cache.table || cache.count != count) {
        cache.table = collect_deviltry_skills(count);
        cache.count = count;
    }
    cache.roster = valet_roster_version();
    return *cache.table;
}

std::vector<std::int32_t> summon_skill_ids(const deviltry_skills_t& table)
{
    std::vector<std::int32_t> ids;
    for (const entry_element_t& element : table.entries)
        if (element.entry != nullptr)
            ids.push_back(element.entry->id);
    return ids;
}

std::vector<std::int32_t> added_summons(summons_cache_t& cache)
{
    // Copied, since the second call may replace the table. The cache must still date from before
    // the companions changed, with the version unmoved since; otherwise the new skills already
    // count as known.
    const std::vector<std::int32_t> before = summon_skill_ids(summons_table(cache));
    std::int32_t& roster = valet_roster_version();
    // Wraps by hand because signed overflow is undefined; the cache test needs only a different
    // number.
    roster = roster == std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::min() : roster + 1;
    std::vector<std::int32_t> added;
    for (const std::int32_t id : summon_skill_ids(summons_table(cache)))
        if (std::ranges::find(before, id) == before.end())
            added.push_back(id);
    return added;
}

std::u16string summon_added_line(std::int32_t skill)
{
    bttext_message_t message = bttext_plain_text(kSummonAddedText, 0);
    bttext_put_skill(message, skill);
    return message.text;
}

}  // namespace rothmel::battle
