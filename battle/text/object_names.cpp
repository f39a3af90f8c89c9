/*
 * Puts object names into message tags, choosing tag and colour by what the object is. Units are
 * coloured by their side bytes; floor objects are sorted by their C++ type first, then by the kind
 * of their record. Each function returns a message reference, so calls can be chained.
 */
#include "battle/text/object_names.h"

#include <string>

namespace rothmel::battle {

namespace {

const char16_t* side_colour(std::uint32_t sides)
{
    // The order matters for a unit with both bytes set: it gets the friend colour.
    if (unit::friendly_byte(sides) != 0)
        return kFriendColour;
    if (unit::hostile_byte(sides) != 0)
        return kFoeColour;
    return kColourEnd;
}

}  // namespace

bttext_message_t& bttext_put_unit_of(bttext_message_t& message, const unit::unit_t& unit)
{
    return bttext_replace_tag(message, bttext_tag_unit, unit.base_name(), side_colour(unit.sides));
}

bttext_message_t& bttext_put_object_name(bttext_message_t& message, const unit::lower_t& object)
{
    // Tested before the record, because only this path has the item itself and so can add its
    // stack count.
    if (const auto* item = dynamic_cast<const unit::litem_t*>(&object))
        return append_item_with_count(message, item->item);
    // An object without a record counts as plain and ends in the unit tag without a colour.
    const unit::lower_kind_t kind = object.record != nullptr ? unit::lower_kind_of(*object.record) : unit::lower_kind_t::plain;
    if (kind == unit::lower_kind_t::item)
        return bttext_replace_tag(message, bttext_tag_item, object.base_name(), kItemColour);
    if (kind == unit::lower_kind_t::trap)
        return bttext_replace_tag(message, bttext_tag_trap, object.base_name(), kTrapColour);
    return bttext_replace_tag(message, bttext_tag_unit, object.base_name(), nullptr);
}

bttext_message_t& append_item_with_count(bttext_message_t& message, const item_t& item)
{
    std::u16string name = format_item_name(item, unit::kBaseNameOptions);
    // A stack of 3 reads "name x3" and a stack of 0 "name x0"; a stack of 1 or an individual item
    // keeps the bare name.
    if (!item.individual() && item.stack.count != 1) {
        const std::string count = " x" + std::to_string(item.stack.count);
        name.append(count.begin(), count.end());
    }
    return bttext_replace_tag(message, bttext_tag_item, name, kItemColour);
}

}  // namespace rothmel::battle
