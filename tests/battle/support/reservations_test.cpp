// Reservations: made and cancelled by the reserve actions, resolved early by the skill execution,
// aged by the turns, and kept across a save with their owner following it to its new serial.
#include "battle/support/reservations.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/unit/object_restore.h"
#include "battle/unit_fixture.h"
#include "zentlib/data/document.h"

namespace rothmel::battle::test {

namespace reservations_test {

using bytes_t = std::vector<std::uint8_t>;

constexpr std::int32_t kReserveSkill = 0x22800060;
constexpr std::int32_t kEffect = 0x22000077;
constexpr std::int32_t kPillar = 0x21000301;

info::skillinf_t reserve_skill(std::int32_t first, std::int32_t second, std::int32_t third = 0)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = kReserveSkill;
    row.params[0] = first;
    row.params[1] = second;
    row.params[2] = third;
    return row;
}

const auto& reserves() { return dung2_instance().reserves; }

// One turn of ageing as the turn step does it: 2 off each count; the records that fall due.
std::vector<std::int32_t> age_one_turn()
{
    std::vector<std::int32_t> due;
    for (auto& [kind, record] : dung2_instance().reserves) {
        record->c = aged_remaining(record->c, 2);
        if (reservation_due(record->c))
            due.push_back(kind);
    }
    return due;
}

class reservations_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        watch(system_);
    }

    void watch(system_t& system)
    {
        system.hooks.reservation_depart.set([this](unit::unit_t& unit, act::action_t&) { departed.push_back(unit.serial); });
        system.hooks.reservation_return.set(
            [this](const data::reserve_t& record, act::action_t&) { returned.push_back(record.a); });
        system.hooks.remove_objects_of_record.set([this](std::int32_t type) {
            removed_types.push_back(type);
            return type == kPillar ? std::vector<std::int32_t>{41, 42} : std::vector<std::int32_t>{};
        });
    }

    std::vector<serial_t> departed;
    std::vector<std::int32_t> returned;
    std::vector<std::int32_t> removed_types;
    act::action_t action;
};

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
    EXPECT_EQ(made.more, (std::vector<std::int32_t>{4, 6}));
    EXPECT_EQ(departed, std::vector<serial_t>{enemy->serial});

    EXPECT_TRUE(age_one_turn().empty());

    // Saved and loaded into a battle whose serials start elsewhere.
    bytes_t objects;
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    unit::save_objects(system_, root);
    root.finish(objects);
    bytes_t game;
    ASSERT_TRUE(WriteGameDataSections(game));
    destroy_dung2();
    ASSERT_TRUE(ReadGameDataSections(game.data(), game.data() + game.size()));
    system_t restored;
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
    EXPECT_TRUE(age_one_turn().empty());
    EXPECT_EQ(age_one_turn(), std::vector<std::int32_t>{kDepartureReservation});

    std::vector<std::int32_t> expired;
    release_unit_reservations(*restored.find_unit(moved_to),
                              [&](const data::reserve_t& record) { expired.push_back(record.a); });
    EXPECT_EQ(expired, std::vector<std::int32_t>{static_cast<std::int32_t>(moved_to)});
    EXPECT_TRUE(reserves().empty());
}

TEST_F(reservations_fixture, an_owner_the_restore_left_out_is_cleared)
{
    auto record = data::reserve_t::make(kDepartureReservation);
    record->a = 0x20000055;
    dung2_instance().reserves.emplace(kDepartureReservation, std::move(record));
    relink_reservations({{0x20000001, 0x20000009}});
    EXPECT_EQ(reservation_owner(*reserves().begin()->second), 0);
}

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

    EXPECT_TRUE(reserve_before_compute(kObjectReservation, reserve_skill(kEffect, -1), system_, *enemy, action));

    EXPECT_EQ(removed_types, (std::vector<std::int32_t>{kPillar, kPillar}));
    ASSERT_EQ(action.suborders.size(), 2u) << "one erase order per removal that found objects";
    const auto* erase = dynamic_cast<const act::erase_actors_t*>(action.suborders[0].get());
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(erase->units, (std::vector<std::int32_t>{41, 42}));
    ASSERT_EQ(reserves().size(), 2u) << "empty entries of other kinds go too";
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
    resolve_all_reservations(system_, action);
    EXPECT_TRUE(reserves().empty());
    EXPECT_TRUE(action.suborders.empty());

    auto first = make_enemy(kGoblin, 1);
    auto second = make_enemy(kGoblin, 1);
    reserve_before_compute(kDepartureReservation, reserve_skill(kEffect, 4), system_, *first, action);
    reserve_before_compute(kDepartureReservation, reserve_skill(kEffect, 4), system_, *second, action);
    reserve_before_compute(kObjectReservation, reserve_skill(kEffect, 4, kPillar), system_, *second, action);

    resolve_unit_set_reservations(system_, action, {static_cast<std::int32_t>(first->serial)});
    EXPECT_EQ(returned, std::vector<std::int32_t>{static_cast<std::int32_t>(first->serial)});
    EXPECT_EQ(reserves().size(), 2u);

    resolve_all_reservations(system_, action);
    EXPECT_EQ(returned.size(), 2u);
    EXPECT_EQ(removed_types, std::vector<std::int32_t>{kPillar});
    EXPECT_TRUE(reserves().empty());
}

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
    EXPECT_TRUE(reservation_due(aged_remaining(INT_MIN, 2)));
    EXPECT_EQ(initial_remaining(2), 5);
    EXPECT_EQ(initial_remaining(INT_MAX), INT_MAX);
    EXPECT_EQ(initial_remaining(INT_MIN), INT_MIN);
}

}  // namespace reservations_test

}  // namespace rothmel::battle::test
