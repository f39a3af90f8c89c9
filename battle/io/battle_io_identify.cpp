// The battle interface's identification: a player with the passive that knows every item learns
// each unknown carried one, when a menu asks and when a piece whose rows grant it is worn; the
// appraise list's chosen entry is learnt as its tool is spent.
#include <algorithm>
#include <memory>
#include <vector>

#include "base/debug_log.h"
#include "battle/io/battle_io.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/turn/item_marks.h"
#include "battle/unit/player_unit.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kKnowsEveryItem = 143;

}  // namespace

void io_t::refresh_player()
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (unit == nullptr || !unit->has_passive(kKnowsEveryItem))
        return;
    std::vector<std::int32_t> unknown;
    for (const item_t& item : items_container().view().records)
        if (item.id != 0 && logic::is_unidentified(item))
            unknown.push_back(item.id);
    for (const std::int32_t id : unknown)
        logic::learn_item(id);
}

void io_t::mark_item_known(std::int32_t id) { logic::learn_item(id); }

void io_t::identify_item(item_t& entry)
{
    if (player() == nullptr || !logic::is_unidentified(entry))
        return;
    logic::identify(entry);
    logic::learn_item(entry.id);
    DebugPrintf("battle: appraised carried item 0x%08x", static_cast<std::uint32_t>(entry.id));
}

void io_t::identify_after_wearing(std::int32_t item_id)
{
    const auto [first, last] = find_passiveinf_range(item_id);
    if (std::any_of(first, last, [](const info::passiveinf_t& row) { return row.kind == kKnowsEveryItem; }))
        refresh_player();
}

}  // namespace rothmel::battle
