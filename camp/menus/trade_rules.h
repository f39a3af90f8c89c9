// How many units the player may trade at once: for goods, as many as the bag has room for and
// the purse pays; for a sale, as many as are carried and the purse may hold under its cap. All
// sums are 64-bit (counts times prices, free entries times stack limits), so no quantity is
// offered beyond what the money or the room allows, whatever the data says.
#pragma once
#include <cstdint>

#include "zentlib/store/item_container.h"

namespace rothmel::camp {

// A message of group 0 shown instead of the quantities (0: none), or the largest quantity.
struct trade_offer_t {
    std::int32_t most = 0;
    std::int32_t message = 0;
};

inline constexpr std::int32_t kNoRoomMessage = 116;
inline constexpr std::int32_t kShortMessage = 114;
inline constexpr std::int32_t kShortExchangeMessage = 115;
inline constexpr std::int32_t kNothingHeldMessage = 117;
inline constexpr std::int32_t kPurseFullMessage = 113;
// The money cap when the tuning value is missing.
inline constexpr std::int32_t kDefaultMoneyCap = 99999999;
// Quantity rows a menu lists at most: a menu of thousands of rows helps nobody.
inline constexpr std::int64_t kMostQuantityRows = 999;

// Units of the goods the carried items have room for: free entries times the stack limit plus
// what the partial stacks of the same id still take (stackable kinds 6, 10, 11), else the free
// entries.
std::int64_t room_for_goods(const item_container_t& items, std::int32_t goods_id);
// price: the change per unit (negative for goods that cost something).
trade_offer_t goods_offer(std::int64_t room, std::int64_t amount, std::int32_t price, bool exchange);
// The pieces of the entry's id carried (an individual entry: itself only).
std::int64_t held_for_sale(const item_container_t& items, std::size_t index);
trade_offer_t sale_offer(std::int64_t held, std::int64_t amount, std::int32_t price, std::int64_t cap);
// The money cap (tuning value 9).
std::int64_t money_cap();

}  // namespace rothmel::camp
