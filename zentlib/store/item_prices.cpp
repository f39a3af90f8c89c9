/*
 * Works out what a unit costs to buy and what it brings when sold. The buying price comes from the
 * unit's record, from the expansion table, or, for equipment, from the record raised by the item's
 * plus and filled slots. The selling price is a share of that buying price, so a change to the
 * buying rules moves both.
 */
#include "zentlib/store/item_prices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::int32_t storage_expansion_use = 7;

// A huge plus or factor (or a NaN one) must not overflow the conversion.
std::int32_t saturate(double value)
{
    // clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

std::int32_t word_at(const info::unitinf_t& unit, std::size_t offset)
{
    std::int32_t word = 0;
    // Copying the bytes avoids alignment and aliasing trouble; offset plus four must stay inside
    // the record.
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&unit) + offset, sizeof word);
    return word;
}

std::int32_t filled_slots(const item_t& item)
{
    if (!item.individual())
        return 0;
    return (item.words[2] > 0 ? 1 : 0) + (item.words[3] > 0 ? 1 : 0);
}

std::int32_t equipment_price(const info::unitinf_t& unit, const item_t* item)
{
    double price = static_cast<double>(unit.price_tens()) * 10;
    if (item == nullptr || (unit.type != 7 && unit.type != 8) || !(price > 0))
        return saturate(price);
    // The plus cost goes in before the slot factor and is cut to whole tens: 500 + 37 gives 530.
    // With two filled slots and a factor of 1.5, 530 * 2.25 then gives 1192, no longer rounded to
    // tens.
    if (item->plus() != 0)
        price = std::trunc((price + build_up_cost(item->plus())) / 10) * 10;
    if (const std::int32_t k = filled_slots(*item); k > 0)
        price = std::trunc(std::pow(static_cast<double>(config::tuning_float(16, 1.0f)), k) * price);
    return saturate(price);
}

}  // namespace

std::int32_t info::unitinf_t::price_tens() const
{
    // The price is the low 21 bits, signed: shifting up by 11 puts bit 20 in the sign place and
    // shifting back spreads it, so 0x1FFFFF reads as -1.
    const auto low = static_cast<std::uint32_t>(word_at(*this, 20)) & 0x1FFFFFu;
    return static_cast<std::int32_t>(low << 11) >> 11;
}

std::int32_t info::unitinf_t::item_use_word() const { return word_at(*this, 32); }

std::int32_t expansion_index()
{
    const auto bits = static_cast<std::uint32_t>(get_ivalue(17));
    std::int32_t n = 0;
    // Counts set bits from bit 12 up to the first gap: 12 and 13 set with 14 clear gives 2,
    // whatever lies above.
    while (12 + n <= 30 && (bits >> (12 + n) & 1u) != 0)
        ++n;
    return static_cast<std::size_t>(n) < tables::btExpansion.size() ? n : -1;
}

std::int32_t item_buy_price(const info::unitinf_t& unit, const item_t* item)
{
    switch (unit.type) {
    case 6:
    case 10:
    case 11:
        if (unit.item_use_word() == storage_expansion_use) {
            const std::int32_t step = expansion_index();
            // Past the table's end there is no further step, and the price is 0.
            return step < 0 ? 0 : tables::btExpansion.begin()[step].value;
        }
        return unit.price_tens() * 10;
    case 7:
    case 8:
    case 9: return equipment_price(unit, item);
    default: return 0;
    }
}

std::int32_t item_sell_price(const info::unitinf_t& unit, const item_t* item)
{
    const std::int32_t buy = item_buy_price(unit, item);
    if (buy < 1)
        return 0;
    const bool equipment = unit.type == 7 || unit.type == 8;
    const double share = config::tuning_float(equipment ? 14 : 15, 1.0f);
    // Anything with a buying price sells for at least 1: 3 at a share of 0.25 truncates to 0 and
    // is raised to 1.
    return std::max(1, saturate(std::trunc(buy * share)));
}

}  // namespace rothmel
