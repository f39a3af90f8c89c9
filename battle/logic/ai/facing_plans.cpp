/*
 * Turns one picked skill row into the facing and target of its use, or into a facing of -1 when
 * nothing suits. choose_facing reads the row and the unit once into a pick_t, then either answers
 * at once for a unit that may not turn, builds a single plan toward a linked partner, or collects
 * and filters targets direction by direction. The plans are thinned by worth, by kind of target
 * and by number of units, and the front one wins, so the order of state.directions settles ties.
 * Draws advance e2 during the search and the controller's pick engine during the target choice, so
 * reordering steps changes later results.
 */
#include "battle/logic/ai/facing_plans.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/act/battle_utilities.h"
#include "battle/battle_system.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/ai/plan_worth.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/turn/warps.h"
#include "battle/support/turn_passive_callbacks.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kSelfDropPassive = 99;
constexpr std::int32_t kRequiredKindsPassive = 116;
constexpr std::int32_t kAnyKindPassive = 130;
constexpr std::int32_t kRestoreKind = 3;
constexpr std::int32_t kRestoreHp = 23;
constexpr std::int32_t kWholeFloorAim = 0x220000F0;
constexpr std::int32_t kUnitsInReachAim = 0x220000F1;
constexpr std::int32_t kDefaultAim = 0x220000F2;
constexpr std::uint8_t kPlayerBit = 0x01;
constexpr std::uint8_t kCompanionBit = 0x02;

using unit_ptr = std::shared_ptr<unit::unit_t>;
using plans_t = std::vector<direction_plan_t>;
using unit_test_t = std::function<bool(unit::unit_t&)>;

// A target rule of one of the unit's passives for the picked skill: whether some row names the
// skill, and the passive kinds the rows keyed by it list.
struct kind_rule_t {
    bool applies = false;
    std::vector<std::int32_t> kinds;
};

// The result starts as a rule that does not apply, so a unit without the passive leaves its
// targets untouched. applies is or-ed over the visited rows: one row naming the skill is enough,
// and a later row that does not name it cannot switch the rule off.
kind_rule_t kind_rule(unit::unit_t& unit, std::int32_t passive, std::int32_t skill)
{
    kind_rule_t rule;
    if (!unit.has_passive(passive))
        return rule;
    unit.for_each_passive(passive, [&](const info::passiveinf_t& row) {
        rule.applies = rule.applies || names_evaluated_skill(row, skill);
        return gather_for_key(row, skill, rule.kinds);
    });
    return rule;
}

// What one pick reads of the skill and the unit, worked out once.
struct pick_t {
    // State and row are held by reference, so a pick must not outlive the choose_facing call that
    // builds it.
    evaluation_state_t& state;
    const info::skillinf_t& row;
    // Bit 0x01 of row byte 0x50: units with the companion bit are refused as targets, even under
    // passive 26.
    bool r50;
    // Bit 0x40 of row byte 0x51, read only when the acting unit is a companion: it takes the
    // opponent out of the targets and bars units with the player bit.
    bool r51;
    std::int32_t room;
    unit::sight_t sight;
    // Passive 116: only units holding every listed kind; passive 130: only units holding one.
    kind_rule_t required;
    kind_rule_t any_kind;
};

std::uint8_t friendly(const unit::unit_t& unit) { return static_cast<std::uint8_t>(unit::friendly_byte(unit.sides)); }

// The order of the tests matters: the r50 refusal comes before the passive 26 exit and so still
// binds such a unit, while the rules below it do not. A unit that is no companion refuses just the
// free targets; a companion accepts those too unless its warp is unbound.
bool target_ok(const pick_t& pick, const unit::unit_t& other)
{
    if (pick.r50 && (friendly(other) & kCompanionBit) != 0)
        return false;
    if (pick.state.p26)
        return true;
    if (!is_companion(pick.state.unit))
        return !other.free_target();
    return !(pick.r51 && (friendly(other) & kPlayerBit) != 0) && !(pick.state.warp.unbound && other.free_target());
}

bool contains(const unit_list_t& units, const unit::unit_t* unit)
{
    return std::any_of(units.begin(), units.end(), [&](const unit_ptr& held) { return held.get() == unit; });
}

// The low edge is inside and the high edge outside: an area with lo.x 2 and hi.x 4 holds columns 2
// and 3, not 4.
bool cell_in_area(stratum::horizontal_t cell, const stratum::both_edge_t& area)
{
    return area.lo.x <= cell.x && cell.x < area.hi.x && area.lo.z <= cell.z && cell.z < area.hi.z;
}

// Takes the units the test names out of every entry, with the cells they stand on.
void drop_units(skill_targets_t& targets, const unit_test_t& test)
{
    for (target_entry_t& entry : targets.entries) {
        for (auto unit = entry.units.begin(); unit != entry.units.end();) {
            if (!*unit || !test(**unit)) {
                ++unit;
                continue;
            }
            // The cells must go with the unit, because filter_entries reads the remaining cells to
            // tell who stands in the entry. The entry itself stays even when it ends up empty,
            // which lets a skill usable without targets still get a plan from it.
            const stratum::both_edge_t area = (*unit)->area();
            std::erase_if(entry.cells, [&](stratum::horizontal_t cell) { return cell_in_area(cell, area); });
            unit = entry.units.erase(unit);
        }
    }
}

// Measures from centre to centre, so units larger than one cell are aimed at by their middle. When
// the offset gives no direction (-1), the unit keeps its present facing.
std::int32_t direction_toward(const unit::unit_t& unit, const unit::unit_t& target)
{
    const stratum::float_point_t from = stratum::rect_center(unit.area());
    const stratum::float_point_t to = stratum::rect_center(target.area());
    const std::int32_t d = act::dir8_from_offset(to.x - from.x, to.z - from.z);
    return d == -1 ? unit.dir : d;
}

// The seed argument depends on the row alone, so every direction tried for a skill starts its
// target collection from the same value.
skill_roll_t roll_of(const info::skillinf_t& row)
{
    const std::int32_t model = row.value == 0 ? kWholeFloorAim : act::base_skill_id(row.value);
    return skill_roll_seed_init(static_cast<std::uint32_t>(model));
}

skill_targets_t targets_from(const pick_t& pick, std::int32_t direction)
{
    return collect_targets_with_roll(pick.row, roll_of(pick.row), pick.state.unit, direction,
                                     usable_without_targets(pick.row), pick.state.p26);
}

// The smallest chance of the unit's passive-99 entries for this skill; none without one.
std::optional<double> self_drop_chance(const pick_t& pick)
{
    std::optional<double> chance;
    if (!pick.state.unit.has_passive(kSelfDropPassive))
        return chance;
    pick.state.unit.for_each_passive(kSelfDropPassive, [&](const info::passiveinf_t& entry) {
        if (fields::read_at<std::int32_t>(entry, 0x10) == pick.row.id) {
            const double c = fields::read_at<float>(entry, 0x20);
            // With several matching entries the lowest chance wins: 0.5 followed by 0.25 gives
            // 0.25. An empty result differs from a chance of 0, since the caller then makes no
            // roll at all.
            chance = chance ? std::min(*chance, c) : c;
        }
        return false;
    });
    return chance;
}

bool restores_hp(const pick_t& pick)
{
    if (!is_first_choice(pick.row) || pick.row.value == kUnitsInReachAim || pick.state.fixed || pick.state.p26)
        return false;
    // A skill id can span several rows, so the whole range is searched for the restoring effect
    // and not just the picked row.
    const auto [first, last] = skillinf_equal_range(pick.row.id);
    return std::any_of(first, last, [](const info::skillinf_t& row) {
        return row.kind == kRestoreKind && fields::read_at<std::int32_t>(row, 0x24) == kRestoreHp &&
               (row_byte(row, 0x55) & 0x10) != 0;
    });
}

// Runs once for each direction tried, before the entries are filtered. Its removals empty entries
// but do not delete them.
void drop_self_and_spared(const pick_t& pick, skill_targets_t& targets)
{
    unit::unit_t& self = pick.state.unit;
    const unit_test_t is_self = [&](unit::unit_t& other) { return &other == &self; };
    if (pick.r51 && is_companion(self))
        drop_units(targets, [&](unit::unit_t& other) { return &other == &pick.state.opponent; });
    // The first bit takes the unit out of its own targets unconditionally. The second does so by
    // chance, and is looked at only when the first is clear.
    if ((row_byte(pick.row, 0x51) & 0x80) != 0) {
        if (std::any_of(targets.entries.begin(), targets.entries.end(),
                        [&](const target_entry_t& entry) { return contains(entry.units, &self); }))
            drop_units(targets, is_self);
    } else if ((row_byte(pick.row, 0x52) & 0x10) != 0) {
        const std::optional<double> c = self_drop_chance(pick);
        // The roll uses the state's copy of the action engine. It is made anew for each direction
        // tried, so the number and order of directions before this one affect its outcome.
        if (c && xorshift64_chance(pick.state.e2, *c))
            drop_units(targets, is_self);
    }
    if ((row_byte(pick.row, 0x57) & 0x04) != 0)
        for (target_entry_t& entry : targets.entries)
            if (!entry.units.empty() && std::all_of(entry.units.begin(), entry.units.end(), [](const unit_ptr& unit) {
                    // The entry is emptied only when all its units have link state 1; a single
                    // unit in another state keeps the whole entry, including the linked ones.
                    return unit && unit::link_state(*unit) == 1;
                })) {
                entry.units.clear();
                entry.cells.clear();
            }
    // A healing skill should not be spent on the unhurt: a unit at 40 of 40 is dropped, one at 39
    // of 40 stays. Bit 0x40 of the unit's record byte 0x45 turns this off.
    if ((unit_record_byte(self, 0x45) & 0x40) == 0 && restores_hp(pick))
        drop_units(targets, [](unit::unit_t& other) { return other.stored_hp() >= other.max_hp(); });
}

// The units the passive rules keep the skill from, out with their cells, as the use itself
// would leave them unaffected.
void drop_by_kind_rules(const pick_t& pick, skill_targets_t& targets)
{
    // The two rules treat an empty kind list in opposite ways: all_of over nothing is true, so the
    // required rule drops nobody, while none_of over nothing is also true, so the any-kind rule
    // drops everybody.
    const auto holds = [](unit::unit_t& unit) { return [&unit](std::int32_t kind) { return unit.has_passive(kind); }; };
    if (pick.required.applies)
        drop_units(targets, [&](unit::unit_t& other) { return !std::ranges::all_of(pick.required.kinds, holds(other)); });
    if (pick.any_kind.applies)
        drop_units(targets, [&](unit::unit_t& other) { return std::ranges::none_of(pick.any_kind.kinds, holds(other)); });
}

bool passes_entry_test(const pick_t& pick, const unit::unit_t& other)
{
    if (!target_ok(pick, other))
        return false;
    // A blind unit skips the distance test altogether. For the others a negative sight radius is
    // raised to 0 before it is used.
    return pick.sight.blind || unit_in_area(pick.state.unit, other, pick.room, {std::max(pick.sight.radius, 0), false});
}

// An entry with a single unit is judged by that unit alone, without looking at the cells. With
// several, only units standing on one of the entry's cells count: one that passes saves the entry,
// and the entry goes when some stand there but none passes. An entry where nobody stands, an empty
// one included, is kept. Units that fail can therefore survive beside one that passes, which is
// why select_plans tests target_ok again.
void filter_entries(const pick_t& pick, skill_targets_t& targets)
{
    std::erase_if(targets.entries, [&](const target_entry_t& entry) {
        if (entry.units.size() == 1)
            return !passes_entry_test(pick, *entry.units.front());
        bool standing = false;
        for (const unit_ptr& unit : entry.units) {
            const bool on_cell = std::any_of(entry.cells.begin(), entry.cells.end(), [&](stratum::horizontal_t cell) {
                return cell_in_area(cell, unit->area());
            });
            if (!on_cell)
                continue;
            if (passes_entry_test(pick, *unit))
                return false;
            standing = true;
        }
        return standing;
    });
}

// Entries can share units, so each unit is added once, in the order first met; that order later
// decides which one select_plans finds first. A plan without units is allowed only for a skill
// usable without targets, and even then some entry must be left.
std::optional<direction_plan_t> plan_of(const pick_t& pick, const skill_targets_t& targets, std::int32_t direction)
{
    if (targets.entries.empty())
        return std::nullopt;
    direction_plan_t plan{direction, 0, {}, nullptr};
    for (const target_entry_t& entry : targets.entries)
        for (const unit_ptr& unit : entry.units)
            if (unit && !contains(plan.units, unit.get()))
                plan.units.push_back(unit);
    if (plan.units.empty() && !usable_without_targets(pick.row))
        return std::nullopt;
    return plan;
}

struct search_t {
    plans_t plans;
    bool turn_to_target = false;
};

search_t search_facings(const pick_t& pick)
{
    evaluation_state_t& state = pick.state;
    search_t search;
    std::vector<std::int32_t> order = state.directions;
    std::optional<skill_targets_t> kept;
    // Collects from the present facing ahead of the loop, to learn whether the result is
    // undirected or covers the unit itself. If so, that facing is tried first and the rest keep
    // their order: facing 2 turns 0, 1, 2, 3 into 2, 0, 1, 3.
    if (state.first_choice_probe && is_first_choice(pick.row)) {
        kept = targets_from(pick, state.unit.dir);
        const bool over_self = std::any_of(kept->entries.begin(), kept->entries.end(), [&](const target_entry_t& entry) {
            return cells_overlap(entry.area, state.unit.area());
        });
        if (kept->undirected != 0 || over_self)
            std::stable_partition(order.begin(), order.end(), [&](std::int32_t d) { return d == state.unit.dir; });
    }
    for (const std::int32_t d : order) {
        // The early collection is reused for its own direction. It is moved from here, so the
        // reset below keeps a repeated direction from reading the emptied value.
        skill_targets_t targets = (kept && d == state.unit.dir) ? std::move(*kept) : targets_from(pick, d);
        if (d == state.unit.dir)
            kept.reset();
        drop_self_and_spared(pick, targets);
        drop_by_kind_rules(pick, targets);
        filter_entries(pick, targets);
        if (std::optional<direction_plan_t> plan = plan_of(pick, targets, d))
            search.plans.push_back(std::move(*plan));
        // For an undirected result other facings would add nothing, so the search ends at the
        // first plan. That plan takes the present facing for now, and the flag lets choose_facing
        // turn the unit once a target is known.
        if (targets.undirected != 0 && !search.plans.empty()) {
            search.plans.back().direction = state.unit.dir;
            search.turn_to_target = true;
            break;
        }
    }
    return search;
}

void keep_direction(plans_t& plans, std::int32_t direction)
{
    std::erase_if(plans, [&](const direction_plan_t& plan) { return plan.direction != direction; });
}

// Keeps the plans reaching a unit the test accepts and records that unit as their target; false
// (and nothing changed) when no plan does.
bool select_plans(const pick_t& pick, plans_t& plans, const unit_test_t& kind)
{
    // Matches are gathered in a separate list and replace the plans only on success, so the next
    // selector starts again from the full set.
    plans_t kept;
    for (const direction_plan_t& plan : plans) {
        // The target is the first acceptable unit in the plan's order, not the nearest one.
        const auto found = std::find_if(plan.units.begin(), plan.units.end(), [&](const unit_ptr& unit) {
            return unit && kind(*unit) && target_ok(pick, *unit);
        });
        if (found == plan.units.end())
            continue;
        kept.push_back(plan);
        kept.back().target = *found;
    }
    if (kept.empty())
        return false;
    plans = std::move(kept);
    return true;
}

// Selectors are tried in order of preference and the first that matches a plan ends the search. An
// empty function stands for a selector switched off and is skipped, as calling it would throw.
bool first_selector(const pick_t& pick, plans_t& plans, std::initializer_list<unit_test_t> selectors)
{
    return std::any_of(selectors.begin(), selectors.end(),
                       [&](const unit_test_t& selector) { return selector && select_plans(pick, plans, selector); });
}

void select_by_kind(const pick_t& pick, plans_t& plans)
{
    unit::unit_t& self = pick.state.unit;
    const unit_ptr partner = linked_partner(self);
    const unit_test_t is_partner = [&](unit::unit_t& other) { return partner && &other == partner.get(); };
    const unit_test_t is_player = [](unit::unit_t& other) { return (friendly(other) & kPlayerBit) != 0; };
    const unit_test_t is_valet = [](unit::unit_t& other) { return (friendly(other) & kCompanionBit) != 0; };
    const unit_test_t is_hostile = [](unit::unit_t& other) { return unit::hostile_byte(other.sides) != 0; };
    const unit_test_t is_other = [&](unit::unit_t& other) { return &other != &self; };
    // With r50 set, target_ok would refuse these units anyway, so the selector is left empty.
    const unit_test_t valets = pick.r50 ? unit_test_t{} : is_valet;
    const bool regular = is_regular(pick.row);
    if (!is_companion(self)) {
        if (!regular) {
            // The result is ignored on purpose: for a skill that is not regular, failing to find
            // another unit leaves the plans as they are, without a target. The companion's branch
            // for such skills works the same way.
            select_plans(pick, plans, is_other);
            return;
        }
        if (first_selector(pick, plans, {is_partner, is_player, valets, is_hostile}))
            return;
        // A regular skill that reaches no preferred kind is normally given up by clearing the
        // plans. They survive without a target for a unit with record bit 0x40 of byte 0x45, or
        // for a boss using a standby row.
        const bool keep = !plans.empty() && ((unit_record_byte(self, 0x45) & 0x40) != 0 ||
                                             (is_boss(self) && is_standby(pick.row)));
        if (!keep)
            plans.clear();
        return;
    }
    if (!regular) {
        first_selector(pick, plans, {is_partner, pick.r51 ? unit_test_t{} : is_player, valets, is_hostile});
        return;
    }
    // A companion's regular skill goes for hostile units first. Failing that, a non-directional
    // skill with a warp destination keeps its plans untargeted, and a first-choice skill may turn
    // to player or companion units; otherwise nothing is left.
    if (first_selector(pick, plans, {is_hostile}))
        return;
    if (pick.state.warp.has_destination() && is_non_directional(pick.row) && !plans.empty())
        return;
    if (is_first_choice(pick.row) && first_selector(pick, plans, {is_player, valets}))
        return;
    plans.clear();
}

void narrow_by_count(const pick_t& pick, plans_t& plans)
{
    if (plans.size() < 2)
        return;
    const std::int32_t model = pick.row.value;
    // For these three aims the number of units does not rank the plans: plans without units are
    // dropped if another plan has some, and the rest stay.
    if (model == 0 || model == kUnitsInReachAim || model == kDefaultAim) {
        if (std::any_of(plans.begin(), plans.end(), [](const direction_plan_t& plan) { return !plan.units.empty(); }))
            std::erase_if(plans, [](const direction_plan_t& plan) { return plan.units.empty(); });
        return;
    }
    // The sort is stable, so plans with equal counts keep their search order and the earliest
    // becomes the front one. Counts of 1, 3, 3 leave the two plans with 3.
    std::stable_sort(plans.begin(), plans.end(), [](const direction_plan_t& a, const direction_plan_t& b) {
        return a.units.size() > b.units.size();
    });
    const std::size_t most = plans.front().units.size();
    std::erase_if(plans, [&](const direction_plan_t& plan) { return plan.units.size() != most; });
}

// Returns the linked partner only when the two are on opposite sides and the skill is
// non-directional. A result here replaces the whole direction search in choose_facing.
std::shared_ptr<unit::unit_t> preferred_partner(const pick_t& pick)
{
    if (pick.state.p26 || !is_non_directional(pick.row))
        return nullptr;
    unit_ptr partner = linked_partner(pick.state.unit);
    if (!partner || !target_ok(pick, *partner))
        return nullptr;
    const bool opposite = (friendly(pick.state.unit) != 0 && unit::hostile_byte(partner->sides) != 0) ||
                          (unit::hostile_byte(pick.state.unit.sides) != 0 && friendly(*partner) != 0);
    return opposite ? partner : nullptr;
}

unit_ptr nearest_unit(const unit::unit_t& self, const unit_list_t& units)
{
    const stratum::float_point_t centre = stratum::rect_center(self.area());
    unit_ptr best;
    float best_distance = std::numeric_limits<float>::infinity();
    for (const unit_ptr& unit : units) {
        const stratum::float_point_t c = stratum::rect_center(unit->area());
        // Squared distances are enough for comparing: offsets of 3 and 4 give 25. The strict
        // comparison lets the earlier unit win a tie.
        const float distance = (c.x - centre.x) * (c.x - centre.x) + (c.z - centre.z) * (c.z - centre.z);
        if (distance < best_distance) {
            best = unit;
            best_distance = distance;
        }
    }
    return best;
}

// The list must not be empty, since its size is the divisor below. A companion takes the nearest
// unit without a draw, unless that is the companion itself; then it draws like the others, and the
// draw may still land on it.
unit_ptr pick_random(evaluation_state_t& state, bool nearest_first, const unit_list_t& units)
{
    if (nearest_first && is_companion(state.unit)) {
        const unit_ptr nearest = nearest_unit(state.unit, units);
        if (nearest && nearest.get() != &state.unit)
            return nearest;
    }
    // This engine belongs to the controller and is not a copy, so the draw advances it for good. A
    // draw of 7 among 3 units picks index 1.
    const std::uint32_t drawn = state.ai.pick_engine.next();
    return units[drawn % units.size()];
}

// Numbers 112 and 312 both give family 11, the second by way of 112, while 299 is not shifted and
// gives 29. A unit without a record falls into family 0.
std::int64_t family_of(const unit::unit_t& unit)
{
    std::int64_t number = unit.record != nullptr ? unit.record->id : 0;
    if (number > 299)
        number -= 200;
    return number / 10;
}

void aim_among_several(const pick_t& pick, direction_plan_t& plan)
{
    if (pick.state.p26 || pick.r50 || plan.units.size() < 2)
        return;
    // A hostile unit whose plan reaches the opponent keeps whatever target the selectors set, even
    // none.
    if (unit::hostile_byte(pick.state.unit.sides) != 0 && contains(plan.units, &pick.state.opponent))
        return;
    // A target the selectors found is kept; a new one is picked only when there is none or it is
    // not among the plan's units.
    if (!plan.target || !contains(plan.units, plan.target.get()))
        plan.target = pick_plan_target(pick.state, plan.units);
}

}  // namespace

// A hold of the unit's own takes precedence over being held. The link to a holder is locked first,
// so a record that no longer exists gives null.
std::shared_ptr<unit::unit_t> linked_partner(const unit::unit_t& unit)
{
    if (unit.hold)
        return held_of(*unit.hold);
    if (const std::shared_ptr<unit::hug_t> record = unit.hold_link.lock())
        return holder_of(*record);
    return nullptr;
}

std::shared_ptr<unit::unit_t> pick_plan_target(evaluation_state_t& state, const unit_list_t& units)
{
    if (units.empty())
        return nullptr;
    // A lone unit is returned without a draw, which leaves the pick engine where it was.
    if (units.size() == 1)
        return units.front();
    const bool aware = !state.p26 && !state.unit.sight().blind;
    if (aware) {
        const std::int64_t own = family_of(state.unit);
        unit_list_t strangers;
        std::copy_if(units.begin(), units.end(), std::back_inserter(strangers),
                     [&](const unit_ptr& unit) { return family_of(*unit) != own; });
        // Narrowing happens only when the list mixes families. With own family 10 and units of
        // families 10, 10 and 12, the last is returned without a draw; if all or none are
        // strangers, the full list is used.
        if (!strangers.empty() && strangers.size() < units.size())
            return strangers.size() == 1 ? strangers.front() : pick_random(state, true, strangers);
    }
    return pick_random(state, aware, units);
}

facing_choice_t choose_facing(evaluation_state_t& state, const info::skillinf_t& row)
{
    const pick_t pick{state,
                      row,
                      (row_byte(row, 0x50) & 0x01) != 0,
                      (row_byte(row, 0x51) & 0x40) != 0,
                      room_of_unit(state.unit),
                      state.unit.sight(),
                      kind_rule(state.unit, kRequiredKindsPassive, row.id),
                      kind_rule(state.unit, kAnyKindPassive, row.id)};
    const bool required = pick.required.applies;
    const bool any_kind = pick.any_kind.applies;
    const unit_ptr preferred = preferred_partner(pick);
    // A unit that may not turn gets its facing without any check of what it reaches. With a
    // preferred partner the candidate is dropped instead, as that use would need a turn.
    if (state.fixed) {
        if (preferred)
            return {};
        return {state.pinned_direction != -1 ? state.pinned_direction : state.unit.dir, nullptr, required, any_kind};
    }
    search_t search;
    if (preferred) {
        search.plans.push_back({direction_toward(state.unit, *preferred), 0, {preferred}, nullptr});
    } else {
        search = search_facings(pick);
        if (state.warp.has_destination())
            keep_direction(search.plans, state.warp.destination.facing);
        // The row bit ties the skill to the present facing. If the skill needs targets and no plan
        // has that facing, the other plans are left alone; a skill usable without targets loses
        // them.
        if ((row_byte(row, 0x4e) & 0x02) != 0 &&
            (usable_without_targets(row) ||
             std::any_of(search.plans.begin(), search.plans.end(),
                         [&](const direction_plan_t& plan) { return plan.direction == state.unit.dir; })))
            keep_direction(search.plans, state.unit.dir);
    }
    // Worth is judged before the kinds, so that a preferred target in a worthless plan cannot push
    // out a worthwhile plan.
    if (!usable_without_targets(row))
        keep_worthy_plans(state.unit, row, search.plans);
    select_by_kind(pick, search.plans);
    narrow_by_count(pick, search.plans);
    if (search.plans.empty())
        return {};
    direction_plan_t& chosen = search.plans.front();
    // This must come before aim_among_several: the unit turns toward the target a selector chose,
    // and a target drawn afterwards does not change the facing.
    if (search.turn_to_target && chosen.target)
        chosen.direction = direction_toward(state.unit, *chosen.target);
    aim_among_several(pick, chosen);
    return {chosen.direction, chosen.target ? chosen.target : preferred, required, any_kind};
}

}  // namespace rothmel::battle::logic
