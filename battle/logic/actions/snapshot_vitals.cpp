/*
 * Reads numbered stats from a pair of snapshots, sets the four vitals and records their changes
 * for the presentation. HP belongs to the snapshot, whereas MP, TP and DP belong to the active
 * player, found through the unit's owner. Reading those three from any unit's snapshot therefore
 * gives the player's values. Setting and recording are separate: set_vital reports nothing, so a
 * caller keeps the old value and passes it with the new one to emit_stat_change.
 */
#include "battle/logic/actions/snapshot_vitals.h"

#include <memory>

#include "base/stored_values.h"
#include "battle/battle_system.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kOtherOffset = 13;
constexpr std::int32_t kLevelStat = 28;

std::shared_ptr<unit::player_unit_t> player_of(const unit::unit_snapshot_t& snapshot)
{
    // The snapshot must have a unit; a unit without an owner gives no player.
    system_t* system = snapshot.unit->owner;
    return system != nullptr ? system->active_player() : nullptr;
}

double player_value(const unit::unit_snapshot_t& snapshot, std::int32_t id, double fallback)
{
    const auto player = player_of(snapshot);
    // With no player the two DP ids read as 0, while the MP and TP ids give the caller's fallback.
    if (!player)
        return id == 9 || id == 13 ? 0.0 : fallback;
    switch (id) {
    case 7:
        return player->player_max_mp();
    case 8:
        return player->player_max_tp();
    case 9:
        return player->max_dp();
    case 11:
        return player->player_mp();
    case 12:
        return player->player_tp();
    // Of the ids that own_stat passes on, only 13 gets here.
    default:
        return player->player_dp_raw();
    }
}

double own_stat(const unit::unit_snapshot_t& self, std::int32_t id, double fallback)
{
    if (id >= 1 && id <= 4) {
        // The ids count from 1 and the arrays from 0: id 3 reads entry 2 of the stats plus entry 2
        // of the adjustments.
        const auto i = static_cast<std::size_t>(id - 1);
        return self.stats[i] + self.adjustments[i];
    }
    switch (id) {
    // Id 5 asks the unit itself for its maximum, id 6 takes the one stored in the snapshot, so the
    // two may differ.
    case 5:
        return self.unit->max_hp();
    case 6:
        return self.max_hp;
    case 10:
        return self.hp_now();
    case kLevelStat:
        return self.unit->level();
    default:
        return player_value(self, id, fallback);
    }
}

// The maximum a cost triple shows next to the vital's new value.
std::int32_t vital_maximum(const unit::unit_snapshot_t& snapshot, std::int32_t vital)
{
    const auto player = player_of(snapshot);
    if (!player)
        return 0;
    if (vital == kVitalMp)
        return player->player_max_mp();
    if (vital == kVitalTp)
        return player->player_max_tp();
    // Any vital other than MP and TP ends here, so callers must pass one of the three. The
    // fraction is cut off: 99.9 shows as 99.
    return truncate_to_int32(player->max_dp());
}

using triple_member_t = act::cost_triple_t act::costs_t::*;

// Gives the member to change rather than a value, so that one piece of code can update any of the
// three triples.
triple_member_t triple_of(std::int32_t vital)
{
    if (vital == kVitalMp)
        return &act::costs_t::mp;
    if (vital == kVitalTp)
        return &act::costs_t::tp;
    return &act::costs_t::dp;
}

void note_cost_change(act::subject_t& subject, const unit::unit_snapshot_t& snapshot, std::int32_t vital,
                      double new_value, double old_value)
{
    // The costs are shared and constant, so a copy is changed and put in their place; whoever
    // holds the old ones keeps the old figures.
    act::costs_t costs = subject.costs ? *subject.costs : act::costs_t{};
    act::cost_triple_t& triple = costs.*triple_of(vital);
    // Tested before the new figures are written, so the first old value survives later changes. MP
    // going from 30 to 20 and then to 15 shows 30 as the old value and 15 as the new.
    if (!triple.present())
        triple.marker = truncate_to_int32(old_value);
    triple.first = truncate_to_int32(new_value);
    triple.second = vital_maximum(snapshot, vital);
    subject.costs = std::make_shared<const act::costs_t>(costs);
}

}  // namespace

double snapshot_stat(const unit::unit_snapshot_t& self, const unit::unit_snapshot_t& other, std::int32_t id,
                     double fallback)
{
    if (id >= 1 && id <= 13)
        return own_stat(self, id, fallback);
    // Ids 14 to 26 are 1 to 13 of the other unit: 18 reads its id 5, and the vital ids 23 to 26
    // become 10 to 13, its current HP, MP, TP and DP.
    if (id > kOtherOffset && id <= kVitalDp)
        return own_stat(other, id - kOtherOffset, fallback);
    if (id == kLevelStat)
        return own_stat(self, id, fallback);
    // Id 27 also ends here, because its meaning depends on a vital that only vital_stat is given.
    return fallback;
}

double vital_stat(const unit::unit_snapshot_t& user, const unit::unit_snapshot_t& target, std::int32_t id,
                  std::int32_t vital, double fallback)
{
    if (id != kVitalMaximum)
        return snapshot_stat(user, target, id, fallback);
    if (vital == kVitalHp)
        return target.max_hp;
    // Needed because the lookup below would find the active player's maximum even for an enemy's
    // snapshot.
    if (std::dynamic_pointer_cast<unit::player_unit_t>(target.unit) == nullptr)
        return fallback;
    switch (vital) {
    case kVitalMp:
        // The snapshots change places, so that the target is the one ids 7 to 9 read from.
        return snapshot_stat(target, user, 7, fallback);
    case kVitalTp:
        return snapshot_stat(target, user, 8, fallback);
    case kVitalDp:
        return snapshot_stat(target, user, 9, fallback);
    default:
        return fallback;
    }
}

bool set_vital(unit::unit_snapshot_t& snapshot, std::int32_t vital, double value)
{
    // True tells the caller that the snapshot's HP was set; a change to the player's MP, TP or DP
    // still returns false.
    if (vital == kVitalHp) {
        snapshot.set_hp(value);
        return true;
    }
    if (auto* player = dynamic_cast<unit::player_unit_t*>(snapshot.unit.get())) {
        // MP and TP are kept whole, so 12.9 is stored as 12; DP keeps its fraction.
        if (vital == kVitalMp)
            player->player_set_mp(truncate_to_int32(value));
        else if (vital == kVitalTp)
            player->player_set_tp(truncate_to_int32(value));
        else if (vital == kVitalDp)
            player->player_set_dp(static_cast<float>(value));
        return false;
    }
    // A valet's TP is the active player's, so the value goes there; without a player nothing is
    // changed.
    if (vital == kVitalTp && dynamic_cast<unit::valet_unit_t*>(snapshot.unit.get()) != nullptr)
        if (const auto player = player_of(snapshot))
            player->player_set_tp(truncate_to_int32(value));
    return false;
}

void emit_stat_change(act::unit_t& record, const unit::unit_snapshot_t& snapshot, std::int32_t vital,
                      double new_value, double delta, double old_value)
{
    if (vital == kVitalHp) {
        // Whether the unit is dying is asked at this moment, so the new HP should be set before
        // the change is recorded.
        record.add_hp_change(delta, snapshot.unit->is_dying() ? 1 : 0, old_value, new_value, snapshot.max_hp);
        // The mark goes by less than one whole point: 0.4 HP counts as down, exactly 1 does not.
        if (new_value < 1.0)
            record.down_mark = 1;
        return;
    }
    if (vital != kVitalMp && vital != kVitalTp && vital != kVitalDp)
        return;
    // Only subject records have costs, so a change of MP, TP or DP on another kind of record is
    // not shown.
    if (auto* subject = dynamic_cast<act::subject_t*>(&record))
        note_cost_change(*subject, snapshot, vital, new_value, old_value);
}

void record_hp_change(act::unit_t& record, const unit::unit_snapshot_t& snapshot, double old_value,
                      double new_value, double delta)
{
    // The old value comes first in this method but last in emit_stat_change. All three numbers are
    // doubles, so a mix-up would still compile.
    emit_stat_change(record, snapshot, kVitalHp, new_value, delta, old_value);
}

}  // namespace rothmel::battle::logic
