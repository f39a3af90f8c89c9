#include "camp/viewers/money_viewer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "camp/camp_links.h"
#include "camp/facilities.h"
#include "camp/text/checked_format.h"
#include "script/host/script_variables.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"

namespace rothmel::camp {
namespace {

constexpr std::uint32_t kMoneyVariable = 3;
constexpr std::uint32_t kYoukonVariable = 4;
constexpr char kKotodama[] = "TMP_KOTODAMA";
constexpr text_id kMoneyLabel = 109;
constexpr text_id kYoukonLabel = 151;
constexpr std::int32_t kLabelWidth = 50;
constexpr std::int32_t kAmountWidth = 100;
constexpr std::int32_t kAdvanceOrder = 0x7ffffff9;

std::int32_t variable(std::uint32_t index)
{
    const auto& values = ivalue_section();
    return index < values.size() ? values[index] : 0;
}

std::int32_t carried_currency_items()
{
    std::int64_t count = 0;
    for (const item_t& entry : list_container(list_t::items).view().records)
        if (entry.id == kCurrencyItem) count += entry.pieces();
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, 0x7fffffff));
}

constexpr std::uint32_t kSameColour = 0xffffffff;

// "[aarrggbb]" and the number: the amounts after a change may pass the 32-bit range.
std::u16string coloured(std::uint32_t colour, std::int64_t value)
{
    const std::string digits = std::to_string(value);
    return format_checked(u"[%08x]", {static_cast<std::int32_t>(colour)}) + std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::int32_t currency_amount(std::int32_t currency)
{
    switch (currency) {
    case 0: return variable(kMoneyVariable);
    case 1: return carried_currency_items();
    case 2: return GetVar(kKotodama);
    default: return 0;
    }
}

void set_currency_amount(std::int32_t currency, std::int32_t value)
{
    switch (currency) {
    case 0: set_ivalue(kMoneyVariable, value); return;
    case 1: {
        const std::int32_t held = carried_currency_items();
        const std::int32_t wanted = std::max(value, 0);
        if (wanted < held) erase_items_by_id(kCurrencyItem, held - wanted);
        return;
    }
    case 2: SetVar(kKotodama, value); return;
    default: return;
    }
}

static_money_viewer_t::static_money_viewer_t(bool with_youkon) : money_viewer_t(0)
{
    const std::u16string money = CampText(0, kMoneyLabel);
    const std::u16string text =
        with_youkon ? format_checked(u"%s %d  %s %d", {money, amount(), CampText(0, kYoukonLabel), variable(kYoukonVariable)})
                    : format_checked(u"%s %d", {money, amount()});
    if (const auto captions = get_captions()) {
        token_ = std::make_shared<std::int32_t>(0);
        captions->show_text(text, token_, true);
    }
}

dynamic_money_viewer_t::dynamic_money_viewer_t(std::int32_t currency)
    : money_viewer_t(currency), advancer::node_t(kAdvanceOrder)
{
    refresh();
}

std::shared_ptr<void> dynamic_money_viewer_t::preview(std::int32_t change)
{
    static std::int32_t serials = 0;
    while (!changes_.empty() && changes_.front().expired()) changes_.pop_front();
    while (!changes_.empty() && changes_.back().expired()) changes_.pop_back();
    if (++serials <= 0) serials = 1;
    auto pending = std::make_shared<money_t>(money_t{serials, change});
    changes_.push_back(pending);
    refresh();
    return pending;
}

caption_table_t dynamic_money_viewer_t::rebuild_lines()
{
    while (!changes_.empty() && changes_.back().expired()) changes_.pop_back();
    const std::shared_ptr<money_t> newest = changes_.empty() ? nullptr : changes_.back().lock();
    if (newest) shown_serial_ = newest->serial;
    const std::int32_t now = amount();
    std::u16string lines[3] = {format_checked(u"%d", {now}), u"", u""};
    if (newest) {
        const std::uint32_t colour = newest->value > 0 ? kRiseColour : newest->value < 0 ? kFallColour : kSameColour;
        lines[1] = coloured(colour, std::llabs(static_cast<std::int64_t>(newest->value)));
        lines[2] = coloured(kAfterColour, static_cast<std::int64_t>(now) + newest->value);
    }
    caption_table_t table;
    for (std::int32_t line = 0; line < 3; ++line)
        table[line] = {caption_cell_t{CampText(0, kMoneyLabel + line), kLabelWidth, -1},
                       caption_cell_t{lines[line], kAmountWidth, 1}};
    return table;
}

void dynamic_money_viewer_t::refresh()
{
    const caption_table_t table = rebuild_lines();
    const auto captions = get_captions();
    if (!captions) return;
    auto token = std::make_shared<std::int32_t>(1);
    captions->show_table(table, token, false);
    // The older tables go once the new one shows.
    tokens_.clear();
    tokens_.push_back(std::move(token));
}

void dynamic_money_viewer_t::advance(core::frame_t&)
{
    while (!changes_.empty() && changes_.back().expired()) changes_.pop_back();
    if (changes_.empty()) {
        if (shown_serial_ != 0) {
            shown_serial_ = 0;
            refresh();
        }
        return;
    }
    if (const auto newest = changes_.back().lock(); newest && newest->serial != shown_serial_) refresh();
}

}  // namespace rothmel::camp
