/*
 * Moves a boss to the cell of its departure reservation and hands back a holder whose destructor
 * undoes the move. Releasing just resets the pointer, so both ways out run the same code.
 */
#include "battle/logic/ai/reserved_position.h"

#include "battle/support/reservations.h"
#include "battle/unit/unit.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kBossBit = 0x02u;

}  // namespace

reserved_position_t::reserved_position_t(const std::shared_ptr<unit::unit_t>& unit, stratum::horizontal_t saved)
    : unit_(unit), saved_(saved)
{
}

reserved_position_t::~reserved_position_t()
{
    // The weak pointer does not keep the unit alive; a unit that is gone or has less than 1 HP is
    // not moved.
    if (const std::shared_ptr<unit::unit_t> unit = unit_.lock(); unit && unit->stored_hp() >= 1.0)
        unit->move_to(saved_);
}

std::unique_ptr<reserved_position_t> take_reserved_position(unit::unit_t& unit)
{
    if ((unit::hostile_byte(unit.sides) & kBossBit) == 0)
        return nullptr;
    const auto [first, last] = dung2_instance().reserves.equal_range(kDepartureReservation);
    for (auto it = first; it != last; ++it) {
        const data::reserve_t* record = it->second.get();
        // Two extra values are required because they are read below as the cell.
        if (record == nullptr || record->kind != kDepartureReservation || record->more.size() < 2 ||
            reservation_owner(*record) != static_cast<std::int32_t>(unit.serial))
            continue;
        // The holder must be built before the move, or it would save the reserved cell instead of
        // the unit's own.
        auto holder = std::make_unique<reserved_position_t>(unit.shared_unit(), unit.position());
        unit.move_to({record->more[0], record->more[1]});
        return holder;
    }
    return nullptr;
}

void release_reserved_position(std::unique_ptr<reserved_position_t>& holder) { holder.reset(); }

}  // namespace rothmel::battle::logic
