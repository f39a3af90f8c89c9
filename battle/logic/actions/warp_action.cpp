/*
 * Carries out a warp on each target and decides whether the AI wants one. global_before_compute
 * works on the whole target list and, when a unit of the player's side is in it, adds the missing
 * living party members and sorts them to the front. compute then takes one target: it tries a cell
 * beside a party member listed earlier, and otherwise gathers, filters and picks a cell through
 * the warp_landing.h functions. The order of the list matters, because land_beside_party walks
 * back through the order's subjects from the unit's own entry. Both routes end in warp_unit_to,
 * which keeps holds, the subject and the hide marker in step with the move.
 */
#include "battle/logic/actions/warp_action.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "battle/act/battle_utilities.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/called_units.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/actions/warp_landing.h"
#include "battle/support/chain_scans.h"
#include "battle/support/order_emission.h"
#include "battle/support/order_makers.h"
#include "battle/support/unit_geometry.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/held_release.h"
#include "battle/unit/hold.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kRecordEventVariant = 1;
constexpr std::int32_t kSelfWarpVariant = 2;
constexpr std::int32_t kSelfWarpOtherVariant = 3;
constexpr std::uint8_t kNoVariantFlag = 0x02;  // of byte 85
constexpr std::int32_t kSelfWarpLine = 150;
constexpr std::int32_t kSelfWarpOtherLine = 214;
constexpr std::int32_t kHostileSelfWarpLine = 131;
constexpr std::int32_t kWarpLine = 132;
constexpr std::uint32_t kCompanionSide = 0x02u;
constexpr std::size_t kSightFlagsByte = 0x33;
constexpr std::uint8_t kHidesPlayer = 0x80;

// A fraction below one whole point counts as dead: 0.9 fails, 1.0 passes.
bool alive(const unit::unit_t& unit) { return unit.stored_hp() >= 1.0; }

bool has_friendly_side(const unit::unit_t& unit) { return unit::friendly_byte(unit.sides) != 0; }

// The living player and companions, the player first, in chain order.
std::vector<std::shared_ptr<unit::unit_t>> living_party(system_t& system)
{
    std::vector<std::shared_ptr<unit::unit_t>> party;
    if (const auto player = system.active_player(); player && alive(*player))
        party.push_back(player);
    chain_for_each(system, [&party](unit::unit_t& valet) {
        if (alive(valet))
            party.push_back(valet.shared_unit());
    });
    return party;
}

// The player 1, the companions after it in chain order.
std::map<const unit::unit_t*, std::int32_t> party_ranks(system_t& system)
{
    std::map<const unit::unit_t*, std::int32_t> ranks;
    std::int32_t counter = 0;
    if (const auto player = system.active_player()) {
        counter = 1;
        ranks[player.get()] = 1;
    }
    // The counter advances even for a unit that already has a rank, so a repeat keeps its first
    // rank and leaves a gap, which a sort does not mind. Without an active player the first
    // companion gets rank 1.
    chain_for_each(system, [&](unit::unit_t& valet) { ranks.try_emplace(&valet, ++counter); });
    return ranks;
}

// The unmarked traps under the player join the ones its controller noted.
void note_traps_under(system_t& system, unit::unit_t& unit)
{
    if (!player_bit(unit) || dynamic_cast<unit::player_unit_t*>(&unit) == nullptr)
        return;
    // The callback returns false for each object so that the scan goes on and notes every matching
    // trap, not just the first.
    system.lowers.any_in_area(unit.area(), [&unit](unit::lower_t& object) {
        if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object); trap != nullptr && !trap->state.ext) {
            // The set is created with the first trap to note; a serial noted before changes
            // nothing.
            std::unique_ptr<std::set<serial_t>>& noted = unit.pc().noted_traps;
            if (!noted)
                noted = std::make_unique<std::set<serial_t>>();
            noted->insert(trap->serial);
        }
        return false;
    });
}

// The hold's entries leave the unit, the change shown; false without a unit.
bool release_hold(act::action_t& order, const std::shared_ptr<unit::unit_t>& unit)
{
    // The result tells whether there was a unit, not whether an entry was removed: warp_unit_to
    // uses it to decide if the held partner has to be tried.
    if (!unit)
        return false;
    const unit::entries_change_t removal = unit::remove_passives_of(*unit, unit::kHoldCondition);
    // The entries from before the removal go in next to the current ones, so this must run after
    // remove_passives_of; with nothing removed no change is emitted.
    if (removal.changed)
        unit::apply_condition(order, *unit, removal.before, unit::entry_sources(*unit), {}, 0, -1);
    return true;
}

// A living companion under condition 0x24000012 or 0x24000021.
bool chain_valet_has_condition(system_t& system)
{
    return walk_valet_chain(system, [](unit::unit_t& valet) {
        return alive(valet) && (valet.own_set_contains(0x24000012) || valet.own_set_contains(0x24000021));
    });
}

bool hidden_by_condition(unit::unit_t& player)
{
    // Ids without a row are passed over, and one row with the bit is enough.
    for (const std::int32_t id : unit::entry_sources(player))
        if (const info::conditioninf_t* row = find_conditioninf(id))
            if ((fields::read_at<std::uint8_t>(*row, kSightFlagsByte) & kHidesPlayer) != 0)
                return true;
    return false;
}

bool player_dying(unit::unit_t& actor)
{
    // An actor without a battle, or a battle without an active player, counts as the player not
    // dying.
    const auto player = actor.owner != nullptr ? actor.owner->active_player() : nullptr;
    return player && player->is_dying();
}

}  // namespace

bool warp_t::global_before_compute(target_list& targets)
{
    const bool party_warps = std::ranges::any_of(targets, [](const auto& t) { return has_friendly_side(*t->unit); });
    if (party_warps && system != nullptr) {
        std::vector<std::shared_ptr<unit::unit_t>> party = living_party(*system);
        // Members already targeted are dropped from the party, so no unit is added twice and
        // warped twice.
        std::erase_if(party, [&targets](const auto& member) {
            return std::ranges::any_of(targets, [&member](const auto& t) { return t->unit == member; });
        });
        // With nobody to add, the list keeps the order it came in and is not sorted.
        if (!party.empty()) {
            for (const auto& member : party)
                targets.push_back(std::make_unique<unit::unit_snapshot_t>(member));
            const auto ranks = party_ranks(*system);
            const auto rank_of = [&ranks](const auto& t) {
                const auto found = ranks.find(t->unit.get());
                // Units outside the party get the highest rank and go behind it, the stable sort
                // keeping their order. Targets enemy and second companion, joined by the player
                // and the first companion, have ranks INT_MAX, 3, 1, 2 and end as player, first,
                // second, enemy.
                return found != ranks.end() ? found->second : INT_MAX;
            };
            std::ranges::stable_sort(targets, {}, rank_of);
        }
    }
    return std::ranges::any_of(targets, [](const auto& t) { return alive(*t->unit); });
}

bool warp_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    if (!alive(unit) || on_kind5_object(target) || system == nullptr)
        return false;
    // This has to come before the move, since it reads the area the unit still covers.
    note_traps_under(*system, unit);
    // A unit that lands here returns before log_warp, so it gets no log line of its own.
    if (has_friendly_side(unit) && land_beside_party(subject, unit))
        return true;
    // An empty list is fine from here on: the two filters leave it empty or return early, and
    // pick_destination then looks for a free room cell. The distance filter measures from the area
    // the unit is about to leave.
    warp_cells_t candidates = warp_candidates(*system, param_word(1));
    keep_distant_candidates(candidates, unit.area());
    keep_landing_cells(*system, unit, candidates);
    warp_unit_to(subject, unit, pick_destination(*system, unit, candidates));
    log_warp(unit);
    return true;
}

bool warp_t::land_beside_party(subject_ref_t subject, unit::unit_t& unit)
{
    const std::vector<act::subject_t>& subjects = order->targets;
    const auto number = static_cast<std::int32_t>(unit.serial);
    const auto own = std::ranges::find_if(subjects, [number](const act::subject_t& s) { return s.unit == number; });
    // Without an own entry there is no "earlier" to walk back from, and without a record no shape
    // to search with; compute then goes on to the ordinary candidates.
    if (own == subjects.end() || unit.record == nullptr)
        return false;
    std::optional<stratum::horizontal_t> toward;
    const auto player = system->active_player();
    if (player && system->floor() != nullptr && !act::is_cell_free(*system->floor(), player->position()))
        toward = player->position();
    // The search direction is the opposite of the unit's facing: 6 gives (6 + 4) % 8 = 2. A facing
    // outside 0 to 7 gives -1.
    const std::int32_t dir = unit.dir >= 0 && unit.dir < 8 ? (unit.dir + 4) % 8 : -1;
    const placement_query_t shape{false, unit.record->type, unit.record->size, unit.race(), system};
    // The reverse iterator made from own points at the entry before it, so own at index 2 visits 1
    // and then 0, and the first entry visits none.
    for (auto earlier = std::make_reverse_iterator(own); earlier != subjects.rend(); ++earlier) {
        if (unit::friendly_byte(static_cast<std::uint32_t>(earlier->flags)) == 0)
            continue;
        const auto member = system->find_unit(static_cast<serial_t>(earlier->unit));
        if (!member)
            continue;
        // The member's position is read now, so one that has already moved is joined at its new
        // cell.
        const cell_search_t found = find_free_cell_near(member->position(), dir, shape, 0, toward);
        if (found.found) {
            warp_unit_to(subject, unit, {found.x, found.z});
            return true;
        }
    }
    return false;
}

void warp_t::warp_unit_to(subject_ref_t subject, unit::unit_t& unit, stratum::horizontal_t cell)
{
    // The held partner is tried only when lock_chain gives no unit.
    if (!release_hold(*order, unit::lock_chain(unit)))
        release_hold(*order, held_partner(unit));
    // A warp onto the unit's own cell makes no move_to call; for the player, player_cell is reset
    // instead.
    if (unit.position() == cell) {
        if (player_bit(unit) && dynamic_cast<unit::player_unit_t*>(&unit) != nullptr)
            system->player_cell = -1;
    } else {
        unit.move_to(cell);
    }
    // Read after the move, so the subject gets the cells of the destination.
    subject->cells2 = unit.area();
    queue_pending_unit(unit.shared_unit());
    update_hold_in_order({order, nullptr}, unit);
    if (unit::hostile_byte(unit.sides) != 0) {
        // The marker stays hidden while the flag lives, which its discard order ends.
        auto flag = std::make_shared<std::int32_t>(0);
        append_suborder(*order, make_hide_marker(unit.serial, flag));
        // The flag is moved away here, so the marker that shares it has to be made first.
        append_suborder(*order, std::make_unique<act::discard_object_t<6>>(std::move(flag)));
    }
    if (skill_use != nullptr && skill_use->stats_record != nullptr && param_word(0) == kRecordEventVariant)
        subject->voice_kinds.push_back(kCalledByRecordEvent);
}

void warp_t::log_warp(unit::unit_t& unit)
{
    std::int32_t line = kWarpLine;
    // Only a user warping itself can get another line than 132. With the flag of byte 85 set,
    // variant 2 is read as 0, so a hostile user gets 131 and one that is not hostile 132.
    if (user != nullptr && user->unit.get() == &unit) {
        const std::int32_t variant = (effect->flags_85[0] & kNoVariantFlag) == 0 ? param_word(0) : 0;
        if (variant == kSelfWarpVariant)
            line = kSelfWarpLine;
        else if (variant == kSelfWarpOtherVariant)
            line = kSelfWarpOtherLine;
        else if (unit::hostile_byte(unit.sides) != 0)
            line = kHostileSelfWarpLine;
    }
    bttext_message_t message = bttext_plain_text(line, 0);
    if (message.text.empty())
        return;
    bttext_put_unit_of(message, unit);
    log_text_t text(std::u16string_view(message.text));
    show_log_push_2(*order, text);
}

bool warp_ai_wants(unit::unit_t& actor, unit::unit_t& candidate)
{
    if (candidate.excluded_as_enemy())
        return false;
    const std::uint32_t actor_side = unit::friendly_byte(actor.sides);
    const std::uint32_t candidate_side = unit::friendly_byte(candidate.sides);
    // Equal when both units are on the player's side or both are off it, whatever the exact side
    // bits.
    if ((actor_side == 0) == (candidate_side == 0)) {
        if (candidate.is_dying())
            return true;
        // Between units of one side that are not dying, only companion to companion can still be
        // wanted.
        if ((candidate_side & kCompanionSide) == 0 || (actor_side & kCompanionSide) == 0)
            return false;
        return player_dying(actor);
    }
    // An actor off the player's side wants any candidate on it; the condition tests below concern
    // only actors of the player's side.
    if (actor_side == 0)
        return true;
    if (actor.owner == nullptr)
        return true;
    if (chain_valet_has_condition(*actor.owner))
        return false;
    const auto player = actor.owner->active_player();
    // The hiding conditions count only for a living player; a missing or dying one leaves the
    // enemy wanted.
    if (!player || player->is_dying())
        return true;
    return !hidden_by_condition(*player);
}

std::int32_t warp_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    return warp_ai_wants(actor, candidate) ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
