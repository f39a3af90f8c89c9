/*
 * Reads and writes the currencies and turns them into caption tables. A dynamic viewer keeps weak
 * links to the previews it hands out; on advancing frames it compares the newest live one with
 * what it last drew and refreshes when they differ. refresh asks the virtual rebuild_lines for a
 * table and shows it under a new token, whose lifetime keeps the table on screen. The youkon
 * viewer appends its own cells to the money table and also refreshes when the target or change it
 * shows is released.
 */
#include "camp/viewers/money_viewer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/debug_log.h"
#include "camp/camp_links.h"
#include "camp/facilities.h"
#include "camp/text/checked_format.h"
#include "script/host/script_variables.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"

namespace rothmel::camp {
namespace {

constexpr std::uint32_t kYoukonVariable = 4;
constexpr char kKotodama[] = "TMP_KOTODAMA";
constexpr text_id kMoneyLabel = 109;
constexpr text_id kYoukonAmountLabel = 151;
constexpr std::int32_t kLabelWidth = 50;
constexpr std::int32_t kAmountWidth = 100;
constexpr std::int32_t kMoneyAdvanceOrder = 0x7ffffff9;
constexpr std::int32_t kYoukonWidth = 40;

std::int32_t variable(std::uint32_t index)
{
    const auto& values = ivalue_section();
    return index < values.size() ? values[index] : 0;
}

std::int32_t carried_currency_items()
{
    // The sum is kept in 64 bits and capped at the end, so large stacks cannot wrap to a negative
    // count.
    std::int64_t count = 0;
    for (const item_t& entry : list_container(list_t::items).view().records)
        if (entry.id == kCurrencyItem) count += entry.pieces();
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, 0x7fffffff));
}

constexpr std::uint32_t kSameColour = 0xffffffff;

// "[aarrggbb]" and the number: the amounts after a change may pass the 32-bit range.
std::u16string coloured_amount(std::uint32_t colour, std::int64_t value)
{
    // A value of 250 in kRiseColour gives "[ff6ab5ff]250".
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
        // With 10 held, a value of 7 erases 3 pieces and 12 changes nothing; a negative value
        // counts as 0 and erases them all.
        const std::int32_t held = carried_currency_items();
        const std::int32_t wanted = std::max(value, 0);
        if (wanted < held) erase_items_by_id(kCurrencyItem, held - wanted);
        return;
    }
    case 2: SetVar(kKotodama, value); return;
    default: return;
    }
}

static_money_viewer_t::static_money_viewer_t(io_t* io, bool with_youkon) : money_viewer_t(0)
{
    const std::u16string money = CampText(0, kMoneyLabel);
    const std::u16string text =
        with_youkon ? format_checked(u"%s %d  %s %d", {money, amount(), CampText(0, kYoukonAmountLabel), variable(kYoukonVariable)})
                    : format_checked(u"%s %d", {money, amount()});
    auto token = std::make_shared<std::int32_t>(0);
    // The token is kept only if the interface took the caption. The text is made once and does not
    // follow later changes of the amount.
    if (io != nullptr && io->show_caption(text, token, true)) token_ = std::move(token);
}

dynamic_money_viewer_t::dynamic_money_viewer_t(std::int32_t currency, bool refresh_now)
    : money_viewer_t(currency), advancer::node_t(kMoneyAdvanceOrder)
{
    // While this constructor runs, rebuild_lines resolves to this class's version, so a derived
    // class passes false and refreshes in its own constructor.
    if (refresh_now) refresh();
}

std::shared_ptr<void> dynamic_money_viewer_t::preview(std::int32_t change)
{
    static std::int32_t serials = 0;
    while (!changes_.empty() && changes_.front().expired()) changes_.pop_front();
    while (!changes_.empty() && changes_.back().expired()) changes_.pop_back();
    // Serials begin at 1 because 0 in shown_serial_ stands for no change shown.
    if (++serials <= 0) serials = 1;
    auto pending = std::make_shared<money_t>(money_t{serials, change});
    // The queue holds the change weakly: the caller's pointer keeps it alive, and letting go
    // brings back the newest change still held on the next advancing frame.
    changes_.push_back(pending);
    DebugPrintf("Camp: money preview %d on %d", change, amount());
    refresh();
    return pending;
}

caption_table_t dynamic_money_viewer_t::rebuild_lines()
{
    while (!changes_.empty() && changes_.back().expired()) changes_.pop_back();
    const std::shared_ptr<money_t> newest = changes_.empty() ? nullptr : changes_.back().lock();
    if (newest) shown_serial_ = newest->serial;
    // With 1000 held and a change of -250 the lines read 1000, 250 in kFallColour and 750 in
    // kAfterColour. The change is widened before llabs because the lowest 32-bit value has no
    // positive counterpart in 32 bits.
    const std::int32_t now = amount();
    std::u16string lines[3] = {format_checked(u"%d", {now}), u"", u""};
    if (newest) {
        const std::uint32_t colour = newest->value > 0 ? kRiseColour : newest->value < 0 ? kFallColour : kSameColour;
        lines[1] = coloured_amount(colour, std::llabs(static_cast<std::int64_t>(newest->value)));
        lines[2] = coloured_amount(kAfterColour, static_cast<std::int64_t>(now) + newest->value);
    }
    caption_table_t table;
    // The labels are texts 109 to 111. They are set even without a change, so the table keeps
    // three lines and the captions' box keeps its size.
    for (std::int32_t line = 0; line < 3; ++line)
        table[line] = {caption_cell_t{CampText(0, kMoneyLabel + line), kLabelWidth, -1},
                       caption_cell_t{lines[line], kAmountWidth, 1}};
    return table;
}

void dynamic_money_viewer_t::refresh()
{
    // The table is a snapshot: set_amount writes the currency without redrawing, so a new amount
    // shows at the next refresh.
    const caption_table_t table = rebuild_lines();
    const auto captions = get_captions();
    if (!captions) return;
    auto token = std::make_shared<std::int32_t>(1);
    captions->show_table(table, token, false);
    // The older tables go once the new one shows.
    tokens_.clear();
    tokens_.push_back(std::move(token));
}

void dynamic_money_viewer_t::advance(core::frame_t& frame)
{
    if (!frame.advancing) return;
    while (!changes_.empty() && changes_.back().expired()) changes_.pop_back();
    if (changes_.empty()) {
        if (shown_serial_ != 0) {
            // rebuild_lines leaves the serial alone when no change is live, so it is cleared here;
            // otherwise each advancing frame would refresh again.
            shown_serial_ = 0;
            refresh();
        }
        return;
    }
    // The serial differs when a newer preview was released and an older one is now the last in the
    // queue.
    if (const auto newest = changes_.back().lock(); newest && newest->serial != shown_serial_) refresh();
}

// --- the youkon viewer ---------------------------------------------------------------------

namespace {

// Expired entries between live ones stay in the queue; first_live passes over them.
template <class T>
void drop_expired_ends(std::deque<std::weak_ptr<T>>& queue)
{
    while (!queue.empty() && queue.front().expired()) queue.pop_front();
    while (!queue.empty() && queue.back().expired()) queue.pop_back();
}

template <class T>
std::shared_ptr<T> first_live(const std::deque<std::weak_ptr<T>>& queue)
{
    for (const auto& entry : queue)
        if (auto live = entry.lock()) return live;
    return nullptr;
}

}  // namespace

dynamic_youkon_viewer_t::dynamic_youkon_viewer_t() : dynamic_money_viewer_t(0, false) { refresh(); }

std::shared_ptr<std::int32_t> dynamic_youkon_viewer_t::watch(std::shared_ptr<std::int32_t> target, bool refresh_now)
{
    drop_expired_ends(targets_);
    if (target) {
        // New targets go to the front, unlike changes_, which grows at the back, so first_live
        // finds the newest.
        targets_.push_front(target);
        if (refresh_now) refresh();
    }
    return target;
}

std::shared_ptr<dynamic_youkon_viewer_t::modify_t> dynamic_youkon_viewer_t::preview_modify(std::shared_ptr<modify_t> modify)
{
    drop_expired_ends(modifies_);
    if (modify) {
        // The target is watched without a refresh, so the one below draws the column and the
        // change together.
        watch(modify->target, false);
        modifies_.push_front(modify);
        refresh();
    }
    return modify;
}

std::shared_ptr<dynamic_youkon_viewer_t::modify_t> dynamic_youkon_viewer_t::preview_pool(std::int32_t change)
{
    // The modify holds the new target, so the column goes with the preview unless another live
    // target keeps it.
    return preview_modify(std::make_shared<modify_t>(modify_t{change, std::make_shared<std::int32_t>(kPool)}));
}

caption_table_t dynamic_youkon_viewer_t::rebuild_lines()
{
    caption_table_t table = dynamic_money_viewer_t::rebuild_lines();
    const std::shared_ptr<std::int32_t> target = first_live(targets_);
    // The newest live target decides alone: if it is 0 the column is hidden, even when an older
    // target is not 0.
    target_shown_ = target && *target != 0;
    preview_shown_ = false;
    std::u16string texts[3];
    std::int32_t label_width = 0;
    std::u16string label;
    if (target_shown_) {
        shown_target_ = target;
        std::int64_t pool = 0;
        if (*target == kPool) {
            label = CampText(0, kYoukonAmountLabel);
            label_width = kLabelWidth;
            pool = variable(kYoukonVariable);
        }
        texts[0] = format_checked(u"%d", {static_cast<std::int32_t>(pool)});
        std::shared_ptr<modify_t> modify;
        // Targets are matched by value, not by pointer, so a change from preview_pool also shows
        // on a pool target held by someone else. A pool of 120 with a change of -30 reads 120, 30
        // and 90.
        for (const auto& entry : modifies_)
            if (auto live = entry.lock(); live && live->target && *live->target == *target) {
                modify = std::move(live);
                break;
            }
        if (modify) {
            const std::uint32_t colour = modify->value > 0 ? kRiseColour : modify->value < 0 ? kFallColour : kSameColour;
            texts[1] = coloured_amount(colour, std::llabs(static_cast<std::int64_t>(modify->value)));
            texts[2] = coloured_amount(kAfterColour, pool + modify->value);
            preview_shown_ = true;
            shown_modify_ = modify;
        }
    }
    // Without a target the added cells have width 0 and the captions skip them. With the pool they
    // take 40 + 50 + 40 = 130, which moves the money's right edge from -55 to -185.
    const std::int32_t column = target_shown_ ? kYoukonWidth : 0;
    for (auto& [line, cells] : table) {
        const auto index = static_cast<std::size_t>(line);
        cells.push_back({u"", column, 1});
        cells.push_back({line == 0 ? label : u"", target_shown_ ? label_width : 0, -1});
        cells.push_back({index < 3 ? texts[index] : u"", column, 1});
    }
    return table;
}

void dynamic_youkon_viewer_t::advance(core::frame_t& frame)
{
    dynamic_money_viewer_t::advance(frame);
    if (!frame.advancing) return;
    // The flags are needed because a weak pointer that was never set also counts as expired. Only
    // expiry is checked, so a value changed through a held target or modify shows at the next
    // refresh.
    if ((target_shown_ && shown_target_.expired()) || (preview_shown_ && shown_modify_.expired())) refresh();
}

}  // namespace rothmel::camp
