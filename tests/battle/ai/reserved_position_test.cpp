// A boss stands on its reserved cell while its holder lives and goes back when it is released.
#include "battle/logic/ai/reserved_position.h"

#include <gtest/gtest.h>

#include "battle/support/reservations.h"
#include "movement_fixture.h"

namespace rothmel::battle::test {
namespace {

using stratum::horizontal_t;

// Includes the 0x0100 bit that the ordinary enemy below has alone, so it is the added 0x0200 that
// gets a unit moved.
constexpr std::uint32_t kBoss = 0x0300;

class ReservedPosition : public movement_fixture {
protected:
    void reserve(const unit::unit_t& owner, horizontal_t at)
    {
        // The record ties a cell to one unit: a holds the owner's serial, more the cell as x, then
        // z.
        std::unique_ptr<data::reserve_t> record = data::reserve_t::make(kDepartureReservation);
        record->a = static_cast<std::int32_t>(owner.serial);
        record->more = {at.x, at.z};
        dung2_instance().reserves.emplace(kDepartureReservation, std::move(record));
    }
};

TEST_F(ReservedPosition, OnlyABossIsMovedAndItComesBackOnRelease)
{
    struct case_t {
        std::uint32_t sides;
        bool moved;
    };
    // Both enemies get a reservation under their own serial, so only the sides value decides: the
    // boss goes from (2, 2) to (9, 3), the other gets no holder.
    for (const case_t c : {case_t{kBoss, true}, case_t{0x0100, false}}) {
        auto enemy = make_enemy(kGoblin, 1, c.sides, {2, 2});
        enemy->dir = 3;
        reserve(*enemy, {9, 3});
        std::unique_ptr<logic::reserved_position_t> holder = logic::take_reserved_position(*enemy);
        EXPECT_EQ(c.moved, holder != nullptr);
        EXPECT_EQ((c.moved ? horizontal_t{9, 3} : horizontal_t{2, 2}), enemy->position());
        // Release empties the caller's pointer, so a second call finds null and changes nothing.
        // The enemy that was not moved takes that null path both times.
        logic::release_reserved_position(holder);
        EXPECT_EQ(nullptr, holder);
        EXPECT_EQ((horizontal_t{2, 2}), enemy->position());
        EXPECT_EQ(3, enemy->dir);
        logic::release_reserved_position(holder);  // empty: nothing
    }
}

TEST_F(ReservedPosition, ARecordOfAnotherOwnerMovesNothingAndAFallenUnitStays)
{
    auto boss = make_enemy(kGoblin, 1, kBoss, {2, 2});
    auto other = make_enemy(kGoblin, 1, kBoss, {3, 3});
    reserve(*other, {9, 3});
    // The only record carries the other boss's serial, so being a boss is not enough.
    EXPECT_EQ(nullptr, logic::take_reserved_position(*boss));

    auto holder = logic::take_reserved_position(*other);
    ASSERT_NE(nullptr, holder);
    // Must come before the reset: destroying the holder is what sends a living unit back, and at 0
    // HP the unit stays on (9, 3).
    other->set_stored_hp(0.0, false);
    holder.reset();
    EXPECT_EQ((horizontal_t{9, 3}), other->position());
}

}  // namespace
}  // namespace rothmel::battle::test
