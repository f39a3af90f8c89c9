// Which skills a throw from the bag runs: the mode's skill, which carries the item's flight, and
// the item's own throw skill, which the flight works with; and whether an item may be thrown.
#pragma once
#include <cstdint>
#include <memory>

#include "zentlib/data/table_records.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
struct skill_use_t;
}  // namespace unit

// The plain throw: the fallback of every item whose own throw skill the table lacks.
inline constexpr std::int32_t kPlainThrowSkill = 0x10000030;
// The floor placement of a piece split off to be thrown: it lies hidden until its flight shows it.
inline constexpr std::int32_t kThrownPlacement = 6;

// Modes -1 to 2; none for another mode or a skill the table lacks.
const info::skillinf_t* throw_mode_skill(std::int32_t mode);
// The throw skill of the item by its kind and class, the stronger form when the thrower has the
// passive for it; none without a record in the table.
const info::skillinf_t* item_throw_skill(const item_t& item, unit::unit_t& thrower);
// The item's record marks it throwable (and, when asked, thrown the special way); worn-and-fixed
// items never leave the hands.
bool item_throwable(const item_t& item, bool special_way);

// Lays one piece of the carried item at the index on the thrower's cell (taken off first when
// worn), hidden until its flight shows it, takes it from the bag and answers the use that throws
// it in the mode; none, with nothing changed, when the item or the mode cannot be thrown.
std::unique_ptr<unit::skill_use_t> prepare_item_throw(unit::unit_t& thrower, std::int32_t index, std::int32_t mode);

// Fills the turn logic's links for the weapon the player throws after an evasion: whether the
// worn weapon can be thrown, and its throw prepared as above in the plain mode.
void install_weapon_throw_links();
void remove_weapon_throw_links();

}  // namespace rothmel::battle
