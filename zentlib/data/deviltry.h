// The deviltry collection: the skills the deviltry table grants up to a level, in the order
// the battle uses them, with a rate per skill level value.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "zentlib/data/table_lookups.h"

namespace rothmel {

struct deviltry_skills_t {
    std::vector<entry_element_t> entries;  // point into the loaded deviltry records
    std::int32_t max_level = 0;
    std::map<std::int32_t, float> level_rates;
};

std::unique_ptr<deviltry_skills_t> collect_deviltry_skills(std::int32_t level);
void reset_deviltry_skills(std::unique_ptr<deviltry_skills_t>& holder, std::unique_ptr<deviltry_skills_t> collection);
// By the file order of the entries' skills; a missing skill sorts last.
bool skill_order_less(const entry_element_t& a, const entry_element_t& b);

}  // namespace rothmel
