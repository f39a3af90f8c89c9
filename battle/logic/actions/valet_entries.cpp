/*
 * Brings companions into a running battle and queues what shows their arrival. Both ways in, by a
 * summon during a skill use and as a successor between steps, meet in one creation step that
 * checks the kind, asks the battle's spawn hook for the unit, marks it as entered and queues it as
 * pending. The summon path then adds a target and suborders to the running order, while the
 * successor path pushes separate orders to a list. A successor is first drawn by weight, and the
 * level record is stored before the unit is created. A null companion ends either path before
 * anything is queued for display.
 */
#include "battle/logic/actions/valet_entries.h"

#include <algorithm>

#include "base/random.h"
#include "battle/act/context_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/value_orders.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/controllers.h"
#include "battle/support/chain_scans.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"
#include "battle/text/object_names.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/companion_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kSummonedLine = 88;
constexpr std::int32_t kSummonedByLine = 238;
constexpr std::int32_t kSucceededLine = 243;
constexpr std::int32_t kSuccessorCondition = 0x2400002B;
constexpr double kSuccessorTurns = 32767.0;
constexpr std::int32_t kEntryEffect = 35;
constexpr std::uint8_t kKeepsLevelRecord = 0x04;  // byte 0x49 of the kind's btUnit row

// A kind counts as present when either the unit's record or its valet id matches, so a companion
// whose two ids differ blocks both kinds. Units in `leaving` are skipped, which lets a kind return
// in the place of one that is about to go.
bool kind_in_battle(const system_t& system, std::int32_t kind, const unit_list_t& leaving)
{
    for (const auto& [serial, unit] : system.units) {
        if (unit == nullptr || std::ranges::find(leaving, unit) != leaving.end())
            continue;
        const auto* valet = dynamic_cast<const unit::valet_unit_t*>(unit.get());
        if ((unit->record != nullptr && unit->record->id == kind) || (valet != nullptr && valet->valet_id == kind))
            return true;
    }
    return false;
}

// A companion brought in goes through the entrance path and counts as called.
void mark_entered(unit::unit_t& unit)
{
    ai_t& ai = unit.ai();
    ai.entry_flags.fill(1);
    ai.called = 1;
}

// An id without an entry gives an empty name, so the caller can still fill its tag.
std::u16string group_one_name(std::int32_t id)
{
    const bttext_entry_t* entry = bttext_get(1, id);
    return entry != nullptr ? std::u16string(bttext_wide_text(entry).view()) : std::u16string();
}

Interface::valet_order_t cockpit_slot(const unit::valet_unit_t& valet)
{
    return {valet.chain_position, valet.chain_trailing};
}

// The order, as a child of the parent when there is one: the parent's unit and the child mark.
template <class Order>
std::shared_ptr<act::order_t> under_parent(std::shared_ptr<Order> order, const act::toppable_t* parent)
{
    // Without a parent the order keeps its own unit and stands alone in the list.
    if (parent != nullptr) {
        order->unit = parent->unit;
        order->chain = true;
    }
    return order;
}

// Level, HP and panel slot are read when the order is built, so the panel shows the companion as
// it entered, whatever happens to it before the order plays.
std::shared_ptr<act::add_valet_cockpit_t> cockpit_order(unit::valet_unit_t& valet)
{
    auto order = std::make_shared<act::add_valet_cockpit_t>(0);
    order->actor_id = valet.record != nullptr ? valet.record->id : 0;
    order->level = valet.level();
    order->hp = valet.stored_hp();
    order->max_hp = valet.max_hp();
    order->valet_unit = order_id(valet);
    order->valet_order = cockpit_slot(valet);
    return order;
}

}  // namespace

bool can_enter_valet(system_t& system, std::int32_t kind, const unit_list_t& leaving)
{
    return !kind_in_battle(system, kind, leaving) && system.active_player() != nullptr && find_unitinf(kind) != nullptr;
}

std::shared_ptr<unit::unit_t> chain_anchor(system_t& system) { return system.active_player(); }

std::int32_t draw_valet_kind(const std::vector<std::pair<double, const info::unitinf_t*>>& candidates)
{
    weighted_list_t<const info::unitinf_t*> list;
    for (const auto& [weight, row] : candidates)
        list.add(weight, row);
    touch_seeds();
    // The copy is taken before the stored seed steps, so the draw works from the old position.
    // However many numbers the weighted pick consumes, it takes them from the copy, and later
    // draws from the stream do not shift.
    xorshift32_t copy(dungeon_instance().get().words[seed_position(seed_role_t::valets)]);
    step_seed(seed_role_t::valets);
    const info::unitinf_t* const* drawn = weighted_pick(copy, list);
    return drawn != nullptr && *drawn != nullptr ? (*drawn)->id : 0;
}

std::shared_ptr<unit::valet_unit_t> create_valet_unit(system_t& system, const valet_entry_t& entry)
{
    // Checked without a `leaving` list, so a companion of the same kind that is still among the
    // battle's units prevents the entry. Passing the check also means there is an active player to
    // serve as the anchor.
    if (entry.kind == 0 || !can_enter_valet(system, entry.kind))
        return nullptr;
    valet_spawn_t spawn;
    spawn.kind = entry.kind;
    spawn.source_id = entry.source_id;
    spawn.chain_anchor = chain_anchor(system);
    // An area given by the caller wins over the anchor's; the anchor itself is handed over in
    // either case.
    if (entry.position)
        spawn.position = *entry.position;
    else if (spawn.chain_anchor != nullptr)
        spawn.position = spawn.chain_anchor->area();
    spawn.spawn_cell = entry.spawn_cell;
    spawn.by_summon_id = entry.id == 1;
    std::shared_ptr<unit::valet_unit_t> valet = system.hooks.spawn_valet.call_or(nullptr, spawn);
    if (valet == nullptr)
        return nullptr;
    // Marked and queued only after the spawn has succeeded. The pending list holds a weak
    // reference, so it does not take over ownership of the companion.
    mark_entered(*valet);
    queue_pending_unit(valet);
    return valet;
}

log_text_t valet_entry_text(std::int32_t mode, const unit::unit_t& unit, std::int32_t id)
{
    const bool names_summoner = mode == 1 && id != 0 && id != 1;
    const std::int32_t line = names_summoner ? kSummonedByLine : mode == 2 ? kSucceededLine : kSummonedLine;
    bttext_message_t message = bttext_plain_text(line, 0);
    if (line != kSummonedLine)
        bttext_replace_tag(message, bttext_tag_str, group_one_name(id), nullptr);
    bttext_put_unit_of(message, unit);
    return log_text_t(std::u16string_view(message.text));
}

unit::valet_unit_t* add_valet_unit(act::action_t& order, target_list& targets, system_t& system,
                                   const valet_entry_t& entry, std::int32_t mode, unit::unit_snapshot_t** snapshot)
{
    const std::shared_ptr<unit::valet_unit_t> valet = create_valet_unit(system, entry);
    if (valet == nullptr)
        return nullptr;
    // The target list owns the snapshot, so the pointer handed back through `snapshot` is valid
    // only as long as the list keeps it.
    targets.push_back(std::make_unique<unit::unit_snapshot_t>(valet->shared_unit()));
    if (snapshot != nullptr)
        *snapshot = targets.back().get();
    // The reference is passed as a shared pointer to void: the order only has to hold the
    // companion, not know its type.
    append_suborder(order, make_discard_object_2(std::shared_ptr<const void>(valet)));
    append_suborder(order, std::make_unique<act::add_valet_cockpit_so>(
                               valet->record != nullptr ? valet->record->id : 0, valet->level(), valet->stored_hp(),
                               valet->max_hp(), order_id(*valet), cockpit_slot(*valet)));
    log_text_t line = valet_entry_text(mode, *valet, entry.id);
    show_log_push_2(order, line);
    // A plain pointer without ownership; a caller that wants to keep the companion has to take its
    // own shared reference.
    return valet.get();
}

std::shared_ptr<unit::valet_unit_t> emit_valet_cockpit_orders(system_t& system, act::order_list_t& orders,
                                                              const valet_entry_t& entry, act::order_t* parent)
{
    valet_entry_t placed = entry;
    // Any area in the entry is dropped, so on this path the companion enters near the anchor; a
    // wanted cell in `spawn_cell` is kept.
    placed.position.reset();
    const std::shared_ptr<unit::valet_unit_t> valet = create_valet_unit(system, placed);
    if (valet == nullptr)
        return nullptr;
    // The cast gives null for a missing parent and also for one that is not a toppable, and the
    // four orders then stand alone.
    const auto* top = dynamic_cast<const act::toppable_t*>(parent);
    std::shared_ptr<act::discard_t> keep = make_discard(valet->serial, valet);
    orders.push_back(under_parent(std::move(keep), top));
    std::shared_ptr<act::singly_od> effect = make_singly_od(valet->serial, kEntryEffect, order_id(*valet), valet->area(), 0.0);
    orders.push_back(under_parent(std::move(effect), top));
    orders.push_back(under_parent(cockpit_order(*valet), top));
    // The mode is fixed at 2, so `entry.id` must be the kind being succeeded, whose name goes into
    // the line.
    const log_text_t line = valet_entry_text(2, *valet, entry.id);
    orders.push_back(under_parent(make_unit_log_shared(*valet, nullptr, line), top));
    return valet;
}

std::shared_ptr<unit::valet_unit_t> enter_successor_valet(system_t& system, act::order_list_t& orders,
                                                          const successor_request_t& request, act::order_t* parent)
{
    const auto candidates = unit::param_deliverables_except(request.source_id, request.kind);
    if (candidates.empty())
        return nullptr;
    const std::int32_t kind = draw_valet_kind(candidates);
    // Stored before the entry is tried, so the record keeps the levels even when the companion
    // then cannot come.
    store_entry_set_value(kind, {request.level, request.best_level, request.exp});
    valet_entry_t entry;
    entry.kind = kind;
    entry.source_id = request.source_id;
    entry.spawn_cell = stratum::horizontal_t{request.x, request.z};
    // The leaving kind, not the drawn one: it becomes the name in the line about the succession.
    entry.id = request.kind;
    std::shared_ptr<unit::valet_unit_t> valet = emit_valet_cockpit_orders(system, orders, entry, parent);
    // The condition is given only when its row exists; without it the successor still enters.
    if (valet != nullptr && find_conditioninf(kSuccessorCondition) != nullptr)
        unit::add_passives_of(*valet, kSuccessorCondition, kSuccessorTurns);
    return valet;
}

std::shared_ptr<unit::valet_unit_t> enter_pending_successor(system_t& system, act::order_list_t& orders)
{
    if (!dungeon_exists())
        return nullptr;
    const std::optional<successor_request_t> request = take_successor_request(dungeon_instance());
    // The request is taken before the entry is tried, and there is no parent, so the orders stand
    // alone.
    return request ? enter_successor_valet(system, orders, *request, nullptr) : nullptr;
}

std::int32_t store_entry_set_value(std::int32_t kind, const level_record_t& levels)
{
    // The record is looked up or made before the kind's flag is read, which is why a kind that
    // keeps no levels can still end up with a record.
    const created_companion_t found = create_companion(kind, INT32_MAX);
    if (found.record == nullptr)
        return 0;
    const info::unitinf_t* row = find_unitinf(kind);
    if (row == nullptr || (fields::unit_flag_byte(*row, 0x49) & kKeepsLevelRecord) == 0)
        return -1;
    assign_level_record(*found.record, levels);
    return 1;
}

void lift_passive_134_condition(unit::unit_t& unit)
{
    if (unit.has_passive(kSuccessorPassive))
        unit::remove_passives_of(unit, kSuccessorCondition);
}

}  // namespace rothmel::battle::logic
