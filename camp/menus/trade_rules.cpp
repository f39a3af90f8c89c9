/*
 * Works out the largest quantity a trade may offer, without changing bag or purse. Callers count
 * first, with room_for_goods or held_for_sale, and pass the result to goods_offer or sale_offer.
 * The answer holds either a quantity or the id of a message that says why there is none.
 */
#include "camp/menus/trade_rules.h"

#include <algorithm>

#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::camp {
namespace {

constexpr std::uint32_t kMoneyCapTuning = 9;

bool stackable_kind(const info::unitinf_t* unit)
{
    return unit != nullptr && (unit->type == 6 || unit->type == 10 || unit->type == 11);
}

std::int32_t clamp_rows(std::int64_t most) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(most, 0, kMostQuantityRows)); }

}  // namespace

std::int64_t room_for_goods(const item_container_t& items, std::int32_t goods_id)
{
    const auto entries = static_cast<std::int64_t>(items.records.size());
    const std::int64_t free = entries < static_cast<std::int64_t>(items.limit) ? items.limit - entries : 0;
    const info::unitinf_t* unit = find_unitinf(goods_id);
    if (!stackable_kind(unit)) return free;
    // A stack limit below 1 counts as 1. With 2 free entries, a limit of 10 and one stack of 7,
    // the room is 2 * 10 + 3 = 23.
    const std::int64_t limit = std::max(unit->stack_limit, 1);
    std::int64_t room = free * limit;
    for (const item_t& entry : items.records)
        if (entry.id == goods_id) room += std::max<std::int64_t>(limit - entry.pieces(), 0);
    return room;
}

trade_offer_t goods_offer(std::int64_t room, std::int64_t amount, std::int32_t price, bool exchange)
{
    if (room < 1) return {0, kNoRoomMessage};
    // Without a cost there is nothing to divide by, so one unit is offered.
    if (price >= 0) return {1, 0};
    // A negative purse counts as empty.
    const std::int64_t most = std::min(room, std::max<std::int64_t>(amount, 0) / -static_cast<std::int64_t>(price));
    if (most <= 0) return {0, exchange ? kShortExchangeMessage : kShortMessage};
    return {clamp_rows(most), 0};
}

std::int64_t held_for_sale(const item_container_t& items, std::size_t index)
{
    if (index >= items.records.size()) return 0;
    const item_t& chosen = items.records[index];
    if (chosen.individual()) return 1;
    std::int64_t held = 0;
    for (const item_t& entry : items.records)
        if (entry.id == chosen.id) held += entry.pieces();
    return held;
}

trade_offer_t sale_offer(std::int64_t held, std::int64_t amount, std::int32_t price, std::int64_t cap)
{
    if (held <= 0) return {0, kNothingHeldMessage};
    if (price <= 0) return {0, kPurseFullMessage};
    // A purse already above the cap gives 0 or less here and ends in the message.
    const std::int64_t most = std::min(held, (cap - amount) / price);
    if (most <= 0) return {0, kPurseFullMessage};
    return {clamp_rows(most), 0};
}

std::int64_t money_cap() { return config::tuning_int(kMoneyCapTuning, kDefaultMoneyCap); }

}  // namespace rothmel::camp
