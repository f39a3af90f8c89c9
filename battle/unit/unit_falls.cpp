/*
 * Ends the battle presence of the player or a companion. For the player, the feller's side and
 * identity become flag bits and a value, the reason then adjusts the bits, and the outcome is
 * stored if no result stands yet. For a companion, what depends on its passives and position is
 * read first, then it is released, its entries are cleared and its presentation is handed back.
 * The order form wraps this and adds the hiding and darkness orders.
 */
#include "battle/unit/unit_falls.h"

#include <array>

#include "battle/battle_system.h"
#include "battle/unit/death_presentation.h"
#include "battle/unit/field_effect_ends.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kLeavesRecordKind = 134;
constexpr std::int32_t kFallResult = 3;
constexpr std::uint32_t kSelfOrUnknown = 0x40u;
constexpr std::uint32_t kByField = 0x20u;
constexpr std::uint32_t kByTrap = 0x80u;
constexpr std::uint32_t kMarkedResult = 0x02u;
constexpr std::uint32_t kSpecialFall = 0x01u;

// The felling side's bits: friendly 0x01 and 0x02, hostile 0x01, 0x04 and 0x02.
std::uint32_t side_bits(std::uint32_t friendly, std::uint32_t hostile)
{
    // Friendly bits keep their places; hostile 0x01, 0x04 and 0x02 move to 0x04, 0x08 and 0x10.
    // Friendly 0x01 with hostile 0x06 gives 0x19, clear of the cause bits from 0x20 up.
    return (friendly & 0x01u) | (friendly & 0x02u) | ((hostile & 0x01u) << 2) | ((hostile & 0x04u) << 1) |
           ((hostile & 0x02u) << 3);
}

bool is_player_character(std::int32_t id) { return id == 10 || id == 20 || id == 30; }

bool boss_alive(const system_t& system)
{
    for (const auto& [serial, unit] : system.units)
        if (is_boss(*unit) && unit->stored_hp() >= 1.0)
            return true;
    return false;
}

struct fall_flags_t {
    std::uint32_t flags = 0;
    std::uint32_t flags2 = 0;
    std::int32_t value = 0;
};

fall_flags_t felled_by(const unit_t* killer, const player_unit_t& player, const felling_party_t* party)
{
    fall_flags_t out;
    // A known killer wins over the party, which is not looked at then. With neither, the fall
    // counts as self or unknown with value 0.
    if (killer != nullptr) {
        out.flags = (killer == &player ? kSelfOrUnknown : 0) | side_bits(friendly_byte(killer->sides), hostile_byte(killer->sides));
        out.value = killer->record != nullptr ? killer->record->id : 0;
    } else if (party != nullptr) {
        out.flags = (party->id == player.race() ? kSelfOrUnknown : 0) | side_bits(party->friendly, party->hostile);
        out.value = party->id;
    } else {
        out.flags = kSelfOrUnknown;
    }
    // Ids 10, 20 and 30 are not stored as a feller: the value returns to 0 and the self-or-unknown
    // bit is set instead.
    if (is_player_character(out.value)) {
        out.flags |= kSelfOrUnknown;
        out.value = 0;
    }
    return out;
}

void apply_reason(fall_flags_t& fall, std::int32_t reason)
{
    // Has to follow felled_by, because several cases clear the self-or-unknown bit it may have
    // set. The side bits stay, and a reason not listed changes nothing.
    switch (reason) {
    case kFallByField: fall.flags = (fall.flags & ~kSelfOrUnknown) | kByField; break;
    case kFallSelf: fall.flags |= kSelfOrUnknown; break;
    case kFallByTrap: fall.flags = (fall.flags & ~kSelfOrUnknown) | kByTrap; break;
    case kFallSpecial:
        fall.flags &= ~kSelfOrUnknown;
        fall.flags2 |= kSpecialFall;
        break;
    default: break;
    }
}

void hand_presentation_back(const unit_t& unit)
{
    if (unit.owner != nullptr)
        unit.owner->actors.attach_presentation.call(unit.serial);
}

}  // namespace

void record_player_fall(const unit_t* killer, player_unit_t& player, std::int32_t reason,
                        const felling_party_t* party)
{
    // Comes before the result check, so it also happens when a result is already stored.
    hand_presentation_back(player);
    // Only -1 lets a result be written. The value stored below is 3, so a further fall stops here
    // until the section is set back to -1.
    if (result_section().get().result != -1)
        return;
    fall_flags_t fall = felled_by(killer, player, party);
    // This battle's mark: the script variable the sacrifice also sets outlives the battle.
    if (player.owner != nullptr && player.owner->turn_end.result_mark != 0)
        fall.flags2 |= kMarkedResult;
    apply_reason(fall, reason);
    // In the packed flags, 0x40 with a second byte of 0x02 becomes 0x240.
    result_t& result = result_section().for_update();
    result.result = kFallResult;
    result.value = fall.value;
    // The flags byte, then the second flags byte above it.
    result.flags = (fall.flags & 0xFFu) | (fall.flags2 << 8);
    result.boss_alive = player.owner != nullptr && boss_alive(*player.owner);
}

void valet_fall(valet_unit_t& valet)
{
    // Must run before the entries are cleared below, which would take away the passive asked for
    // here.
    if (valet.has_passive(kLeavesRecordKind)) {
        const level_record_t& levels = valet.level_record();
        // All eight values are replaced together; a companion without a record stores id 0 in the
        // seventh.
        dungeon_instance().for_update().extra = std::array<std::int32_t, 8>{
            valet.position().x, valet.position().z, valet.dir,
            levels.level,       levels.best_level,  levels.exp,
            valet.record != nullptr ? valet.record->id : 0, valet.summon_source_id};
    }
    valet.release_from_battle();
    clear_entries(valet);
    hand_presentation_back(valet);
}

void valet_fall_orders(act::order_list_t& orders, valet_unit_t& valet, unit_t* other, std::int32_t hide_value)
{
    // Kept in a local because valet_fall clears the entries, after which the answer could be lost.
    const bool dark = valet.has_passive(kDarknessKind);
    valet_fall(valet);
    orders.push_back(make_dead_to_hide(valet, true, hide_value));
    // The darkness update follows the hiding order in the list and needs the owner.
    if (dark && valet.owner != nullptr)
        push_show_dark(*valet.owner, orders, other, true);
}

void deactivate_valet(const valet_unit_t& valet) { set_valet_active(valet.valet_id, false); }

}  // namespace rothmel::battle::unit
