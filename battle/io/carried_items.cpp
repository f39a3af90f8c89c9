#include "battle/io/carried_items.h"

#include "zentlib/store/item_container.h"

namespace rothmel::battle {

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

}  // namespace rothmel::battle
