/*
 * Joins a hostile unit with a partner of the race named by the skill row, in one of two forms
 * picked by parameter word 0. Zero moves the partner close to the target and keeps both; any other
 * value spawns a new unit in the target's place and then erases the members. combine_allowed
 * decides for the AI whether to try, drawing against a chance read off a line in the row. compute
 * finds the partners anew, changes the units, and only then queues the presentation and the log
 * lines.
 */
#include "battle/logic/actions/combine_action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/act/marker_suborders.h"
#include "battle/act/thrown.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/call_support.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/controllers.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/held_release.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kGatherLine = 138;
constexpr std::int32_t kGatheredLine = 167;
constexpr std::int32_t kMergedLine = 139;
constexpr std::uint32_t kVariantBit = 0x04;
constexpr std::int32_t kCombinedCount = -1;
// Units are parked at this position while a spawn or a cell search runs, then moved back or
// onward.
constexpr stratum::horizontal_t kLiftedCell{stratum::kMissing, stratum::kMissing};

// Parameters are four-byte values starting at byte 32, so P5 lies at byte 52.
float row_float(const info::skillinf_t& row, std::size_t n) { return fields::read_at<float>(row, 32 + 4 * n); }

// The row's chance line through (P5, P7) and (P6, P8) at x.
double chance_line(const info::skillinf_t& row, float x)
{
    const float x0 = row_float(row, 5), x1 = row_float(row, 6), y0 = row_float(row, 7), y1 = row_float(row, 8);
    // Equal x ends would divide by zero, so t becomes 1 and the result is P8. With P5 0, P6 10, P7
    // 0.2 and P8 0.8, x 5 gives 0.5. Nothing is clamped: x 20 gives t 2 and a chance of 1.4.
    const float t = x0 == x1 ? 1.0f : (x - x0) / (x1 - x0);
    return y0 == y1 ? y0 : y0 + (y1 - y0) * t;
}

bool may_combine(const unit::unit_t& unit)
{
    return unit.stored_hp() >= 1.0 && !is_object_unit(unit) && unit::hostile_byte(unit.sides) != 0;
}

}  // namespace

std::vector<std::shared_ptr<unit::unit_t>> find_combine_partners(const info::skillinf_t& row, unit::unit_t& unit)
{
    if (unit.owner == nullptr)
        return {};
    const std::int32_t kind = row_word(row, 1);
    // The first unit of the wanted race that is hostile and has at least 1 HP ends the search, so
    // the list holds one partner at most.
    for (const auto& [serial, other] : unit.owner->units) {
        // The unit never partners itself: its HP would count twice.
        if (!other || other.get() == &unit || other->race() != kind || unit::hostile_byte(other->sides) == 0 ||
            other->stored_hp() < 1.0)
            continue;
        // A first match that is no npc yields an empty list; later units are not tried. Callers
        // rely on this when they use the partner's ai().
        if (dynamic_cast<unit::npc_unit_t*>(other.get()) == nullptr)
            return {};
        return {other};
    }
    return {};
}

double merged_hp(const std::vector<std::shared_ptr<unit::unit_t>>& group)
{
    double hp = 0.0;
    // Each member's HP is floored before adding: 10.7 and 5.6 make 15, not 16. The minimum of 1
    // keeps the merged unit above the threshold under which units count as down.
    for (const std::shared_ptr<unit::unit_t>& member : group)
        hp += std::floor(member->hp());
    return std::max(1.0, hp);
}

bool combine_allowed(unit::unit_t&, unit::unit_t& candidate, const info::skillinf_t& row, std::int32_t prior)
{
    if (unit::hostile_byte(candidate.sides) == 0 || find_unitinf(row_word(row, 2)) == nullptr)
        return false;
    auto* npc = dynamic_cast<unit::npc_unit_t*>(&candidate);
    // The merging form needs a partner already present and rolls on the summed combine_score of
    // partner and candidate. It ignores `prior`.
    if (row_word(row, 0) != 0) {
        const std::vector<std::shared_ptr<unit::unit_t>> partners = find_combine_partners(row, candidate);
        if (partners.empty())
            return false;
        float score = 0.0f;
        for (const std::shared_ptr<unit::unit_t>& partner : partners)
            score += partner->ai().combine_score;
        // A candidate that is no npc has no score to add and is allowed without a roll.
        if (npc == nullptr)
            return true;
        score += npc->ai().combine_score;
        return draw_chance(seed_role_t::combine, chance_line(row, score));
    }
    // In the gathering form an earlier answer is final: 1 allows, any other nonzero value refuses,
    // and neither the turn count nor the draw is touched.
    if (prior != 0)
        return prior == 1;
    if (npc == nullptr || candidate.owner == nullptr)
        return false;
    ai_t& ai = npc->ai();
    // compute writes -1 here once an npc has combined, which stops it from being picked again
    // through this path.
    if (ai.distinct_count < 0)
        return false;
    const auto turn = static_cast<std::int32_t>(candidate.owner->turn.current);
    // Counts the different turns on which the candidate was tested. Three tests in one turn raise
    // the count once, say from 2 to 3, so the chance does not depend on how often the AI asks
    // within a turn.
    if (ai.distinct_last != turn) {
        ai.distinct_last = turn;
        ++ai.distinct_count;
    }
    touch_seeds();
    return draw_chance(seed_role_t::combine, chance_line(row, static_cast<float>(ai.distinct_count)));
}

std::int32_t combine_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                             std::int32_t prior)
{
    // Not a pure query: the call may advance the turn count and draw from the seed, so repeating
    // it can give another answer.
    return combine_allowed(actor, candidate, row, prior) ? kAiGood : kAiNotGood;
}

bool combine_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target_snapshot)
{
    unit::unit_t& target = *target_snapshot.unit;
    // Both forms need the unit row of parameter word 2, even the gathering one, which spawns
    // nothing.
    if (hit_state(*subject) < kHit || !may_combine(target) || find_unitinf(param_word(2)) == nullptr)
        return false;
    const std::vector<std::shared_ptr<unit::unit_t>> partners = find_combine_partners(*effect, target);
    if (partners.empty())
        return false;
    // The target comes first, followed by its partners. These shared pointers also keep the
    // members alive through the erase calls at the end.
    std::vector<std::shared_ptr<unit::unit_t>> group{target.shared_unit()};
    group.insert(group.end(), partners.begin(), partners.end());
    // One empty slot per partner, because present() indexes this list by partner in the merging
    // form too.
    std::vector<std::optional<gathered_t>> gathered(partners.size());
    std::shared_ptr<unit::unit_t> merged;
    if (param_word(0) == 0) {
        gathered = gather(target, partners);
    } else {
        merged = merge(target, group);
        if (!merged)
            return false;
    }
    // Presentation and log read serials and names from the members, so erasing has to stay the
    // last step.
    present(target, partners, gathered, merged.get());
    // Reached only when a merge did not fail, so a failed spawn leaves the user's count as it was.
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(user->unit.get()))
        npc->ai().distinct_count = kCombinedCount;
    if (!merged) {
        log_gather(target, *partners.front());
        return true;
    }
    log_merge(partners, *merged);
    for (const std::shared_ptr<unit::unit_t>& member : group)
        system->hooks.erase_unit.call(member->serial);
    return true;
}

std::shared_ptr<unit::unit_t> combine_t::merge(unit::unit_t& target,
                                               const std::vector<std::shared_ptr<unit::unit_t>>& group)
{
    if (system == nullptr)
        return nullptr;
    const std::uint32_t hostile = unit::hostile_byte(target.sides);
    unit_spawn_t request;
    request.record = find_unitinf(param_word(2));
    request.cell = target.position();
    request.facing = target.dir;
    request.level = target.level();
    // The target's boss and variant bits carry over to the new unit, along with its level, cell
    // and facing.
    request.boss = (hostile & kBossHostility) != 0;
    request.variant = (hostile & kVariantBit) != 0;
    // The members stand aside while the new unit takes the target's place; they leave afterwards.
    std::vector<stratum::horizontal_t> homes;
    for (const std::shared_ptr<unit::unit_t>& member : group) {
        homes.push_back(member->position());
        member->move_to(kLiftedCell);
    }
    const std::shared_ptr<unit::npc_unit_t> merged = system->hooks.spawn_unit.call_or(nullptr, request);
    // Positions are restored before the result is checked, so a failed spawn leaves the group
    // standing where it was.
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->move_to(homes[i]);
    if (!merged)
        return nullptr;
    // Holds are released only once the new unit exists. Only members that really lost one are
    // shown with a change.
    for (const std::shared_ptr<unit::unit_t>& member : group) {
        const unit::entries_change_t released = unit::remove_passives_of(*member, unit::kHoldCondition);
        if (released.changed)
            unit::apply_condition(*order, *member, released.before, unit::entry_sources(*member), {}, 1, 0);
    }
    merged->set_stored_hp(merged_hp(group), false);
    push_show_hp_order(*order, *merged, merged->stored_hp_limited(merged->max_hp()), merged->max_hp(), 0, false);
    take_conditions(*merged, group);
    return merged;
}

void combine_t::take_conditions(unit::unit_t& merged, const std::vector<std::shared_ptr<unit::unit_t>>& group)
{
    const std::vector<std::int32_t> before = unit::entry_sources(merged);
    bool changed = false;
    for (const std::shared_ptr<unit::unit_t>& member : group)
        for (const std::int32_t source : unit::entry_sources(*member))
            if (source != unit::kHoldCondition)
                changed |= unit::add_passives_of(merged, source, 0.0).changed;
    // One change covers what was taken from the whole group, measured against the list from before
    // the loop.
    if (changed)
        unit::apply_condition(*order, merged, before, unit::entry_sources(merged), {}, 0, 0);
}

std::vector<std::optional<combine_t::gathered_t>> combine_t::gather(
    unit::unit_t& target, const std::vector<std::shared_ptr<unit::unit_t>>& partners)
{
    std::vector<std::optional<gathered_t>> gathered;
    for (const std::shared_ptr<unit::unit_t>& partner : partners) {
        const std::int32_t d =
            direction_toward(stratum::rect_center(target.area()), stratum::rect_center(partner->area()));
        const stratum::horizontal_t offset = stratum::dir_offset(d);
        // The goal lies two cells from the target on the partner's side: a target at (10, 10) and
        // an offset of (1, 0) aim at (12, 10).
        const stratum::horizontal_t aim{target.position().x + 2 * offset.x, target.position().z + 2 * offset.z};
        const stratum::horizontal_t home = partner->position();
        // Lifted first, so that the partner's own cells do not stand in the way of its new place.
        partner->move_to(kLiftedCell);
        unit::unit_t& mover = *partner;
        const cell_search_t found = find_free_cell_near(
            aim, d < 0 ? 0 : d, [&mover](stratum::horizontal_t p) { return unit_fits_at(mover, p, kStepGeneral); }, 0,
            aim);
        if (!found.found) {
            // Without a free cell the partner returns home, and the empty slot keeps the list in
            // step with the partners.
            partner->move_to(home);
            gathered.emplace_back();
            continue;
        }
        partner->move_to({found.x, found.z});
        partner->dir = d;
        queue_pending_unit(partner);
        gathered.push_back(gathered_t{d, {found.x, found.z}});
    }
    return gathered;
}

void combine_t::present(unit::unit_t& target, const std::vector<std::shared_ptr<unit::unit_t>>& partners,
                        const std::vector<std::optional<gathered_t>>& gathered, const unit::unit_t* merged)
{
    for (std::size_t k = 0; k < partners.size(); ++k) {
        auto joined = std::make_unique<act::combine_t>();
        joined->unit = static_cast<std::int32_t>(partners[k]->serial);
        joined->partner = static_cast<std::int32_t>(target.serial);
        // The words from 3 onward belong to the partners in order, the first one using word 3.
        joined->move_a = param_word(3 + k);
        joined->facing_b = target.dir;
        joined->spare = merged != nullptr ? static_cast<std::int32_t>(merged->serial) : 0;
        // Filled only for a partner that found a cell. In the merging form the slots are empty, so
        // the suborder has no result and names the new unit in `spare` instead.
        if (gathered[k]) {
            joined->facing_a = gathered[k]->direction;
            joined->result = std::make_unique<act::combine_result_t>(act::combine_result_t{
                {gathered[k]->cell.x, gathered[k]->cell.z}, gathered[k]->direction, {target.position().x, target.position().z}});
        }
        append_suborder(*order, std::move(joined));
    }
    append_suborder(*order, std::make_unique<act::update_marker_t>(false, 0, false,
                                                                    std::numeric_limits<double>::quiet_NaN()));
}

void combine_t::log_gather(unit::unit_t& target, const unit::unit_t& partner)
{
    // The partner fills the unit tag and the target's name the string tag. An empty text skips its
    // line without affecting the one after it.
    bttext_message_t message = bttext_plain_text(kGatherLine, 0);
    if (!message.text.empty()) {
        bttext_put_unit_of(message, partner);
        bttext_replace_tag(message, bttext_tag_str, target.name(), nullptr);
        log_text_t text(std::u16string_view(message.text));
        push_show_log_order(*order, text);
    }
    const bttext_message_t done = bttext_plain_text(kGatheredLine, 0);
    if (!done.text.empty())
        push_show_log_shared<6>(*order, log_text_t(std::u16string_view(done.text)));
}

void combine_t::log_merge(const std::vector<std::shared_ptr<unit::unit_t>>& partners, const unit::unit_t& merged)
{
    for (const std::shared_ptr<unit::unit_t>& partner : partners) {
        bttext_message_t message = bttext_plain_text(kGatherLine, 0);
        if (message.text.empty())
            continue;
        // Uses the same text as gathering, but here the skill's user takes the unit tag and the
        // partner's name goes into the string.
        bttext_put_unit_of(message, *user->unit);
        bttext_replace_tag(message, bttext_tag_str, partner->name(), nullptr);
        log_text_t text(std::u16string_view(message.text));
        push_show_log_order(*order, text);
    }
    // Pushed once after the partners' lines, naming the new unit.
    push_unit_line<6>(*order, kMergedLine, merged);
}

}  // namespace rothmel::battle::logic
