// The NPC skill evaluation's candidate filters: the skills a unit's passives forbid at this
// moment, and the table-driven keeps, drops and finds over the candidate list.
#pragma once
#include <cstdint>
#include <vector>

#include "zentlib/data/table_records.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
}

// One candidate skill: the unit's skill entry (null counts as skill id 0), the evaluation's value
// and a flag.
struct skill_candidate_t {
    const masterinf_entry_t* entry = nullptr;
    std::int32_t value = 0;
    std::uint8_t flag = 0;

    std::int32_t skill_id() const { return entry != nullptr ? entry->id : 0; }
};
using skill_candidates_t = std::vector<skill_candidate_t>;

// Removes the candidates the unit's passives forbid, keeping the others' order: rule 87 for every
// unit; for a boss (hostile bit 0x02) also rules 117 (HP ratio band), 162 (reservations), 165
// (entries) and, for an NPC, 122 (forced or by a chance its controller keeps). Skills a rule puts
// under condition go for a unit that is no NPC, and for an NPC only when its controller's
// restriction memo names them.
void filter_skills_by_passives(unit::unit_t& unit, skill_candidates_t& candidates);

// The skill's table row when a row with exactly its id exists.
const info::skillinf_t* known_skill(const skill_candidate_t& candidate);

void keep_known_skills(skill_candidates_t& candidates);
// Known candidates whose row has bit 0x80 at byte 84 or bit 0x40 at byte 80.
void keep_flagged_skills(skill_candidates_t& candidates);
void drop_candidate_id(skill_candidates_t& candidates, std::int32_t id);
// Drops the candidates any of whose rows is an attack (kind 2).
void drop_attack_kind_skills(skill_candidates_t& candidates);
void reverse_candidates(skill_candidates_t& candidates);
skill_candidates_t::iterator find_candidate_by_id(skill_candidates_t& candidates, std::int32_t id);
// The first known candidate with bit 0x01 at byte 78.
skill_candidates_t::iterator find_skill_bit78(skill_candidates_t& candidates);
// The first known candidate with bit 0x20 at byte 84, bits 0x80 (84) and 0x40 (80) clear, of kind 2.
skill_candidates_t::iterator find_area_attack(skill_candidates_t& candidates);
// As find_area_attack with bit 0x10 at byte 84 and any kind.
skill_candidates_t::iterator find_bit10_skill(skill_candidates_t& candidates);
// As find_area_attack with any kind.
skill_candidates_t::iterator find_bit20_skill(skill_candidates_t& candidates);
// The first known candidate with bit 0x20 at byte 84 and bit 0x80 (84) or 0x40 (80).
skill_candidates_t::iterator find_bit20_flagged_skill(skill_candidates_t& candidates);

}  // namespace rothmel::battle
