// Reservations: made and cancelled by the reserve actions, resolved early by the skill execution,
// counted down by the turns, and kept across a save with their owner following it to its new serial.
#include "battle/support/reservations.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/unit/object_restore.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"
#include "zentlib/data/document.h"

namespace rothmel::battle::test {

namespace reservations_test {

using bytes_t = std::vector<std::uint8_t>;

// Bit 0x00800000 is set here, so a test can see it dropped when the skill id stands in as the
// effect: 0x22800060 is stored as 0x22000060.
constexpr std::int32_t kReserveSkill = 0x22800060;
constexpr std::int32_t kEffect = 0x22000077;
constexpr std::int32_t kPillar = 0x21000301;

// Builds a skill row for the reserve actions. The first parameter is the effect id, with 0 falling
// back to the skill id; the second is the number of turns, with -1 meaning cancel; the third is
// the object type an object reservation removes when it resolves.
info::skillinf_t reserve_skill(std::int32_t first, std::int32_t second, std::int32_t third = 0)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = kReserveSkill;
    row.params[0] = first;
    row.params[1] = second;
    row.params[2] = third;
    return row;
}

// Fetches the instance on each call because tests destroy it midway; a reference kept across
// destroy_dung2 would point into the old one. Tests that add raw records go through
// dung2_instance() themselves.
const auto& reserves() { return dung2_instance().reserves; }

class reservations_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        watch(system_);
    }

    // The hooks capture this fixture and only log what they receive, so the logs grow over a whole
    // test and are never cleared between steps. Only a battle passed to watch reports here.
    void watch(system_t& system)
    {
        system.hooks.reservation_depart.set([this](unit::unit_t& unit, act::action_t&) { departed.push_back(unit.serial); });
        system.hooks.reservation_return.set(
            [this](const data::reserve_t& record, act::action_t&) { returned.push_back(record.a); });
        system.hooks.remove_objects_of_record.set([this](std::int32_t type) {
            removed_types.push_back(type);
            // Only kPillar finds objects, which lets a test tell a removal that yields an erase
            // order from one that finds nothing.
            return type == kPillar ? std::vector<std::int32_t>{41, 42} : std::vector<std::int32_t>{};
        });
    }

    std::vector<serial_t> departed;
    std::vector<std::int32_t> returned;
    std::vector<std::int32_t> removed_types;
    act::action_t action;
};

// Two turns are stored as 2 * 2 + 1 = 5, and a turn takes 2 off. The count goes 5, 3, 1 and then
// below zero, so the record ends in the third turn. The save falls after the first count-down, at
// 3.
TEST_F(reservations_fixture, a_departure_for_two_turns_fires_in_the_third_turn_across_a_save)
{
    make_player();
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {4, 6});
    EXPECT_TRUE(reserve_before_compute(kDepartureReservation, reserve_skill(0, 2), system_, *enemy, action));
    ASSERT_EQ(reserves().count(kDepartureReservation), 1u);
    const data::reserve_t& made = *reserves().begin()->second;
    EXPECT_EQ(reservation_owner(made), static_cast<std::int32_t>(enemy->serial));
    EXPECT_EQ(reservation_effect(made), kReserveSkill & 0xFF7FFFFF) << "no first parameter: the skill id";
    EXPECT_EQ(reservation_remaining(made), 5);
    // The record keeps the position the enemy was made at, {4, 6}.
    EXPECT_EQ(made.more, (std::vector<std::int32_t>{4, 6}));
    EXPECT_EQ(departed, std::vector<serial_t>{enemy->serial});

    // One turn's count-down on the battle: the owners of the records that ended.
    const auto age_one_turn = [](const system_t& battle) {
        std::vector<std::int32_t> ended;
        age_reservations(battle, [&](const data::reserve_t& record) { ended.push_back(record.a); });
        return ended;
    };

    EXPECT_TRUE(age_one_turn(system_).empty());

    // Saved and loaded into a battle whose serials start elsewhere.
    bytes_t objects;
    // Units and reservations are saved separately: the objects through the battle, the records
    // through the game data sections. Both have to be written before destroy_dung2 drops the
    // records.
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    unit::save_objects(system_, root);
    root.finish(objects);
    bytes_t game;
    ASSERT_TRUE(WriteGameDataSections(game));
    destroy_dung2();
    // The records must be back before restore_objects runs, because they still hold the old serial
    // and the restore moves them to the new one.
    ASSERT_TRUE(ReadGameDataSections(game.data(), game.data() + game.size()));
    system_t restored;
    // Starting the counter at 100 makes the restored enemy take a different serial. Without that,
    // an owner that was never relinked would pass unnoticed.
    restored.object_counter = 100;
    document_value_t saved;
    const std::uint8_t* cursor = objects.data();
    parse_tagged_document(saved, cursor, objects.data() + objects.size(), false);
    const unit::serial_map_t serials = unit::restore_objects(restored, saved);
    const serial_t moved_to = serials.at(enemy->serial);
    ASSERT_NE(moved_to, enemy->serial);

    ASSERT_EQ(reserves().size(), 1u);
    EXPECT_EQ(reservation_owner(*reserves().begin()->second), static_cast<std::int32_t>(moved_to));
    EXPECT_EQ(reservation_remaining(*reserves().begin()->second), 3);
    EXPECT_TRUE(age_one_turn(restored).empty());
    EXPECT_EQ(age_one_turn(restored), std::vector<std::int32_t>{static_cast<std::int32_t>(moved_to)});
    EXPECT_TRUE(reserves().empty());
}

TEST_F(reservations_fixture, a_turn_counts_each_record_down_and_ends_the_due_ones)
{
    // One record before and after a single turn. The flag handled tells whether the callback
    // received the record when it ended.
    struct case_t {
        std::string name;
        std::int32_t kind;
        std::int32_t remaining;
        bool owner_slowed;
        bool owner_present;
        std::int32_t left;  // after the turn; 0 when the record ended
        bool handled;
    };
    // A turn takes 2 off, or 1 while a present owner is slowed, and a record ends at zero or
    // below. So 5 becomes 3 or 4, and 2 with an absent owner becomes 0. Plain records end without
    // reaching the callback.
    const std::vector<case_t> cases = {
        {"two off a turn", kDepartureReservation, 5, false, true, 3, false},
        {"one off while the owner is slowed", kDepartureReservation, 5, true, true, 4, false},
        {"an absent owner is never slowed", kDepartureReservation, 2, false, false, 0, true},
        {"objects end with their handler", kObjectReservation, 1, true, true, 0, true},
        {"a plain record ends without one", kPlainReservation, 1, false, true, 0, false},
        {"a count a save left at the lowest ends", kDepartureReservation, INT_MIN, false, true, 0, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The records live in the instance, not in system_, so destroying it keeps a record left
        // by one case out of the next one's count.
        destroy_dung2();
        auto owner = make_enemy(kGoblin, 1);
        if (c.owner_slowed)
            add_passives_of(*owner, kAlternate28, 0.0);
        auto record = data::reserve_t::make(c.kind);
        // No unit has the serial 0x20000FFF, so looking up this owner finds nothing.
        record->a = c.owner_present ? id_of(*owner) : 0x20000FFF;
        record->c = c.remaining;
        // An entry without a record must be passed over by the count-down and erased with it; the
        // size check below would otherwise be one too high.
        dung2_instance().reserves.emplace(kPlainReservation, nullptr);
        dung2_instance().reserves.emplace(c.kind, std::move(record));

        std::vector<std::int32_t> handled;
        age_reservations(system_, [&](const data::reserve_t& due) { handled.push_back(due.kind); });

        EXPECT_EQ(handled, c.handled ? std::vector<std::int32_t>{c.kind} : std::vector<std::int32_t>{});
        ASSERT_EQ(reserves().size(), c.left > 0 ? 1u : 0u) << "empty entries go";
        if (c.left > 0) {
            EXPECT_EQ(reservation_remaining(*reserves().begin()->second), c.left);
        }
    }
}

TEST_F(reservations_fixture, a_released_unit_hands_its_objects_and_its_return_to_the_handler)
{
    auto owner = make_enemy(kGoblin, 1);
    auto other = make_enemy(kGoblin, 1);
    // Three records of different kinds belong to the owner. The fourth shares its effect with them
    // but has another owner, so only the owner can decide what is released.
    reserve_before_compute(kPlainReservation, reserve_skill(kEffect, 4), system_, *owner, action);
    reserve_before_compute(kObjectReservation, reserve_skill(kEffect, 4, kPillar), system_, *owner, action);
    reserve_before_compute(kDepartureReservation, reserve_skill(kEffect, 4), system_, *owner, action);
    reserve_before_compute(kDepartureReservation, reserve_skill(kEffect, 4), system_, *other, action);

    std::vector<std::int32_t> handled;
    release_unit_reservations(*owner, [&](const data::reserve_t& record) { handled.push_back(record.kind); });
    // The plain record is erased without a call. The comparison also fixes the order, objects
    // before the departure.
    EXPECT_EQ(handled, (std::vector<std::int32_t>{kObjectReservation, kDepartureReservation}));
    ASSERT_EQ(reserves().size(), 1u);
    EXPECT_EQ(reservation_owner(*reserves().begin()->second), id_of(*other));
}

TEST_F(reservations_fixture, an_owner_the_restore_left_out_is_cleared)
{
    auto record = data::reserve_t::make(kDepartureReservation);
    record->a = 0x20000055;
    dung2_instance().reserves.emplace(kDepartureReservation, std::move(record));
    // The map does not contain 0x20000055, so the owner becomes 0 instead of keeping a serial from
    // the old battle. The record itself stays.
    relink_reservations({{0x20000001, 0x20000009}});
    EXPECT_EQ(reservation_owner(*reserves().begin()->second), 0);
}

// Six entries go in: two object records with kEffect, one with the skill id as its effect, one
// plain record with kEffect, and two empty ones. The cancel takes the first two and the empty
// ones, leaving two. The differing turn counts, 3 and 1, play no part in the match.
TEST_F(reservations_fixture, a_cancel_resolves_every_record_of_its_kind_and_effect)
{
    auto enemy = make_enemy(kGoblin, 1);
    reserve_before_compute(kObjectReservation, reserve_skill(kEffect, 3, kPillar), system_, *enemy, action);
    reserve_before_compute(kObjectReservation, reserve_skill(kEffect, 1, kPillar), system_, *enemy, action);
    reserve_before_compute(kObjectReservation, reserve_skill(0, 1, kPillar), system_, *enemy, action);
    reserve_before_compute(kPlainReservation, reserve_skill(kEffect, 1), system_, *enemy, action);
    dung2_instance().reserves.emplace(kPlainReservation, nullptr);
    dung2_instance().reserves.emplace(kDepartureReservation, nullptr);
    ASSERT_EQ(reserves().size(), 6u);

    // This row carries no object type, so the kPillar seen by the removal hook comes from the
    // stored records, not from the cancelling skill.
    EXPECT_TRUE(reserve_before_compute(kObjectReservation, reserve_skill(kEffect, -1), system_, *enemy, action));

    EXPECT_EQ(removed_types, (std::vector<std::int32_t>{kPillar, kPillar}));
    ASSERT_EQ(action.suborders.size(), 2u) << "one erase order per removal that found objects";
    const auto* erase = dynamic_cast<const act::erase_actors_t*>(action.suborders[0].get());
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(erase->units, (std::vector<std::int32_t>{41, 42}));
    ASSERT_EQ(reserves().size(), 2u) << "empty entries of other kinds go too";
    // Checked before the lookups below, which dereference a remaining record.
    for (const auto& [kind, record] : reserves())
        ASSERT_NE(record, nullptr);
    EXPECT_EQ(reserves().count(kPlainReservation), 1u);
    EXPECT_EQ(reservation_effect(*reserves().find(kObjectReservation)->second), kReserveSkill & 0xFF7FFFFF);

    // A cancel by effect id 0 meets none: a reservation made without a first parameter holds the skill id.
    reserve_before_compute(kObjectReservation, reserve_skill(0, -1), system_, *enemy, action);
    EXPECT_EQ(reserves().size(), 2u);
}

TEST_F(reservations_fixture, early_resolutions_bring_owners_back_and_empty_what_they_cover)
{
    // With no reservations, resolving is a no-op that adds no suborder.
    resolve_all_reservations(system_, action);
    EXPECT_TRUE(reserves().empty());
    EXPECT_TRUE(action.suborders.empty());

    auto first = make_enemy(kGoblin, 1);
    auto second = make_enemy(kGoblin, 1);
    reserve_before_compute(kDepartureReservation, reserve_skill(kEffect, 4), system_, *first, action);
    reserve_before_compute(kDepartureReservation, reserve_skill(kEffect, 4), system_, *second, action);
    reserve_before_compute(kObjectReservation, reserve_skill(kEffect, 4, kPillar), system_, *second, action);

    // Only records owned by a listed unit resolve. Both records of the second unit stay, although
    // one has the same kind and effect as the first unit's.
    resolve_unit_set_reservations(system_, action, {static_cast<std::int32_t>(first->serial)});
    EXPECT_EQ(returned, std::vector<std::int32_t>{static_cast<std::int32_t>(first->serial)});
    EXPECT_EQ(reserves().size(), 2u);

    resolve_all_reservations(system_, action);
    // The log still holds the first unit's return, so a size of 2 means this call brought back
    // only the second.
    EXPECT_EQ(returned.size(), 2u);
    EXPECT_EQ(removed_types, std::vector<std::int32_t>{kPillar});
    EXPECT_TRUE(reserves().empty());
}

// These helpers are plain arithmetic and need no battle. Counts are clamped at the ends of the
// range, since signed overflow is undefined and a wrapped count could turn a due record into one
// with a huge wait.
TEST(reservation_counts, stay_within_int32_whatever_the_save_holds)
{
    struct case_t {
        std::string name;
        std::int32_t remaining;
        std::int32_t step;
        std::int32_t aged;
    };
    const std::vector<case_t> ageing = {
        {"two a turn", 5, 2, 3},
        {"a slowed owner", 5, 1, 4},
        {"the lowest count stays", INT_MIN, 2, INT_MIN},
        {"the highest count", INT_MAX, 2, INT_MAX - 2},
    };
    for (const case_t& c : ageing) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aged_remaining(c.remaining, c.step), c.aged);
    }
    // A count held at the lowest value is still due, so such a record ends on its next turn
    // instead of staying forever.
    EXPECT_TRUE(reservation_due(aged_remaining(INT_MIN, 2)));
    EXPECT_EQ(initial_remaining(2), 5);
    // Doubling INT_MAX and adding one would leave the range, so the result stops at INT_MAX; the
    // lowest input stops at INT_MIN in the same way.
    EXPECT_EQ(initial_remaining(INT_MAX), INT_MAX);
    EXPECT_EQ(initial_remaining(INT_MIN), INT_MIN);
}

}  // namespace reservations_test

}  // namespace rothmel::battle::test
