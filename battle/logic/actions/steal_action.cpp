/*
 * Moves one item from a target to the acting unit. A hit needs both steal_precheck, which asks
 * whether this pair may steal at all, and has_stealable, which asks whether there is something to
 * take; the AI's test uses the same two. The theft then goes by the target's side: the party loses
 * a weighted pick from its bag, an enemy gives up a held item or a generated one stands in. Both
 * ways end in give_stolen_item, which hands the piece to an enemy thief or adds it to the party's
 * bag.
 */
#include "battle/logic/actions/steal_action.h"

#include <map>
#include <utility>
#include <vector>

#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/actions/theft_generation.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/standing_aura.h"
#include "battle/unit/unit_change_suborders.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

// Looked up as a passive on the target, and only when the party is robbed.
constexpr std::int32_t kTheftImmunity = 12;
// A thief whose record has this flag takes only items of the one race below.
constexpr std::uint32_t kRestrictedThief = 0x02u;
constexpr std::int32_t kRestrictedRace = 0x21000060;
constexpr double kEquippedWeight = 20.0;
constexpr std::int32_t kPartyRobbedLine = 87;
constexpr std::int32_t kStolenLine = 149;
constexpr std::int32_t kNothingStolenLine = 174;
constexpr std::int32_t kKnownByDungeon = 2;
constexpr std::uint32_t kKnownFromStart = 0x01;

// Built once and kept for the run (thread-safe as a function-local static).
const std::map<std::int32_t, double>& theft_weight_table()
{
    static const std::map<std::int32_t, double> table{
        {0x21000020, 3.0},  {0x21000021, 3.0},  {0x21000022, 3.0}, {0x21000023, 3.0},
        {0x21000024, 3.0},  {0x21000030, 6.0},  {0x21000040, 10.0}, {0x21000060, 20.0},
        {0x21000061, 10.0}, {0x21000062, 1.0},  {0x21000063, 10.0}, {0x21000050, 3.0},
    };
    return table;
}

bool restricted(const info::unitinf_t* thief_record)
{
    // A thief without a record counts as unrestricted.
    return thief_record != nullptr && (fields::unit_flag_word(*thief_record) & kRestrictedThief) != 0;
}

// The race test every theft makes of an item: it has a record, of the one race when restricted.
bool takeable(const item_t& item, bool restricted_thief)
{
    return item.info != nullptr && (!restricted_thief || item.info->race_id == kRestrictedRace);
}

// The record is a position in the bag, good only until the bag changes.
struct candidate_t {
    double weight = 0.0;
    std::size_t record = 0;
};

// The total is added to and not reset, so the caller starts it at 0; it has to match the
// candidates' weights for the pick.
std::vector<candidate_t> party_candidates(const item_container_t& items, bool restricted_thief, double& total)
{
    std::vector<candidate_t> candidates;
    for (std::size_t i = 0; i < items.records.size(); ++i) {
        const item_t& item = items.records[i];
        if (is_cursed_equipment(item) || item.info == nullptr)
            continue;
        // Weights go by piece or stack and not by count. For an unrestricted thief a piece with an
        // owner weighs 20 whatever its race, so next to a single stack of race 0x21000062, which
        // weighs 1, it is taken 20 times out of 21. A restricted thief picks evenly among the one
        // race.
        double weight = 0.0;
        if (restricted_thief)
            weight = item.info->race_id == kRestrictedRace ? 1.0 : 0.0;
        else
            weight = item.individual() && item.owner() != 0 ? kEquippedWeight : theft_weight(item.info->race_id);
        if (weight == 0.0)
            continue;
        candidates.push_back({weight, i});
        total += weight;
    }
    return candidates;
}

// The stolen piece as it leaves the inventory: unworn, or one of a stack.
item_t stolen_copy(const item_t& record)
{
    item_t copy = record;
    // An individual piece loses its first word, as give_stolen_item refuses the party a piece that
    // still has an owner. A stack gives up one piece, so the copy must not carry the whole count.
    if (copy.individual())
        copy.words[0] = 0;
    else
        copy.stack.count = 1;
    return copy;
}

// Known at once when the dungeon already knows the kind, unless the record says it all already.
void identify_if_known(item_t& item)
{
    const std::uint32_t state = item.flags & (item_flags::unidentified | item_flags::identified);
    // Knowledge from the start counts only while neither state flag is set; an item marked
    // unidentified still goes on to the dungeon's entry.
    const bool known_kind = state == 0 && item.info != nullptr && (item.info->flags & kKnownFromStart) != 0;
    if ((state & item_flags::identified) != 0 || known_kind)
        return;
    if (dungeon_flag_entry(item.id).magnitude == kKnownByDungeon)
        identify(item);
}

}  // namespace

double theft_weight(std::int32_t race)
{
    const auto& table = theft_weight_table();
    const auto found = table.find(race);
    // A race missing from the table weighs 0 and is never a candidate for an unrestricted thief.
    // has_stealable does not look at weights, so a hit on the party can still end with nothing
    // stolen.
    return found != table.end() ? found->second : 0.0;
}

bool steal_precheck(unit::unit_t& thief, unit::unit_t& target)
{
    if (target.excluded_as_enemy() || is_player_character(thief) || is_valet(target))
        return false;
    if (!is_player_side(thief)) {
        const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&thief);
        if (enemy == nullptr)
            return false;
        // An enemy already holding something does not steal again, unless its hostility has the
        // boss bit.
        return (unit::hostile_byte(thief.sides) & kBossHostility) != 0 || enemy->level_record().held_items.empty();
    }
    const item_container_t& items = items_container().view();
    // A party-side thief needs room for one more record before anything is taken.
    return items.records.size() < items.limit;
}

bool has_stealable(unit::unit_t& target, const info::unitinf_t* thief_record)
{
    const bool restricted_thief = restricted(thief_record);
    if (is_player_side(target)) {
        const auto& records = items_container().view().records;
        return std::ranges::any_of(records, [&](const item_t& item) {
            // Cursed equipment is left out here just as in party_candidates, so a bag with nothing
            // else is no target.
            return takeable(item, restricted_thief) && !is_cursed_equipment(item);
        });
    }
    auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&target);
    if (enemy == nullptr)
        return false;
    // The first theft by a restricted thief cannot come up empty for lack of held items, since
    // steal_from_enemy turns to the fallback item; afterwards the enemy's saved entries decide.
    if (restricted_thief && !enemy->ai().has_stolen)
        return true;
    return enemy->any_saved_entry([&](const item_t& item) { return takeable(item, restricted_thief); });
}

std::int32_t steal_ai_test(unit::unit_t& thief, unit::unit_t& target, const info::skillinf_t&, std::int32_t prior)
{
    if (steal_precheck(thief, target) && has_stealable(target, thief.record))
        return kAiGood;
    // Reached when the theft is not possible: a thief with the boss bit and a prior answer of 1
    // gets kAiNotGood, all others kAiNoteDirection.
    return (unit::hostile_byte(thief.sides) & kBossHostility) != 0 && prior == 1 ? kAiNotGood
                                                                                 : kAiNoteDirection;
}

bool steal_t::is_hit(unit::unit_snapshot_t& target)
{
    unit::unit_t& thief = *user->unit;
    if (!steal_precheck(thief, *target.unit))
        return false;
    // The search runs once per target number and its answer is kept, so a later call still sees a
    // hit after the theft has taken the item. The precheck above is not kept and runs each time.
    const auto [at, added] = hit_memo.emplace(target.unit->serial, 0);
    if (added)
        at->second = has_stealable(*target.unit, thief.record) ? 1 : 0;
    return at->second != 0;
}

bool steal_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    // The hit state is tested first, so a target that was missed is never searched or entered in
    // the memo.
    if (hit_state(*subject) < kHit || !is_hit(target))
        return false;
    if (is_player_side(*target.unit))
        return steal_from_party(target);
    if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(target.unit.get()))
        return steal_from_enemy(target, *enemy);
    return false;
}

bool steal_t::steal_from_party(unit::unit_snapshot_t& target)
{
    unit::unit_t& thief = *user->unit;
    // Immunity is no part of is_hit: the action still hits, and the failure shows as a line of its
    // own.
    if (target.unit->has_passive(kTheftImmunity)) {
        push_unit_line(*order, kNothingStolenLine, thief);
        return false;
    }
    item_container_t& items = items_container().view_for_update();
    double total = 0.0;
    std::vector<candidate_t> candidates = party_candidates(items, restricted(thief.record), total);
    const candidate_t* chosen = candidates.empty() ? nullptr : theft_pick(candidates, total);
    if (chosen == nullptr) {
        push_unit_line(*order, kNothingStolenLine, thief);
        return false;
    }
    // Copied before the erase, after which the position may name another record or none.
    const item_t stolen = stolen_copy(items.records[chosen->record]);
    items.erase_one(chosen->record, false);
    if (!give_stolen_item(target, stolen, kPartyRobbedLine)) {
        push_unit_line(*order, kNothingStolenLine, thief);
        return false;
    }
    // The lost piece may have been a worn one, so the player's standing aura is worked out again
    // and any change is queued on the order.
    if (auto* player = dynamic_cast<unit::player_unit_t*>(target.unit.get())) {
        unit::update_standing_aura(*player, player->pc(), [&](bool on) {
            unit::unit_change_suborders_t(*order, *player, 0).push_aura_so(on);
        });
    }
    return true;
}

bool steal_t::give_stolen_item(unit::unit_snapshot_t& target, const item_t& item, std::int32_t message)
{
    // An id of 0 stands for no item.
    if (item.id == 0)
        return false;
    unit::unit_t& thief = *user->unit;
    // The message serves an enemy thief only; a theft by the party's side uses kStolenLine
    // whatever was passed.
    if (!is_player_side(thief)) {
        auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&thief);
        if (enemy == nullptr)
            return false;
        enemy->give_item(item);
        target.items_changed = true;
        push_item_line(*order, message, item);
        keep_away(thief);
        return true;
    }
    item_container_t& items = items_container().view_for_update();
    // Refuses a piece that still belongs to someone and anything the bag's own check does not
    // allow.
    if ((item.individual() && item.owner() != 0) || items.check_item(item) != item_allowed)
        return false;
    item_t added = item;
    // Done on the copy before it is added and logged, so the bag and the line show the item in the
    // same state.
    identify_if_known(added);
    items.add(added);
    target.items_changed = true;
    push_item_line(*order, kStolenLine, added);
    return true;
}

bool steal_t::steal_from_enemy(unit::unit_snapshot_t& target, unit::unit_t& enemy_unit)
{
    // The caller must pass an enemy unit, as this cast does not check; compute has already done so
    // with its dynamic_cast.
    auto& enemy = static_cast<unit::enemy_unit_t&>(enemy_unit);
    unit::unit_t& thief = *user->unit;
    const bool restricted_thief = restricted(thief.record);
    item_t taken = enemy.take_held_item([&](const item_t& item) { return takeable(item, restricted_thief); });
    // Sources are tried in turn: a held item, then a generated one for an unrestricted thief, then
    // the fallback. Without a system only the held items count.
    if (taken.id == 0 && system != nullptr) {
        if (!restricted_thief)
            taken = generated_theft_item(*system);
        if (taken.id == 0)
            taken = fallback_theft_item(*system);
    }
    if (taken.id == 0)
        return false;
    // Set once there is an item in hand and before it is handed over. From then on has_stealable
    // makes a restricted thief look at the enemy's saved entries.
    enemy.ai().has_stolen = true;
    return give_stolen_item(target, taken, kStolenLine);
}

}  // namespace rothmel::battle::logic
