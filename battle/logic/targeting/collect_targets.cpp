#include "battle/logic/targeting/collect_targets.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "battle/battle_system.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/target_stages.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kRangeSwapPassive = 106;
constexpr std::int32_t kPatternSwapPassive = 104;
constexpr std::int32_t kForcedTargetGuardPassive = 26;

// The key asked for, the user's basic attack, or the skill's own range (which a kind-106
// passive naming the skill may swap).
range_key_t choose_range_key(const info::skillinf_t& skill, const range_key_t& asked, unit::unit_t& user)
{
    if (asked.id != 0)
        return asked;
    if (skill.effective == kRangeBasicAttack)
        return attack_range_key(user);
    range_key_t key{skill.effective, {}, 0};
    user.for_each_passive(kRangeSwapPassive, [&](const info::passiveinf_t& row) {
        if (fields::passive_param(row, 0) != skill.id)
            return false;
        key.id = fields::passive_param(row, 1);
        key.flag = fields::passive_param(row, 2) != 0 ? 1 : 0;
        return true;
    });
    key.extensions = user.passives_if_flag(&skill);
    return key;
}

void choose_pattern(target_walk_t& walk)
{
    walk.pattern = static_cast<std::int32_t>(walk.roll.key);
    walk.pattern_mode = 0;
    walk.user.for_each_passive(kPatternSwapPassive, [&](const info::passiveinf_t& row) {
        if (fields::passive_param(row, 0) != walk.skill.id)
            return false;
        walk.pattern = fields::passive_param(row, 1);
        walk.pattern_mode = fields::passive_param(row, 2) == 0 ? 1 : 0;
        return true;
    });
}

// The smallest rectangle holding every cell, its far edges exclusive (held at the coordinates'
// end, which no area's exclusive edge passes); none without cells. A unit wholly outside it
// touches none of them.
std::optional<stratum::both_edge_t> cells_box(const std::vector<stratum::horizontal_t>& cells)
{
    if (cells.empty())
        return std::nullopt;
    std::int32_t lo_x = cells.front().x, hi_x = lo_x, lo_z = cells.front().z, hi_z = lo_z;
    for (const stratum::horizontal_t c : cells) {
        lo_x = std::min(lo_x, c.x);
        hi_x = std::max(hi_x, c.x);
        lo_z = std::min(lo_z, c.z);
        hi_z = std::max(hi_z, c.z);
    }
    const auto far_edge = [](std::int32_t hi) { return hi == INT32_MAX ? hi : hi + 1; };
    return stratum::both_edge_t{{lo_x, lo_z}, {far_edge(hi_x), far_edge(hi_z)}};
}

}  // namespace

skill_targets_t collect_targets(const info::skillinf_t& skill, const range_key_t& key, bool line_test,
                                unit::unit_t& user, std::int32_t direction, bool force_target, bool indiscriminate,
                                bool preview, skill_roll_t roll)
{
    if (user.owner == nullptr)
        return {};
    const bool guard26 = force_target && indiscriminate && user.has_passive(kForcedTargetGuardPassive);
    target_walk_t walk{skill, user, line_test, direction, force_target, indiscriminate, preview, roll,
                       choose_range_key(skill, key, user), user.area(), false, 0, 0, guard26, nullptr, {}};
    if (!special_range_cells(walk))
        table_range_cells(walk);
    choose_pattern(walk);
    pattern_entries(walk);
    return std::move(walk.record);
}

skill_targets_t collect_targets_with_roll(const info::skillinf_t& skill, const skill_roll_t& roll, unit::unit_t& user,
                                          std::int32_t direction, bool force_target, bool indiscriminate)
{
    return collect_targets(skill, {}, skill_line_test(skill), user, direction, force_target, indiscriminate, false, roll);
}

skill_targets_t preview_targets(const info::skillinf_t& skill, unit::unit_t& user, std::int32_t direction)
{
    const std::int32_t pattern = skill.value;
    skill_roll_t roll;
    if (pattern == kPatternRandomCell || pattern == kPatternRandomUnitCell || pattern == kRangeObjects)
        roll = skill_roll_seed_init(kRangeOpenFloor);
    else
        roll = skill_roll_seed_init(static_cast<std::uint32_t>(pattern));
    return collect_targets(skill, {}, skill_line_test(skill), user, direction, true, false, true, roll);
}

std::vector<std::shared_ptr<unit::unit_t>> units_in_cells(unit::unit_t& user, const info::skillinf_t& skill,
                                                          bool indiscriminate, bool line_test,
                                                          const std::vector<stratum::horizontal_t>& cells,
                                                          bool include_all)
{
    std::vector<std::shared_ptr<unit::unit_t>> units;
    if (user.owner == nullptr)
        return units;
    const std::int32_t kind = skill_relation_kind(skill);
    const std::int32_t asked = (include_all || indiscriminate) && kind != kRelationNone ? kRelationAny : kind;
    const bool skip_user = indiscriminate && kind == kRelationOpponent;
    // A range's reach comes nearest first, while the cell test searches in (z, x) order: only a
    // list out of that order is copied and sorted.
    std::vector<stratum::horizontal_t> sorted;
    const bool in_order = std::is_sorted(cells.begin(), cells.end(), point_less);
    if (!in_order) {
        sorted = cells;
        sort_unique_points(sorted);
    }
    const std::vector<stratum::horizontal_t>& searched = in_order ? cells : sorted;
    // No room is reserved up front: the pattern stage asks once per laid cell and most of those
    // asks find nobody, so they allocate nothing; nor do units far from every cell cost a search.
    const std::optional<stratum::both_edge_t> box = cells_box(cells);
    if (!box)
        return units;
    // The cell tests first: they are cheap and pass few units, the side and hiding rules are not.
    const auto taken = [&](unit::unit_t& unit) {
        return unit.stored_hp() >= 1.0 && !(skip_user && &unit == &user) && cells_overlap(unit.area(), *box) &&
               rect_touches_cells(user, unit.area(), line_test, searched) && unit_visible_to(user, unit, asked);
    };
    // The pattern stage asks of a few cells at a time, once per cell laid: the battle's index of
    // units by cell gives the few standing near them, in the unit map's order, so that an ask
    // does not cost a look at every unit of the battle.
    std::vector<unit::unit_t*> near;
    user.owner->unit_cells.units_near_or_all(*user.owner, *box, near);
    for (unit::unit_t* unit : near)
        if (taken(*unit))
            units.push_back(unit->shared_unit());
    return units;
}

}  // namespace rothmel::battle::logic
