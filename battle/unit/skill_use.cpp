/*
 * Builds the description of one skill use, whether it comes from an object, an item slot or an
 * item on the floor, and offers helpers for its items and parameters. The constructors differ in
 * what they take as source_id and in whether they hold the floor item. choose_carried_item later
 * adds a carried item to a finished use.
 */
#include "battle/unit/skill_use.h"

#include <algorithm>

#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "zentlib/data/battle_params.h"

namespace rothmel::battle::unit {

namespace {

std::int32_t item_id_of(const std::shared_ptr<litem_t>& floor_item) { return floor_item ? floor_item->item.id : 0; }

}  // namespace

skill_use_t::skill_use_t(const info::skillinf_t* skill_in, std::int32_t user_value_in, std::int32_t,
                         std::weak_ptr<object_t> origin_in, std::uint8_t alt_message_in)
    : skill(skill_in), alt_message(alt_message_in), origin(std::move(origin_in)), user_value(user_value_in)
{
}

skill_use_t::skill_use_t(std::int32_t slot, const info::skillinf_t* skill_in, std::int32_t user_value_in)
    : skill(skill_in), source_id(skill_in != nullptr ? skill_in->id : 0), item_slot(slot), user_value(user_value_in)
{
}

skill_use_t::skill_use_t(const std::shared_ptr<litem_t>& floor_item, const info::skillinf_t* skill_in,
                         std::int32_t user_value_in)
    : skill(skill_in), source_id(item_id_of(floor_item)), source(floor_item), user_value(user_value_in)
{
}

// The use holds its own copy of the item beside the floor object, so later changes to the floor
// item's words do not reach it. The caller's token is empty afterwards.
skill_use_t::skill_use_t(const std::shared_ptr<litem_t>& floor_item, const info::skillinf_t* first,
                         const info::skillinf_t* second_record, std::shared_ptr<int>&& token_in)
    : skill(first), second(second_record), source_id(item_id_of(floor_item)), source(floor_item),
      item(floor_item ? copy_item_for_use(floor_item->item) : nullptr), token(std::move(token_in))
{
}

bool choose_carried_item(skill_use_t& use, std::int32_t index)
{
    const std::vector<item_t>& records = items_container().view().records;
    // A bad index leaves the use untouched; the sign is tested first because the cast would turn
    // -1 into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size())
        return false;
    use.item_id = records[static_cast<std::size_t>(index)].id;
    use.item_index = index;
    return true;
}

std::shared_ptr<item_t> copy_item_for_use(const item_t& item)
{
    auto copy = std::make_shared<item_t>();
    copy->id = item.id;
    copy->info = item.info;
    copy->flags = item.flags;
    // Only an individual item passes on all four words; others pass on their first two.
    const std::size_t words = item.individual() ? 4 : 2;
    std::copy_n(item.words, words, copy->words);
    return copy;
}

std::vector<std::pair<double, const info::unitinf_t*>> param_deliverables_except(std::int32_t id, std::int32_t owner)
{
    // Clears one bit, so 0x24800012 and 0x24000012 find the same entry.
    const document_value_t& entry = bt_param_lookup(static_cast<std::int32_t>(static_cast<std::uint32_t>(id) & ~0x00800000u));
    std::vector<std::pair<double, const info::unitinf_t*>> list = deliverable_list(entry, 0).entries;
    // An owner of 0 filters nothing, and deliverables without a unit record stay in either case.
    if (owner != 0)
        std::erase_if(list, [&](const auto& deliverable) {
            return deliverable.second != nullptr && deliverable.second->id == owner;
        });
    return list;
}

double passive_value_sum(unit_t& unit, std::int32_t kind)
{
    double total = 0.0;
    unit.for_each_passive(kind, [&](const info::passiveinf_t& row) {
        // A 0 in either value means no condition. A row counts only if the needed id is held and
        // the excluded one is not.
        const std::int32_t needed = row.params[0];
        const std::int32_t excluded = row.params[1];
        if (excluded != 0 && unit.own_set_contains(excluded))
            return false;
        if (needed != 0 && !unit.own_set_contains(needed))
            return false;
        total += row.rates[0];
        return false;
    });
    return total;
}

}  // namespace rothmel::battle::unit
