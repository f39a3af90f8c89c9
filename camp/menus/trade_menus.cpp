/*
 * Turns shop goods and carried items into paged lists of priced rows, and a chosen row into a
 * quantity menu that carries out the trade. A row's price is the signed money change of one unit,
 * so goods are negative and sales positive. Opening the quantity menu asks the trade rules for an
 * offer and lists either quantities or one message. Deciding on a quantity works on the bag and
 * purse as they are then, because the offer dates from the opening. Items move first; the new
 * amount goes to the money viewer afterwards, and the shop's sold or bought flag is set.
 */
#include "camp/menus/trade_menus.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/int32_range.h"
#include "camp/menu_rows.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "camp/viewers/money_viewer.h"
#include "framework/frame.h"
#include "ui/list_menu.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/item_prices.h"

namespace rothmel::camp {
namespace {

constexpr text_id kBuyCommand = 45;
constexpr text_id kSellCommand = 46;
constexpr text_id kExchangeCommand = 53;
constexpr text_id kGoodsNote = 133;
constexpr text_id kExchangeNote = 134;
constexpr text_id kSaleNote = 135;
constexpr text_id kBuyQuantity = 119;
constexpr text_id kExchangeQuantity = 122;
constexpr text_id kSellQuantity = 120;
constexpr text_id kSingleSale = 170;
constexpr std::int32_t kGoodsFont = 20;
constexpr std::int32_t kSaleFont = 25;
constexpr std::int32_t kQuantityRowsShown = 10;
// Special kinds 5 (a good that unlocks something) and 7 (a storage expansion).
constexpr std::int32_t kUnlockGood = 5;
constexpr std::int32_t kStorageExpansion = 7;

item_container_t& carried() { return list_container(list_t::items); }

// Modes 1 and 2 take their price from the unit record itself and use the exchange texts; mode 0 is
// the ordinary purchase.
bool exchange_mode(std::int32_t mode) { return mode == 1 || mode == 2; }

// Both fill methods call this before they ask for a page. The cast gives an empty pointer if the
// locked object is not an itemlike_menu_t.
void set_list(paged_item_plugin_t& plugin, itemlike_menu_t& list)
{
    plugin.list = std::dynamic_pointer_cast<itemlike_menu_t>(list.lock_self());
}

}  // namespace

// --- rows -------------------------------------------------------------------------------------

void trade_menu_t::data_t::describe(holders_t& holders, std::int32_t mode) const { describe_quantity(holders, mode, 1); }

void trade_menu_t::data_t::describe_quantity(holders_t& holders, std::int32_t mode, std::int32_t quantity) const
{
    // The preview is the signed total, so 3 units at -200 show -600. The product is formed in 64
    // bits before clamp32, since a 32-bit one could overflow. A price of 0 adds no preview, but
    // the description below still follows.
    if (system->money_viewer && price != 0)
        holders.push_back(system->money_viewer->preview(clamp32(static_cast<std::int64_t>(quantity) * price)));
    item_data_t::describe(holders, mode);
}

std::u16string sell_menu_t::data_t::note() const
{
    // A null map marks a row made by clone(), which has no count to show.
    if (held == nullptr) return item_data_t::note();
    const auto found = held->find(entry.id);
    const std::int32_t count = found != held->end() ? clamp32(found->second) : 0;
    // The sign is flipped for display, so a price of -150 reads 150. It is widened first because
    // the lowest 32-bit value has no positive 32-bit counterpart.
    return format_checked(u"    %u %6d", {count, clamp32(-static_cast<std::int64_t>(price))});
}

std::int32_t sell_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    // The flag is read through the member pointer after the menu's constructor has run open(), so
    // it already tells whether quantities or a message came up.
    return open_listing_row_menu<sell_menu_t>(list, *this, frame, &sell_menu_t::quantities_listed);
}

std::unique_ptr<itemlike_data_t> sell_menu_t::data_t::clone() const
{
    auto copy = std::make_unique<data_t>(*this);
    // held points into a map owned by the plug-in. The copy drops it so that the quantity menu
    // does not depend on the plug-in's lifetime.
    copy->held = nullptr;
    return copy;
}

std::u16string buy_menu_t::data_t::note() const
{
    if (entry.individual()) return format_checked(u"%6d", {price});
    // The count is that of this one stack, while the menu opened from it adds up the pieces of the
    // same id across the bag and may offer more.
    return format_checked(u"x%d %6d", {entry.stack.count, price});
}

std::int32_t buy_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    return open_listing_row_menu<buy_menu_t>(list, *this, frame, &buy_menu_t::quantities_listed);
}

// --- plug-ins ---------------------------------------------------------------------------------

std::int32_t trade_menu_t::plugin_t::visible_rows() const { return rows(in_battle(*system)); }

// Centred on the screen, 50 to the left, at the submenus' top.
void trade_menu_t::plugin_t::menu_origin(D3DXVECTOR2& origin) const
{
    origin = centred_list_origin(width());
}

sell_menu_t::plugin_t::plugin_t(system_t& system, std::int32_t mode) : trade_menu_t::plugin_t(system), mode(mode)
{
    // A shop's own mode overrides the argument, which therefore counts only when the facility is
    // not a shop_t; fill() adds no rows in that case.
    if (const auto* shop = dynamic_cast<const shop_t*>(system.facility_raw)) this->mode = shop->mode;
}

std::u16string sell_menu_t::plugin_t::caption() const
{
    return carried_caption(exchange_mode(mode) ? kExchangeCommand : kBuyCommand);
}

std::u16string sell_menu_t::plugin_t::header_note() const
{
    return CampText(0, exchange_mode(mode) ? kExchangeNote : kGoodsNote);
}

// Gathers the tradeable goods with their prices first, then makes rows for the current page alone.
// A mode other than 0, 1 or 2 yields no goods.
void sell_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t& list)
{
    set_list(*this, list);
    const auto* shop = dynamic_cast<const shop_t*>(system->facility_raw);
    if (shop == nullptr) return;
    // Counts are summed by id because one id may fill several entries: stacks of 10 and 5 give 15.
    // The map is a member and not a local, since the rows keep a pointer to it after this method
    // returns.
    held_.clear();
    for (const item_t& entry : carried().view().records) held_[entry.id] += entry.pieces();
    std::vector<std::pair<const info::unitinf_t*, std::int32_t>> goods;
    for (const info::unitinf_t* unit : shop->goods.items) {
        if (unit == nullptr) continue;
        if (mode == 0) {
            // Unlocking goods and storage expansions are not traded here.
            const std::int32_t special = fields::item_special_kind(*unit);
            if (special == kUnlockGood || special == kStorageExpansion) continue;
            // Negated to become a money change: a good that costs 300 gets -300. A row is enabled
            // only while its price is below 0.
            goods.emplace_back(unit, -item_buy_price(*unit, nullptr));
        } else if (exchange_mode(mode)) {
            // The exchange price sits in word_20 from bit 21 upwards; the shift drops the lower
            // bits. A word of 6291456, which is 3 << 21, gives -3.
            goods.emplace_back(unit, -(unit->word_20 >> 21));
        }
    }
    // Asked after the filter above, so skipped goods leave no gaps in a page and do not count
    // towards the number of pages.
    const auto [first, last] = page_range(goods.size());
    for (std::size_t i = first; i < last; ++i) {
        auto row = std::make_unique<data_t>(*system, make_item_ref(goods[i].first->id, 2), goods[i].second);
        row->held = &held_;
        add_row(widget, std::move(row));
    }
    build_page_buttons(widget, list);
}

std::u16string buy_menu_t::plugin_t::caption() const { return carried_caption(kSellCommand); }

std::u16string buy_menu_t::plugin_t::header_note() const { return CampText(0, kSaleNote); }

// Nothing is filtered here, so a row's index is also the entry's place in the bag. Entries that
// cannot be sold stay listed but disabled.
void buy_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t& list)
{
    set_list(*this, list);
    item_container_t& items = carried().view();
    const auto [first, last] = page_range(items.records.size());
    for (std::size_t i = first; i < last; ++i) {
        const item_t& entry = items.records[i];
        // An entry without unit data gets price 0, which enabled() turns into a disabled row.
        const std::int32_t price = entry.info != nullptr ? item_sell_price(*entry.info, &entry) : 0;
        add_row(widget, std::make_unique<data_t>(*system, entry, price, items, static_cast<std::uint32_t>(i)));
    }
    build_page_buttons(widget, list);
}

// --- quantity menus ---------------------------------------------------------------------------

trade_menu_t::trade_menu_t(const pre_shared::self_t<trade_menu_t>& self, system_t& system, const lineage_t& lineage,
                           const data_t& row)
    : itemlike_submenu_t(self, system, lineage, row), anchor(submenu_anchor(*this, 0, 1))
{
}

// Quantity rows carry integers, the back row a true bool and the message row an empty value.
// close_on and on_cursor tell the rows apart by these kinds alone, so a new row needs a value that
// fits them.
void trade_menu_t::open_quantities(const trade_offer_t& offer, std::int32_t format_id, std::int32_t single_id,
                                   std::int32_t font_size)
{
    // Cleared first, so that a menu that cannot be opened leaves it false; it is raised further
    // down, once a widget with quantities exists.
    quantities_listed = false;
    const bool message = offer.message != 0;
    // A message gives no position of its own and is one row high; quantities stand at the anchor
    // worked out in the constructor.
    const D3DXVECTOR2 at = message ? D3DXVECTOR2{NAN, NAN} : anchor;
    const std::int32_t rows = message ? 1 : kQuantityRowsShown;
    const auto widget = open_menu_at(at, [&](widget::menu::menu_t& built) {
        if (message) {
            built.add_item(CampText(0, offer.message), any::CAny(), kRowColour, kMessageRowStyle);
            return;
        }
        if (offer.most == 1 && single_id != 0) {
            built.add_item(CampText(0, single_id), any::CAny(1), kRowColour, 0);
        } else {
            const std::u16string format = CampText(0, format_id);
            // With most at 3 the rows are 3, 2, 1 and then the back row, so quantity n stands at
            // row most - n.
            for (std::int32_t n = offer.most; n >= 1; --n)
                built.add_item_styled(1, format_checked(format, {n}), any::CAny(n), kRowColour);
        }
        built.add_item(CampText(0, kBackRow), any::CAny(true), kRowColour, 0);
        const bool single = offer.most == 1 && single_id != 0;
        // The cursor starts on quantity 1, the last quantity row, so confirming at once trades a
        // single unit. Holding Control starts it at row 0, the largest quantity. The single-sale
        // row is row 0 as well.
        built.set_pending_cursor_row(control_held() || single ? 0 : offer.most - 1);
    }, {font_size, false, rows, NAN});
    if (!widget) return;
    quantities_listed = !message;
    DebugPrintf("Camp: quantity menu up to %d (message %d)", offer.most, offer.message);
    use_side_keys(*widget);
}

void use_side_keys(widget::menu::menu_t& widget)
{
    // The action is rewritten by reference, and actions other than Left and Right pass unchanged.
    // The filter captures nothing, so it can stay on the widget after the menu that set it.
    widget.input_filter = [](core::frame_t&, menu2::CMenu2&, menu2::Input_ID& action, bool&, bool&) {
        if (action == menu2::Left) action = menu2::Cancel;
        else if (action == menu2::Right) action = menu2::Decide;
        return false;
    };
}

void trade_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    // Without a money viewer this leaves at once, so the description and the back row's help are
    // missing too.
    if (value == nullptr || !system->money_viewer) return;
    if (value->kind() == any::CAny::kBool) {
        holders.push_back(system->money_viewer->preview(0));
        if (value->AsBool() && system->balloon_viewer)
            if (auto page = show_command_help(*system->balloon_viewer, kBackRow)) holders.push_back(std::move(page));
        return;
    }
    // The quantity is raised to at least 1 before it is multiplied by the price. An empty value,
    // as on the message row, previews nothing.
    if (value->kind() == any::CAny::kInt32 || value->kind() == any::CAny::kInt64)
        trade_row().describe_quantity(holders, 1, std::max(value->ReadInt(), 1));
}

bool trade_menu_t::close_on(const any::CAny& value, core::frame_t& frame)
{
    // False is returned for one case alone, an integer of at least 1, which the caller goes on to
    // trade. A false bool counts as handled but leaves the menu open. An empty value, as from the
    // message row, falls through and closes the menu without a sound. Callers return at once on
    // true, because suicide() may already have run.
    if (value.kind() == any::CAny::kBool) {
        if (!value.AsBool()) return true;
        PlayCampSound(u"se002");
    } else if ((value.kind() == any::CAny::kInt32 || value.kind() == any::CAny::kInt64) && value.ReadInt() >= 1) {
        return false;
    }
    frame.input_enabled = false;
    suicide();
    return true;
}

sell_menu_t::sell_menu_t(const pre_shared::self_t<sell_menu_t>& self, system_t& system, const lineage_t& lineage,
                         const data_t& row)
    : trade_menu_t(self, system, lineage, row)
{
    // Called here and not in the base constructor, where a virtual call would not reach this
    // class's open().
    open();
}

void sell_menu_t::open()
{
    const money_viewer_t* viewer = system->money_viewer.get();
    // The viewer's currency picks the wording here, not the mode of the list. Without a viewer the
    // amount is 0, so a good with a price ends in the message for too little money.
    const bool exchange = viewer != nullptr && (viewer->currency == 1 || viewer->currency == 2);
    const std::int64_t amount = viewer != nullptr ? viewer->amount() : 0;
    const item_t& goods = trade_row().entry;
    // With room for 12, an amount of 1000 and a price of -150, the purse pays 1000 / 150 = 6
    // units, and the rows run from 6 to 1.
    const trade_offer_t offer = goods_offer(room_for_goods(carried().view(), goods.id), amount, trade_row().price, exchange);
    open_quantities(offer, exchange ? kExchangeQuantity : kBuyQuantity, 0, kGoodsFont);
}

void sell_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    if (close_on(value, frame)) return;
    money_viewer_t* viewer = system->money_viewer.get();
    if (viewer == nullptr || io == nullptr) {
        PlayCampSound(u"se003");
        return;
    }
    const std::int32_t wanted = value.ReadInt();
    const item_t& goods = trade_row().entry;
    // The cost as a positive number: a price of -250 costs 250, while a price above 0 costs 0 and
    // pays nothing out.
    const std::int64_t cost = -std::min<std::int64_t>(trade_row().price, 0);
    const std::int64_t before = viewer->amount();
    std::int64_t amount = before;
    std::int32_t result = io_t::nothing;
    std::int32_t bought = 0;
    // Units are bought one by one, so purse and bag are checked again before each. Wanting 5 at
    // 300 with 1000 in the purse ends after 3, with 100 left.
    for (; bought < wanted && amount >= cost; ++bought) {
        if (carried().view().check_item(goods) != item_allowed) break;
        const std::int32_t added = io->add_item(goods);
        // The highest code of the units is kept and handed to handle_result once, after the loop.
        result = std::max(result, added);
        // Leaves before the cost is taken and before bought is raised, so a unit that was not
        // added is neither paid nor counted.
        if (added == io_t::nothing) break;
        amount -= cost;
    }
    // The purse is written once for the whole purchase. If nothing was paid, the purse and the
    // shop's flag stay as they were.
    if (amount != before) {
        viewer->set_amount(clamp32(amount));
        viewer->refresh();
        if (auto* shop = dynamic_cast<shop_t*>(system->facility_raw)) shop->sold = true;
    }
    DebugPrintf("Camp: bought %d of 0x%08x, money %d", bought, static_cast<std::uint32_t>(goods.id), viewer->amount());
    PlayCampSound(result != io_t::nothing ? u"se087" : u"se003");
    handle_result(result, frame);
}

buy_menu_t::buy_menu_t(const pre_shared::self_t<buy_menu_t>& self, system_t& system, const lineage_t& lineage,
                       const data_t& row)
    : trade_menu_t(self, system, lineage, row)
{
    open();
}

void buy_menu_t::open()
{
    const money_viewer_t* viewer = system->money_viewer.get();
    const std::int64_t amount = viewer != nullptr ? viewer->amount() : 0;
    const std::int64_t held = held_for_sale(sale_row().container->view(), sale_row().index);
    // The room under the cap limits the offer as well: with 999 left below the cap and a price of
    // 200, four units are offered even if 15 are carried.
    const trade_offer_t offer = sale_offer(held, amount, sale_row().price, money_cap());
    open_quantities(offer, kSellQuantity, sale_row().entry.individual() ? kSingleSale : 0, kSaleFont);
}

void buy_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    if (close_on(value, frame)) return;
    money_viewer_t* viewer = system->money_viewer.get();
    const std::int64_t price = sale_row().price;
    // The price is a divisor in the loop below, so 0 must be stopped here.
    if (price <= 0 || viewer == nullptr || io == nullptr) {
        PlayCampSound(u"se003");
        return;
    }
    const std::int64_t cap = money_cap();
    const std::int64_t before = viewer->amount();
    std::int64_t amount = before;
    std::int64_t left = value.ReadInt();
    const std::int64_t wanted = left;
    item_container_t& container = *sale_row().container;
    const std::int32_t id = sale_row().entry.id;
    const bool individual = sale_row().entry.individual();
    std::size_t index = sale_row().index;
    // Each pass sells from one entry, and further passes go on to other entries of the same id.
    // The condition leaves room for at least one more unit, so the amount asked for below is at
    // least 1.
    while (amount + price <= cap) {
        std::vector<item_t>& records = container.view().records;
        // The place is checked against the id on each pass, because the bag may have changed since
        // the row was made; selling by index alone could take a different item.
        if (index >= records.size() || records[index].id != id) break;
        const std::size_t entries = records.size();
        // Never more than the purse may still take.
        const std::int64_t most = std::min(left, (cap - amount) / price);
        io_t::command_result_t taken;
        io->take_items(taken, container, index, static_cast<std::int32_t>(most));
        if (taken.count <= 0) break;
        left -= taken.count;
        amount += taken.count * price;
        // An unchanged number of entries means that this entry was not used up, so there is no
        // reason to move on to another. An individual entry is sold by itself, even if others
        // share its id.
        if (left <= 0 || container.records.size() == entries || individual) break;
        const auto same = [id](const item_t& entry) { return entry.id == id; };
        // Removing an entry moves the later ones down, so the search starts at the same index. The
        // minimum keeps the start inside the vector when the last entry has gone: index 2 with 2
        // records left starts at the end and finds nothing.
        const auto next = std::find_if(container.records.begin() + static_cast<std::ptrdiff_t>(std::min(index, container.records.size())),
                                       container.records.end(), same);
        if (next != container.records.end()) {
            index = static_cast<std::size_t>(next - container.records.begin());
            continue;
        }
        // Nothing follows, so the nearest entry of the id counted from the end of the bag is
        // taken.
        const auto back = std::find_if(container.records.rbegin(), container.records.rend(), same);
        if (back == container.records.rend()) break;
        // The distance to rend() includes the match itself, hence the 1: a match in the first
        // record gives 1 - 1 = 0.
        index = static_cast<std::size_t>(container.records.rend() - back - 1);
    }
    if (amount != before) {
        viewer->set_amount(clamp32(amount));
        viewer->refresh();
    }
    DebugPrintf("Camp: sold %lld of 0x%08x, money %d", static_cast<long long>(wanted - left), static_cast<std::uint32_t>(id),
                viewer->amount());
    // If nothing was sold, the menu stays open. A partial sale counts as a success: 3 sold of 5
    // wanted still sets the flag and closes the menu.
    if (left >= wanted) {
        PlayCampSound(u"se003");
        return;
    }
    if (auto* shop = dynamic_cast<shop_t*>(system->facility_raw)) shop->bought = true;
    PlayCampSound(u"se087");
    frame.input_enabled = false;
    suicide();
}

void InstallTradeMenus()
{
    // Each opener reports whether its list could be made. The modes 0 and 2 given here are
    // replaced by the shop's own mode in the plug-in's constructor.
    auto& openers = ListOpeners();
    openers[kBuyCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<sell_menu_t::plugin_t>(*parent.system, 0)) != nullptr;
    };
    openers[kExchangeCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<sell_menu_t::plugin_t>(*parent.system, 2)) != nullptr;
    };
    openers[kSellCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<buy_menu_t::plugin_t>(*parent.system)) != nullptr;
    };
}

}  // namespace rothmel::camp
