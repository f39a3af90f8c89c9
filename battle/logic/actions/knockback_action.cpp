/*
 * Blows the hit targets away after the order's targets have been computed, then turns the outcome
 * into crash damage, pile-up records and log lines. For each target knockback_push moves the units
 * and fills a set of push records, from which pile_up handles the units struck on the way and
 * stop_against whatever ended the movement. Targets are handled one after another on the live map,
 * so an earlier push changes where later ones start and which units are exempt. The AI test makes
 * the same push on the real units and then puts them back.
 */
#include "battle/logic/actions/knockback_action.h"

#include <algorithm>
#include <vector>

#include "battle/act/pileup_chain.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/collision_damage.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kFriendBlownLine = 199;
constexpr std::int32_t kFoeBlownLine = 200;
constexpr std::int32_t kCrashLine = 201;
constexpr std::int32_t kWallLine = 202;
constexpr std::int32_t kPushedLine = 203;
constexpr std::int32_t kPileupFlags = 12;
constexpr std::int32_t kUnguardedPassive = 134;
constexpr std::size_t kSightByte = 0x33;  // of a btCondition row: negative when it hides the player

// Gives the opposite of eight directions, always within 0 to 7: 6 becomes 2. The second modulo
// handles negative input, where -5 gives -1 and then 7.
std::int32_t turned_around(std::int32_t direction) { return ((direction + 4) % 8 + 8) % 8; }

// Left squared because it only serves for ordering by distance.
float squared_distance(const stratum::both_edge_t& a, const stratum::both_edge_t& b)
{
    const stratum::float_point_t ca = stratum::rect_center(a), cb = stratum::rect_center(b);
    return (ca.x - cb.x) * (ca.x - cb.x) + (ca.z - cb.z) * (ca.z - cb.z);
}

bool names(const act::crash_t* crash, std::int32_t number) { return crash != nullptr && crash->unit == number; }

// Must be called after the push and after the unit has been turned, since it takes the current
// area as the end position and the current `dir` as the strike class.
std::shared_ptr<act::pileup_t> make_pileup(unit::unit_t& unit, const stratum::both_edge_t& from)
{
    auto pileup = std::make_shared<act::pileup_t>();
    pileup->unit = static_cast<std::int32_t>(unit.serial);
    pileup->sub_id = unit.race();
    pileup->row = unit.record;
    pileup->flags = record_shows_events(unit.record) ? kPileupFlags : 0;
    pileup->strike_class = unit.dir;
    pileup->cells = from;
    pileup->cells2 = unit.area();
    return pileup;
}

// The new pile-up goes to the end of the subject's chain of struck units.
void append_pileup(act::subject_t& subject, const std::shared_ptr<act::pileup_t>& pileup)
{
    // The pile-ups form a linked chain: the subject holds the first, and each one holds the next.
    const std::vector<act::pileup_t*> chain = act::pileup_chain(subject);
    if (chain.empty())
        subject.pileups = pileup;
    else
        chain.back()->pileups = pileup;
}

void log_wall(act::action_t& order, const unit::unit_t& target)
{
    bttext_message_t message = bttext_plain_text(kWallLine, 0);
    // Without a text for the wall line nothing is logged.
    if (message.text.empty())
        return;
    bttext_put_col(message, unit::hostile_byte(target.sides) != 0 ? kFoeColour : kFriendColour);
    push_show_log_shared<6>(order, log_text_t(std::u16string_view(message.text)));
}

// The player's sight matters: a condition of the player hides it, or some unit guards or leaves
// itself open.
bool player_sight_matters(system_t& system, unit::unit_t& player)
{
    for (const std::int32_t id : unit::entry_sources(player))
        if (const info::conditioninf_t* condition = find_conditioninf(id))
            if (fields::read_at<std::int8_t>(*condition, kSightByte) < 0)
                return true;
    if (any_unit_with_passive_131(system, false))
        return true;
    return std::ranges::any_of(system.units, [](const auto& entry) {
        return entry.second && entry.second->stored_hp() >= 1.0 && entry.second->has_passive(kUnguardedPassive);
    });
}

// False when sight does not matter or there is no active player or basic attack, so the AI then
// sees no objection to the push.
bool leaves_attack_cells(system_t& system, const push_records_t& records)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player || !player_sight_matters(system, *player))
        return false;
    const info::skillinf_t* attack = player->attack_skill().row;
    if (attack == nullptr)
        return false;
    for (const auto& [unit, origin] : records.origins)
        if (unit->area() != origin && !target_in_attack_cells(*player, *unit, *attack))
            return true;
    return false;
}

}  // namespace

void knockback_t::global_after_compute(target_list& targets, std::int32_t)
{
    // Targets killed by this order are collected before the first push, because knockback_push
    // needs them standing for as long as it runs. The set is shared by all targets and also handed
    // to the collision damage.
    body_set_t bodies;
    for (const auto& target : targets)
        if (target->unit->stored_hp() < 1.0)
            bodies.insert(target->unit);
    std::vector<std::shared_ptr<unit::unit_t>> knocked;
    for (const auto& target : targets) {
        // The search returns the position after the record, so 0 means none and the index is one
        // less.
        const std::size_t after = rfind_target_record(order->targets, *target->unit);
        if (after == 0)
            continue;
        knocked.push_back(target->unit);
        knockback_target(subject_ref_t(*order, after - 1), *target->unit, bodies);
    }
    if (param_word(2) == 0)
        return;
    // A separate pass, so the turn starts from the direction each unit has once all pushes are
    // over. The record is updated along with the unit to keep the two in agreement.
    for (const std::shared_ptr<unit::unit_t>& unit : knocked) {
        unit->dir = turned_around(unit->dir);
        if (const std::size_t after = rfind_target_record(order->targets, *unit); after != 0)
            turn_dir(order->targets[after - 1]) = unit->dir;
    }
}

bool knockback_t::in_a_crash(const unit::unit_t& unit) const
{
    // Looks through the crashes of all subjects and both crashes of each pile-up. A target that an
    // earlier target ran into is thereby not blown away a second time on its own account.
    const auto number = static_cast<std::int32_t>(unit.serial);
    return std::ranges::any_of(order->targets, [number](const act::subject_t& subject) {
        if (names(subject.crash.get(), number))
            return true;
        return std::ranges::any_of(act::pileup_chain(subject), [number](const act::pileup_t* pileup) {
            return pileup->unit == number || names(pileup->crash.get(), number) || names(pileup->crash2.get(), number);
        });
    });
}

bool knockback_t::knockback_target(subject_ref_t subject, unit::unit_t& target, body_set_t& bodies)
{
    // Object units, held units and units with the immovable passive stay put, as does a target
    // whose hit did not land.
    if (hit_state(*subject) < kHit || is_object_unit(target) || is_held(target) ||
        target.has_passive(kImmovablePassive) || in_a_crash(target))
        return false;
    release_partner_hug(*order, target);
    push_records_t records;
    const std::int32_t direction = knockback_push(target, *user->unit, *effect, records, bodies, nullptr);
    // The target ends up facing against the push: blown in direction 2, it faces 6.
    const std::int32_t facing = turned_around(direction);
    push_unit_line<6>(*order, unit::friendly_byte(target.sides) != 0 ? kFriendBlownLine : kFoeBlownLine, target);
    // Read only now because the push has just set the final area.
    subject->cells2 = target.area();
    turn_dir(*subject) = facing;
    // Pile-ups come before the stop so that crashes with struck units are logged and dealt ahead
    // of the final one.
    pile_up(subject, target, records, facing, bodies);
    stop_against(subject, target, records, facing, bodies);
    return true;
}

void knockback_t::pile_up(subject_ref_t subject, unit::unit_t& target, push_records_t& records,
                          std::int32_t facing, body_set_t& bodies)
{
    // The target is usually among the moved units itself and would otherwise be recorded as
    // crashing into itself.
    records.moved.erase(&target);
    std::vector<unit::unit_t*> struck(records.moved.begin(), records.moved.end());
    // Units at the same distance keep the order they were collected in.
    std::ranges::stable_sort(struck, {}, [&target](const unit::unit_t* unit) {
        return squared_distance(unit->area(), target.area());
    });
    const collision_t collision{order, &*subject, user->unit.get(), facing, &bodies};
    const stratum::both_edge_t target_from = records.origins.contains(&target) ? records.origins[&target] : target.area();
    for (unit::unit_t* pushed : struck) {
        // Set before make_pileup, which copies the direction.
        pushed->dir = facing;
        const stratum::both_edge_t from = records.origins.contains(pushed) ? records.origins[pushed] : pushed->area();
        const std::shared_ptr<act::pileup_t> pileup = make_pileup(*pushed, from);
        append_pileup(*subject, pileup);
        push_unit_line<6>(*order, kCrashLine, *pushed);
        // Each struck unit costs the target a crash of its own, so running into three units gives
        // it three. The first crash belongs to the target, the second to the unit that was struck.
        pileup->crash = collision_damage(collision, target, target_from, false);
        pileup->crash->pileup = pileup;
        pileup->crash2 = collision_damage(collision, *pushed, from, false);
        pileup->crash2->pileup = pileup;
        push_unit_line<6>(*order, kPushedLine, *pushed);
    }
}

void knockback_t::stop_against(subject_ref_t subject, unit::unit_t& target, const push_records_t& records,
                               std::int32_t facing, body_set_t& bodies)
{
    // No entry means the target used up its distance without being stopped. An entry with a null
    // unit means a solid cell, otherwise it names the unit that could not be pushed.
    const auto stop = records.stops.find(&target);
    if (stop == records.stops.end())
        return;
    if (stop->second != nullptr)
        push_unit_line<6>(*order, kCrashLine, *stop->second);
    else
        log_wall(*order, target);
    const auto origin = records.origins.find(&target);
    const stratum::both_edge_t from = origin != records.origins.end() ? origin->second : target.area();
    // Stored on the subject, where in_a_crash finds it when later targets of the order are
    // checked.
    subject->crash = collision_damage({order, &*subject, user->unit.get(), facing, &bodies}, target, from, true);
}

std::int32_t knockback_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                               std::int32_t)
{
    // Actors without the friendly bit 0x02 or without a battle system are approved without a trial
    // push.
    if ((unit::friendly_byte(actor.sides) & 0x02) == 0 || actor.owner == nullptr)
        return kAiGood;
    push_records_t records;
    bool moved = false;
    // This really moves the units on the map. No bodies are passed, so nobody is revived for the
    // trial.
    knockback_push(candidate, actor, row, records, {}, &moved);
    const bool leaves = moved && leaves_attack_cells(*actor.owner, records);
    // Every unit goes back to the corner of its first recorded area. That works because the push
    // stores an origin before a unit's first step, and it must follow the check above, which needs
    // the pushed positions.
    for (const auto& [unit, origin] : records.origins)
        unit->move_to(origin.lo);
    return leaves ? kAiNoteDirection : kAiGood;
}

}  // namespace rothmel::battle::logic
