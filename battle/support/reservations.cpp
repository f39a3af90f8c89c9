/*
 * Keeps the floor battle record's pending reservations, a multimap keyed by kind, and ends them in
 * one of two ways. Cancelling and the resolve functions undo a record's effect at once, writing
 * into the current action; releasing and ageing pass it to the caller's expiry handler instead.
 * Both ways go through one sweep, which takes a record out of the map before acting on it. After a
 * restore, relinking has to come before the next ageing, because owners are looked up by serial.
 */
#include "battle/support/reservations.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "battle/support/order_emission.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle {

namespace {

constexpr std::string_view kSourcePath = "battle/support/reservations";

using reservation_map_t = std::multimap<std::int32_t, std::unique_ptr<data::reserve_t>>;

// Callers compute in 64 bits first, so an extreme count from a save sticks at the int32 limit
// instead of wrapping to the other sign.
std::int32_t clamp_to_int32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// A plain record matches neither branch: erasing it is its whole resolution.
void resolve_now(system_t& system, act::action_t& action, const data::reserve_t& record)
{
    if (record.kind == kObjectReservation) {
        std::vector<std::int32_t> removed =
            system.hooks.remove_objects_of_record.call_or(std::vector<std::int32_t>{}, reservation_object_type(record));
        if (!removed.empty())
            push_erase_actors_order(action, std::move(removed));
    } else if (record.kind == kDepartureReservation) {
        system.hooks.reservation_return.call(record, action);
    }
}

// Walks the map in key order: empty entries go, records the test picks are handled and go.
void sweep(reservation_map_t& map, const std::function<bool(data::reserve_t&)>& picks,
           const std::function<void(const data::reserve_t&)>& handle)
{
    // Each non-empty record is offered to the test exactly once, which ageing relies on because
    // its test also counts down.
    for (auto it = map.begin(); it != map.end();) {
        if (!it->second) {
            it = map.erase(it);
        } else if (picks(*it->second)) {
            // Ownership moves out first, so the record outlives its map entry while the handler
            // reads it. The iterator already stands on the next entry by then: the handler may add
            // records but must not erase that one.
            const std::unique_ptr<data::reserve_t> record = std::move(it->second);
            it = map.erase(it);
            handle(*record);
        } else {
            ++it;
        }
    }
}

std::unique_ptr<data::reserve_t> make_record(std::int32_t kind, const info::skillinf_t& skill, unit::unit_t& actor)
{
    auto record = data::reserve_t::make(kind);
    record->a = static_cast<std::int32_t>(actor.serial);
    record->b = static_cast<std::int32_t>(reservation_effect_id(skill));
    record->c = initial_remaining(skill.params[1]);
    // Kind 3 keeps the low corner of the actor's area as it stands before the departure hook runs.
    if (kind == kObjectReservation)
        record->more = {skill.params[2]};
    else if (kind == kDepartureReservation)
        record->more = {actor.area().lo.x, actor.area().lo.z};
    return record;
}

void cancel(std::int32_t kind, const info::skillinf_t& skill, system_t& system, act::action_t& action)
{
    // This is the raw first parameter, without the fall-back to the skill's id that storing uses;
    // a 0 here matches only records whose effect id is 0.
    const std::int32_t effect = skill.params[0];
    sweep(
        dung2_instance().reserves,
        [&](const data::reserve_t& record) { return record.kind == kind && record.b == effect; },
        [&](const data::reserve_t& record) { resolve_now(system, action, record); });
}

void hand_to_expiry(const data::reserve_t& record, const reservation_expiry_t& expire)
{
    if (record.kind == kObjectReservation || record.kind == kDepartureReservation)
        expire(record);
}

// 2 a turn; 1 while the owner is slowed by its passive-28 sign.
std::int32_t ageing_step(const system_t& system, const data::reserve_t& record)
{
    const std::shared_ptr<unit::unit_t> owner = system.find_unit(static_cast<serial_t>(reservation_owner(record)));
    // An owner that cannot be found counts as not slowed, so its record loses the full 2.
    return owner && unit::passive_28_sign(*owner) != 0 ? 1 : 2;
}

}  // namespace

std::int32_t reservation_object_type(const data::reserve_t& record)
{
    return record.kind == kObjectReservation && !record.more.empty() ? record.more[0] : 0;
}

std::uint32_t reservation_effect_id(const info::skillinf_t& skill)
{
    const auto first = static_cast<std::uint32_t>(skill.params[0]);
    // With a first parameter of 0, skill id 0x00800012 gives effect id 0x12.
    return first != 0 ? first : static_cast<std::uint32_t>(skill.id) & 0xFF7FFFFFu;
}

// Three turns start at 7 and run 5, 3, 1, -1, so the record falls due on the fourth ageing; with a
// slowed owner's steps of 1 it takes seven.
std::int32_t initial_remaining(std::int32_t turns) { return clamp_to_int32(std::int64_t{turns} * 2 + 1); }

std::int32_t aged_remaining(std::int32_t remaining, std::int32_t step)
{
    return clamp_to_int32(std::int64_t{remaining} - step);
}

bool reserve_before_compute(std::int32_t kind, const info::skillinf_t& skill, system_t& system,
                            unit::unit_t& actor, act::action_t& action)
{
    // Only a negative value cancels. A 0 stores a record with a count of 1, which falls due at the
    // first ageing.
    if (skill.params[1] < 0) {
        cancel(kind, skill, system, action);
        return true;
    }
    dung2_instance().reserves.emplace(kind, make_record(kind, skill, actor));
    if (kind == kDepartureReservation)
        system.hooks.reservation_depart.call(actor, action);
    return true;
}

void resolve_all_reservations(system_t& system, act::action_t& action)
{
    sweep(
        dung2_instance().reserves, [](const data::reserve_t&) { return true; },
        [&](const data::reserve_t& record) { resolve_now(system, action, record); });
}

void resolve_unit_set_reservations(system_t& system, act::action_t& action, const std::set<std::int32_t>& owners)
{
    sweep(
        dung2_instance().reserves,
        [&](const data::reserve_t& record) { return owners.count(reservation_owner(record)) != 0; },
        [&](const data::reserve_t& record) { resolve_now(system, action, record); });
}

void release_unit_reservations(const unit::unit_t& unit, const reservation_expiry_t& expire)
{
    const auto owner = static_cast<std::int32_t>(unit.serial);
    sweep(
        dung2_instance().reserves, [&](const data::reserve_t& record) { return reservation_owner(record) == owner; },
        [&](const data::reserve_t& record) { hand_to_expiry(record, expire); });
}

void release_all_reservations(const reservation_expiry_t& expire)
{
    sweep(
        dung2_instance().reserves, [](const data::reserve_t&) { return true; },
        [&](const data::reserve_t& record) { hand_to_expiry(record, expire); });
}

void age_reservations(const system_t& system, const reservation_expiry_t& expire)
{
    if (!dung2_exists())
        return;
    sweep(
        dung2_instance().reserves,
        [&](data::reserve_t& record) {
            // The new count is stored whether or not the record is due, so this must run once a
            // turn and no more.
            record.c = aged_remaining(record.c, ageing_step(system, record));
            return reservation_due(record.c);
        },
        [&](const data::reserve_t& record) { hand_to_expiry(record, expire); });
}

void relink_reservations(const unit::serial_map_t& serials)
{
    if (!dung2_exists())
        return;
    for (auto& [kind, record] : dung2_instance().reserves) {
        if (!record || record->a == 0)
            continue;
        const auto found = serials.find(static_cast<serial_t>(record->a));
        if (found == serials.end() || found->second == 0)
            log_line_t(kSourcePath, __LINE__, log_line_t::error) << "reservation of kind " << kind << " names no restored owner: " << record->a;
        // With serials mapping 12 to 40, owner 12 becomes 40, while an absent owner 15 is logged
        // and becomes 0. The record itself stays in the map and goes on counting down.
        record->a = found != serials.end() ? static_cast<std::int32_t>(found->second) : 0;
    }
}

}  // namespace rothmel::battle
