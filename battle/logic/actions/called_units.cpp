/*
 * Brings units into a battle while a skill is being used, either by asking the battle for units
 * near a caller or by placing a pack of one record on cells around the fighting sides. Both ways
 * end in the same entry step, which adds a suborder for the presentation and queues the unit as
 * pending, and then log a line if somebody came. The pack's size is limited by the hostiles
 * already alive, and the AI test weighs the same count against a limit of its own.
 */
#include "battle/logic/actions/called_units.h"

#include <algorithm>
#include <cstdlib>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/call_support.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/controllers.h"
#include "battle/support/cell_passing.h"
#include "battle/support/order_emission.h"
#include "battle/support/order_makers.h"
#include "battle/text/battle_message.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kMargin = 3;
constexpr std::int32_t kDirections = 8;

using cell_points_t = std::vector<stratum::horizontal_t>;

}  // namespace

std::vector<std::int32_t> summon_facings(std::int32_t count, Xorshift::xorshift_t<64>& engine)
{
    std::vector<std::int32_t> facings;
    // Whole rounds of eight are added, so 10 units get a list of 16. A pack of 8 takes each
    // direction once, while one of 10 may miss some, because the 16 are shuffled together.
    while (static_cast<std::int32_t>(facings.size()) < count)
        for (std::int32_t d = 0; d < kDirections; ++d)
            facings.push_back(d);
    shuffle_range(engine, facings.begin(), facings.end());
    return facings;
}

namespace {

// The cells around the player's side (tried first) and around the second hostile class, each
// shuffled; the second class's cells leave out those of the first.
cell_points_t summon_candidates(const system_t& system, Xorshift::xorshift_t<64>& engine)
{
    cell_points_t around_party;
    cell_points_t around_hostiles;
    for (const auto& [serial, unit] : system.units) {
        if (!unit || unit->free_target() || unit->stored_hp() < 1.0)
            continue;
        if (unit::friendly_byte(unit->sides) != 0)
            add_margin_cells(around_party, *unit);
        if ((unit::hostile_byte(unit->sides) & 0x02u) != 0)
            add_margin_cells(around_hostiles, *unit);
    }
    // Sorting comes before the search below, which needs it, and before the shuffle. With
    // duplicates gone, a cell near several units has no better chance in the shuffle than another.
    sort_unique_cells(around_party);
    sort_unique_cells(around_hostiles);
    std::erase_if(around_hostiles, [&](const stratum::horizontal_t& cell) {
        return std::binary_search(around_party.begin(), around_party.end(), cell, cell_order_less);
    });
    shuffle_range(engine, around_party.begin(), around_party.end());
    shuffle_range(engine, around_hostiles.begin(), around_hostiles.end());
    // The party's cells go last because the caller takes from the back.
    around_hostiles.insert(around_hostiles.end(), around_party.begin(), around_party.end());
    return around_hostiles;
}

}  // namespace

bool base_call_t::enter_called_units(act::action_t& order, const called_list_t& units, bool keep_entry_flags,
                                     std::int32_t display_kind, bool actor_flag)
{
    if (units.empty())
        return false;
    // The list must hold no null pointers; the summon keeps to this by skipping failed spawns.
    for (const std::shared_ptr<unit::unit_t>& unit : units) {
        if (dynamic_cast<unit::npc_unit_t*>(unit.get()) != nullptr) {
            ai_t& controller = unit->ai();
            if (!keep_entry_flags)
                controller.entry_flags.fill(1);
            controller.called = 1;
        }
        const double max_hp = unit->max_hp();
        auto actor = std::make_unique<act::add_actor_t>(unit);
        actor->actor_unit = static_cast<std::int32_t>(unit->serial);
        actor->max_hp = max_hp;
        actor->hp = unit->stored_hp_limited(max_hp);
        actor->icons = condition_icons_of(*unit);
        actor->extra = condition_auras_of(*unit);
        actor->entry = display_kind;
        actor->entry_flag = actor_flag;
        append_suborder(order, std::move(actor));
        order.valet_ids.push_back(unit->record != nullptr ? unit->record->id : 0);
        queue_pending_unit(unit);
    }
    return true;
}

void base_call_t::enter_and_announce(act::action_t& order, const called_list_t& units, bool keep_entry_flags,
                                     std::int32_t display_kind, bool actor_flag)
{
    const bttext_message_t text = bttext_plain_text(kCallLine, 0);
    // Entering stands on the left of the test, so the units join even when the text is empty.
    if (enter_called_units(order, units, keep_entry_flags, display_kind, actor_flag) && !text.text.empty())
        show_log_push_3(order, log_text_t(std::u16string_view(text.text)));
}

bool callable(const unit::unit_t& unit) { return unit.stored_hp() >= 1.0 && !unit.free_target(); }

std::int32_t count_live_hostiles(const system_t& system)
{
    return static_cast<std::int32_t>(std::count_if(system.units.begin(), system.units.end(), [](const auto& entry) {
        const std::shared_ptr<unit::unit_t>& unit = entry.second;
        return unit && (unit::hostile_byte(unit->sides) & 0x01u) != 0 && !unit->free_target() &&
               unit->stored_hp() >= 1.0;
    }));
}

void add_margin_cells(std::vector<stratum::horizontal_t>& cells, const unit::unit_t& unit)
{
    const stratum::both_edge_t& area = unit.area();
    // A one-cell unit at (5, 5) covers columns and rows 2 to 8, which is 49 cells. The block is
    // not cut to the floor, so coordinates can be negative.
    for (std::int32_t z = area.lo.z - kMargin; z < area.hi.z + kMargin; ++z)
        for (std::int32_t x = area.lo.x - kMargin; x < area.hi.x + kMargin; ++x)
            cells.push_back({x, z});
}

bool call_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& caller = *target.unit;
    if (hit_state(*subject) < kHit || !callable(caller) || system == nullptr)
        return false;
    const std::int32_t count = cap_to_floor_cells(param_word(0));
    const called_list_t units = system->hooks.call_units_near.call_or(called_list_t{}, caller.area(), caller.dir,
                                                                      count, true, param_float(5));
    enter_and_announce(*order, units, param_word(1) != 0, 1, true);
    // The event is added even when the call brought nobody.
    if (skill_use != nullptr && skill_use->stats_record != nullptr)
        subject->voice_kinds.push_back(kCalledByRecordEvent);
    return true;
}

bool z_summon_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (hit_state(*subject) < kHit || !callable(*target.unit) || system == nullptr)
        return false;
    auto* summoner = dynamic_cast<unit::npc_unit_t*>(user->unit.get());
    if (summoner == nullptr)
        return false;
    // With P1 at 6 and 4 live hostiles, 2 may come; with 7 alive the difference is -1, capped to
    // 0, and the summon is refused below. Subtracting in 64 bits keeps an extreme P1 from
    // overflowing.
    const std::int32_t free_count =
        cap_to_floor_cells(std::int64_t{param_word(1)} - count_live_hostiles(*system));
    const info::unitinf_t* record = find_unitinf(param_word(0));
    if (free_count < 1 || record == nullptr)
        return false;
    const std::int32_t level = target.unit->level();
    // Taken after the refusals, so a summon refused above leaves the stored engine where it was.
    Xorshift::xorshift_t<64> engine = take_engine_copy(summoner->ai().pick_engine);
    cell_points_t candidates = summon_candidates(*system, engine);
    std::vector<std::int32_t> facings = summon_facings(free_count, engine);
    called_list_t called;
    for (std::int32_t placed = 0; placed < free_count && !candidates.empty(); ++placed) {
        while (!candidates.empty()) {
            const stratum::horizontal_t cell = candidates.back();
            // A cell is used up once tried, also when it is impassable or the spawn fails. The
            // inner loop goes on until one unit stands or the cells run out, so the pack may fall
            // short.
            candidates.pop_back();
            if (!is_rect_passable(*system, cell, record->id, record->size, kMoveWalk, false, nullptr))
                continue;
            std::shared_ptr<unit::npc_unit_t> unit = spawn_npc(*system, *record, cell, facings.back(), level);
            if (!unit)
                continue;
            hit_state(*subject_of(*unit)) = kHit;
            called.push_back(std::move(unit));
            // Removed after a successful spawn alone, so a failed one leaves its facing for the
            // next cell.
            facings.pop_back();
            break;
        }
    }
    enter_and_announce(*order, called, true, 5, true);
    return true;
}

bool z_summon_ai_chance(unit::unit_t& actor, const info::skillinf_t& row)
{
    const std::int32_t live = actor.owner != nullptr ? count_live_hostiles(*actor.owner) : 0;
    // With no live hostiles, or no owner to count them in, the answer is yes without a draw.
    if (live <= 0)
        return true;
    const std::int32_t limit = row_word(row, 2);
    if (live > limit)
        return false;
    // Shrinks to 0 as the live count reaches the limit. Limit 4 and live 1 give -3 / -4 = 0.75;
    // with P5 at 0.2 and P6 at 0.8 the chance is 0.2 + 0.6 * 0.75 = 0.65.
    const double falling = limit == 0 ? 1.0 : static_cast<double>(live - limit) / static_cast<double>(0 - limit);
    const double at_limit = row_float(row, 5);
    const double none_yet = row_float(row, 6);
    const double p = at_limit != none_yet ? at_limit + (none_yet - at_limit) * falling : at_limit;
    return engine_chance(actor.ai().action_engine, p);
}

std::int32_t z_summon_ai_test(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t& row, std::int32_t)
{
    return z_summon_ai_chance(actor, row) ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
