/*
 * Looks up items in the bag by index or id and finds the skill a use of one runs, reading the bag
 * afresh on each call.
 */
#include "battle/io/carried_items.h"

#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kFirstUsableKind = 6;
constexpr std::int32_t kLastUsableKind = 10;

}  // namespace

// The pointer leads into the bag's own records, so don't hold it across a change to the bag; copy
// the item first.
const item_t* carried_item(std::int32_t index)
{
    const item_container_t& items = items_container().view();
    if (index < 0 || static_cast<std::size_t>(index) >= items.records.size())
        return nullptr;
    return &items.records[static_cast<std::size_t>(index)];
}

std::int32_t carried_pieces(std::int32_t id)
{
    std::int32_t pieces = 0;
    for (const item_t& item : items_container().view().records)
        if (item.id == id)
            pieces += item.pieces();
    return pieces;
}

const info::skillinf_t* item_skill(const item_t& item)
{
    if (item.info != nullptr && (item.info->type < kFirstUsableKind || item.info->type > kLastUsableKind))
        return nullptr;
    return find_skillinf(item.id);
}

}  // namespace rothmel::battle
