// The summon skills the deviltry table grants for the companions the party keeps for good (those
// that do not leave on a reset), built again only once the companions changed, and the summons a
// change made available, each with its log line.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zentlib/data/deviltry.h"

namespace rothmel::battle {

struct summons_cache_t {
    // The companion roster version the table was built for; none before the first build.
    std::optional<std::int32_t> roster;
    std::int32_t count = -1;
    std::unique_ptr<deviltry_skills_t> table;
};

const deviltry_skills_t& summons_table(summons_cache_t& cache);
// The skill ids of the table that name a skill, in table order.
std::vector<std::int32_t> summon_skill_ids(const deviltry_skills_t& table);
// Moves the roster on, so that the table is built again, and answers the skills it grants that
// it did not before.
std::vector<std::int32_t> added_summons(summons_cache_t& cache);
// Message 235 naming the skill.
std::u16string summon_added_line(std::int32_t skill);

}  // namespace rothmel::battle
