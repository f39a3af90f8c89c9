#include "battle/battle_system.h"

#include "battle/unit/unit.h"

namespace rothmel::battle {

namespace {

constexpr serial_t kSerialBase = 0x20000000u;
constexpr std::uint32_t kSerialMask = 0x00FFFFFFu;

}  // namespace

serial_t system_t::take_serial()
{
    // Every one of the 2^24 serials in use cannot happen in a battle; the bound keeps the loop finite.
    for (std::uint32_t tries = 0; tries <= kSerialMask; ++tries) {
        const serial_t serial = kSerialBase | (object_counter++ & kSerialMask);
        if (!serial_in_use(serial))
            return serial;
    }
    return kSerialBase | (object_counter++ & kSerialMask);
}

bool system_t::serial_in_use(serial_t serial) const { return units.count(serial) != 0 || lowers.find(serial); }

std::shared_ptr<unit::unit_t> system_t::find_unit(serial_t serial) const
{
    const auto found = units.find(serial);
    return found != units.end() ? found->second : nullptr;
}

void system_t::add_unit(const std::shared_ptr<unit::unit_t>& unit)
{
    if (unit)
        units[unit->serial] = unit;
}

}  // namespace rothmel::battle
