/*
 * Decides whether an item can be put on or taken off, and does both by changing words[0], which
 * holds the wearing unit or 0 for nobody. Neither equip nor unequip consults the can_ methods, so
 * a caller that wants the rules kept must ask them first.
 */
#include "zentlib/store/equipment.h"

namespace rothmel {

namespace {
// Unit record flag: the item locks itself when worn.
constexpr std::uint8_t locks_when_worn = 0x04;
}  // namespace

std::int32_t equipment_t::can_equip(std::size_t index, std::int32_t unit) const
{
    const item_t& item = records_[index];
    if (const std::int32_t state = item.equip_state(unit))
        return state;
    if (item.locked_and_worn())
        return item_locked;
    // A locked item of the same type on the same unit blocks the place, since equip would not take
    // it off.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const item_t& other = records_[i];
        if (i != index && other.info != nullptr && other.info->type == item.info->type && other.locked_and_worn() &&
            other.words[0] == unit)
            return item_locked;
    }
    return item_allowed;
}

std::int32_t equipment_t::can_unequip(std::size_t index) const
{
    if (index >= records_.size())
        return item_not_here;
    if (!records_[index].individual())
        return item_cannot_wear;
    return records_[index].locked_and_worn() ? item_locked : item_allowed;
}

std::size_t equipment_t::find_equipped(std::int32_t unit, std::int32_t selector) const
{
    // Unit 0 is refused because it would match items nobody wears. Selectors 0 to 2 stand for
    // types 7 to 9.
    if (unit == 0 || selector < 0 || selector > 2)
        return item_container_t::npos;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const item_t& r = records_[i];
        if (r.individual() && r.words[0] == unit && r.info != nullptr && r.info->type == 7 + selector)
            return i;
    }
    return item_container_t::npos;
}

void equipment_t::unequip(std::size_t index)
{
    item_t& item = records_[index];
    if (item.individual() && item.words[0] != 0) {
        item.words[0] = 0;
        bump_state_revision();
    }
}

std::int32_t equipment_t::equip(std::size_t index, std::int32_t unit, bool lock, const confirm_t& confirm)
{
    item_t& item = records_[index];
    if (item.words[0] == unit)
        return 1;
    // Takes off the unit's other items of this type, passing over locked ones.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        item_t& other = records_[i];
        if (i == index || !other.individual() || other.words[0] != unit || other.info == nullptr ||
            item.info == nullptr || other.info->type != item.info->type || (other.flags & item_flags::locked))
            continue;
        other.words[0] = 0;
        bump_state_revision();
    }
    item.words[0] = unit;
    if (lock) {
        if (item.id != 0)
            item.flags = (item.flags | item_flags::identified) & ~item_flags::unidentified;
        if ((item.info != nullptr && (item.info->flags & locks_when_worn)) || (item.flags & item_flags::locked)) {
            item.flags |= item_flags::locked;
            bump_state_revision();
            // The lock is already set when confirm is asked. Without a confirm, or on a refusal,
            // it stays; on consent control falls through and clears it.
            if (!confirm || !confirm())
                return item_equipped_locked;
        }
    }
    item.flags &= ~item_flags::locked;
    bump_state_revision();
    return 1;
}

}  // namespace rothmel
