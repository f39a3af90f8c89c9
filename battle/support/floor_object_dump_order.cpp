/*
 * Sorts floor objects by a chain of comparisons, each consulted only when the one before it ties:
 * record, item data, item name, serial. Item data and names enter only when both objects are
 * items; otherwise a tie on the record goes straight to the serial. Nulls are dropped before
 * sorting, because the comparison dereferences both sides.
 */
#include "battle/support/floor_object_dump_order.h"

#include <algorithm>
#include <cmath>
#include <compare>

#include "battle/unit/lower.h"
#include "zentlib/store/item_names.h"

namespace rothmel::battle {

namespace {

// Numbers in their order, then NaN, equal to itself.
std::weak_ordering float_order(float a, float b)
{
    // NaN compares false with everything, so without this branch it would tie with every number
    // and break the consistent order std::sort needs. With it, 2 sorts before NaN and two NaNs
    // tie.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) == std::isnan(b) ? std::weak_ordering::equivalent
                                              : (std::isnan(a) ? std::weak_ordering::greater : std::weak_ordering::less);
    return a < b ? std::weak_ordering::less : (b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

std::weak_ordering item_data_order(const item_t& a, const item_t& b)
{
    if (const auto by_id = a.id <=> b.id; by_id != 0)
        return by_id;
    if (const auto by_flags = a.flags <=> b.flags; by_flags != 0)
        return by_flags;
    const bool a_individual = a.individual();
    if (a_individual != b.individual())
        return std::weak_ordering::equivalent;
    if (a_individual)
        return a.words[0] <=> b.words[0];
    if (const auto by_count = a.stack.count <=> b.stack.count; by_count != 0)
        return by_count;
    return float_order(a.stack.extra, b.stack.extra);
}

std::weak_ordering item_order(const unit::litem_t& a, const unit::litem_t& b)
{
    if (const auto by_data = item_data_order(a.item, b.item); by_data != 0)
        return by_data;
    // Names are formatted only once the item data ties, which spares most comparisons the string
    // building.
    return format_item_name(a.item, unit::kBaseNameOptions) <=> format_item_name(b.item, unit::kBaseNameOptions);
}

}  // namespace

bool dump_order_less(const unit::lower_t& a, const unit::lower_t& b)
{
    if (const auto by_record = a.race() <=> b.race(); by_record != 0)
        return by_record < 0;
    const auto* item_a = dynamic_cast<const unit::litem_t*>(&a);
    const auto* item_b = dynamic_cast<const unit::litem_t*>(&b);
    if (item_a != nullptr && item_b != nullptr)
        if (const auto by_item = item_order(*item_a, *item_b); by_item != 0)
            return by_item < 0;
    // std::sort does not keep ties in their old places, so the serial must settle whatever is
    // still equal.
    return a.serial < b.serial;
}

void sort_for_dump(std::vector<std::shared_ptr<unit::lower_t>>& objects)
{
    std::erase(objects, nullptr);
    std::sort(objects.begin(), objects.end(),
              [](const auto& a, const auto& b) { return dump_order_less(*a, *b); });
}

}  // namespace rothmel::battle
