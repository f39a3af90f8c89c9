/*
 * Runs the end of a turn for companions and enemies as a fixed sequence: mark the AI's turn, take
 * the turn step, advance conditions, collect HP changes into one record and apply that record
 * last. Orders go to the caller's list in the same sequence. Once the battle's result is decided,
 * a full companion turn end does nothing and an enemy's stops after its opening order.
 */
#include "battle/unit/npc_turn_end.h"

#include <cmath>

#include "battle/act/context_orders.h"
#include "battle/battle_system.h"
#include "battle/unit/enemy_sleep.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/hp_accumulator.h"
#include "battle/unit/hp_change_apply.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_conditions.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/unit/turn_hp_changes.h"
#include "battle/unit/unit_statistics.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::unit {

namespace {


// Marks the AI's turn as ended and uses up its two step engines' draw of the turn; true when an
// earlier turn end had been marked.
bool end_ai_turn(npc_unit_t& unit)
{
    logic::ai_t& ai = unit.ai();
    const bool ended_before = ai.turn_ended;
    ai.turn_ended = true;
    // Both engines move on by one draw at each marked turn end, whether or not the turn used them,
    // so the later random sequence depends on this call being made once per turn.
    ai.move_engine.discard(1);
    ai.pick_engine.discard(1);
    return ended_before;
}

bool player_has_tp(system_t* battle)
{
    if (battle == nullptr)
        return false;
    const std::shared_ptr<player_unit_t> player = battle->active_player();
    return player && player->player_tp() > 0;
}

// Whole HP regenerated from the valet's accumulator, added to the record.
void add_valet_regeneration(valet_unit_t& valet, hp_change_t& record)
{
    // NaN marks a base that no earlier step filled in.
    if (std::isnan(record.base_hp))
        record.base_hp = valet.max_hp();
    if (player_has_tp(valet.owner))
        accumulate_hp(valet.general, regeneration_parts(valet, record.base_hp));
    // Whole units are taken even when the player has no TP; only the adding of new parts stops
    // then.
    std::int32_t whole = take_whole_units(valet.general);
    if (valet.owner != nullptr && (valet.owner->difficulty_flags() & kDifficultyMildTurnLosses) != 0 && whole < -1)
        whole = -1;
    record.total = saturating_add(record.total, whole);
    // A cause set while the changes were collected is kept.
    if (whole < 0 && record.cause == -1)
        record.cause = kTurnLossCause;
}

}  // namespace

bool battle_result_decided() { return result_section().get().result != -1; }

void valet_turn_end(valet_unit_t& valet, act::order_list_t& orders, unit_t* other, bool full)
{
    hp_change_t record;
    if (full) {
        if (battle_result_decided())
            return;
        const bool ended_before = end_ai_turn(valet);
        valet.turn_step(orders, false, nullptr);
        turn_end_conditions(valet, orders, other, false);
        collect_turn_hp_changes(valet, orders, other, record, kAllHpChanges, false);
        // The first marked turn end gives no regeneration, because ended_before is still false.
        if (ended_before && !valet.has_passive(kNoTurnHealingKind) && valet.stored_hp() >= 1.0)
            add_valet_regeneration(valet, record);
    } else {
        collect_turn_hp_changes(valet, orders, other, record, kAllHpChanges, false);
    }
    apply_hp_then_npc_death(orders, valet, record, other);
}

void enemy_turn_end(enemy_unit_t& enemy, act::order_list_t& orders, unit_t* other)
{
    append_about(orders, std::make_shared<act::on_enemy_t>(), enemy, other);
    if (battle_result_decided())
        return;
    end_ai_turn(enemy);
    const bool time_stopped = enemy.owner != nullptr && enemy.owner->field_conditions.time_stop > 0;
    if (!time_stopped) {
        // An enemy that falls asleep leaves here, so its cooldown, step, conditions and HP changes
        // are all skipped for this turn.
        if (enemy.has_passive(kSleepKind) && enemy_sleep_check(enemy, orders, other))
            return;
        logic::ai_t& ai = enemy.ai();
        if (ai.cooldown_turns > 0)
            --ai.cooldown_turns;
        enemy.turn_step(orders, false, nullptr);
    }
    // Stopped time skips sleep, cooldown and step, but conditions and HP changes still run and are
    // told of it.
    turn_end_conditions(enemy, orders, other, time_stopped);
    hp_change_t record;
    collect_turn_hp_changes(enemy, orders, other, record, kAllHpChanges, time_stopped);
    apply_hp_then_unit_death(orders, enemy, record, other);
}

}  // namespace rothmel::battle::unit
