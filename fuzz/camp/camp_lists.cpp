// The camp's trading rules over containers from untrusted bytes: the first 16 bytes are the
// money, a price, a stack limit and a container limit; the rest is split in three and loaded as
// the "items", "strage" and "delivery" sections as a save would load them. Every entry goes
// through the paging, the room and holding counts and both quantity rules; no quantity may
// carry the purse past its cap or below zero. The refinery's price table is built from the same
// words as tuning values 10 to 13 (levels, top, rate bits, step) and every entry's levels are
// listed: a bounded number of steps, each costing no less than the one before. Every entry's id is looked up as a tool
// from its own place, from past the end and from the largest index, and an id no entry holds is
// never found. The delivery box is stored whole as the store-all row does: no piece is lost or
// doubled, and a box the row greys out moves nothing. Each container is then organised, which
// may merge stacks but never adds an entry or loses a piece.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/debug_log.h"
#include "battle/fuzz_tables.h"
#include "camp/lists/list_plugin.h"
#include "camp/lists/organize_order.h"
#include "camp/menus/refine_menu.h"
#include "camp/menus/storage_menus.h"
#include "camp/menus/tool_lists.h"
#include "camp/menus/trade_rules.h"
#include "camp/viewers/money_viewer.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"

namespace {

using namespace rothmel;

constexpr std::size_t kHeaderSize = 16;

void prepare_tables(std::int32_t stack_limit)
{
    static const fuzz::own_folder_t own("rothmel_camp_lists_fuzz");
    fuzz::use_program_folder(own.root);
    info::unitinf_t units[3] = {fuzz::unit_record(1, 6), fuzz::unit_record(2, 7), fuzz::unit_record(camp::kCurrencyItem, 6)};
    units[0].stack_limit = stack_limit;
    units[2].stack_limit = stack_limit;
    fuzz::write_table(own.root, "btUnit", units);
}

std::int32_t word(const std::uint8_t* at)
{
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Tuning values 10 to 13 from the header's words.
struct build_up_words_t {
    static inline std::int32_t levels = 0, top = 0, step = 0;
    static inline float rate = 0.0f;
    static void install(const std::uint8_t* data)
    {
        static const config::tuning_reader_t reader{
            [](std::uint32_t id, std::int32_t fallback) {
                return id == 10 ? levels : id == 11 ? top : id == 13 ? step : fallback;
            },
            [](std::uint32_t id, float fallback) { return id == 12 ? rate : fallback; }};
        levels = word(data + 12);
        top = word(data + 4);
        step = word(data + 8);
        std::memcpy(&rate, data + 8, sizeof rate);
        config::install_tuning_reader(&reader);
    }
};

void check_offers(item_container_t& items, std::int64_t money, std::int32_t price)
{
    const std::int64_t cap = camp::money_cap();
    camp::paged_item_plugin_t paging;
    const auto [first, last] = paging.page_range(items.records.size());
    if (first > last || last > items.records.size()) std::abort();
    for (std::size_t i = first; i < last; ++i) {
        const std::int64_t held = camp::held_for_sale(items, i);
        const camp::trade_offer_t sale = camp::sale_offer(held, money, price, cap);
        if (sale.most < 0 || sale.most > held) std::abort();
        if (sale.most > 0 && money + sale.most * static_cast<std::int64_t>(price) > cap) std::abort();
        const std::int64_t room = camp::room_for_goods(items, items.records[i].id);
        const camp::trade_offer_t goods = camp::goods_offer(room, money, -(price & 0x7fffffff), false);
        if (goods.most < 0 || goods.most > room) std::abort();
        if ((price & 0x7fffffff) > 0 && money - goods.most * static_cast<std::int64_t>(price & 0x7fffffff) < 0) std::abort();
    }
    paging.turn(-1, false);
    paging.turn(1, true);
}

void check_refine_levels(const item_container_t& items, const std::vector<std::int32_t>& prices, std::int64_t money)
{
    if (prices.empty() || prices.size() > kMostBuildUpLevels + 1u) std::abort();
    camp::refine_levels_t levels;
    for (const item_t& entry : items.records) {
        for (const bool list_all : {false, true}) {
            camp::refine_levels(levels, prices, entry, money, list_all);
            if (levels.size() > 2 * prices.size()) std::abort();
            std::int32_t step = 0;
            std::int32_t previous = 0;
            for (const auto& [k, cost] : levels) {
                if (k != ++step || cost > previous || (!list_all && -static_cast<std::int64_t>(cost) > money)) std::abort();
                previous = cost;
            }
        }
    }
}

void check_tools(const item_container_t& items)
{
    for (std::uint32_t i = 0; i < items.records.size(); ++i) {
        for (const std::uint32_t hint : {i, static_cast<std::uint32_t>(items.records.size()), 0xffffffffu}) {
            const auto found = camp::find_tool(items, {items.records[i].id, hint});
            if (items.records[i].id == 0 ? found.has_value() : !found || items.records[*found].id != items.records[i].id)
                std::abort();
        }
    }
}

std::int64_t pieces(const item_container_t& container)
{
    std::int64_t total = 0;
    for (const item_t& entry : container.records) total += entry.pieces();
    return total;
}

// A tool no entry is: the list's rows then refuse.
void check_gone_tool(const item_container_t& items)
{
    std::uint32_t gone = 1;
    for (const item_t& entry : items.records) gone = std::max(gone, static_cast<std::uint32_t>(entry.id) + 1);
    for (const item_t& entry : items.records)
        if (static_cast<std::uint32_t>(entry.id) == gone) return;
    if (camp::find_tool(items, {static_cast<std::int32_t>(gone), 0}).has_value()) std::abort();
}

void check_store_all(item_container_t& box, item_container_t& storage)
{
    const camp::store_all_state_t state = camp::store_all_state(box, storage);
    if (state.box_empty != box.records.empty()) std::abort();
    const std::int64_t before = pieces(box) + pieces(storage);
    const std::size_t box_entries = box.records.size();
    std::int32_t moved = 0;
    storage.move_all_transferable(box, moved);
    if (pieces(box) + pieces(storage) != before || moved < 0) std::abort();
    if (state.storage_blocked && box.records.size() != box_entries) std::abort();
}

void check_organize(item_container_t& container, std::int32_t member)
{
    const std::size_t entries = container.records.size();
    const std::int64_t before = pieces(container);
    camp::organize_items(container, member);
    if (container.records.size() > entries || pieces(container) != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    if (size < kHeaderSize) return 0;
    prepare_tables(word(data + 8));
    ResetGameData();
    set_ivalue(3, word(data));
    const std::int32_t price = word(data + 4);
    const std::size_t third = (size - kHeaderSize) / 3;
    item_container_t* containers[] = {&items_container(), &strage_container(), &delivery_container()};
    for (std::size_t part = 0; part < 3; ++part) {
        const std::uint8_t* begin = data + kHeaderSize + part * third;
        containers[part]->assign_bytes(begin, begin + third);
        containers[part]->view();
    }
    items_container().limit = static_cast<std::uint32_t>(word(data + 12));
    for (item_container_t* container : containers)
        check_offers(container->view(), camp::currency_amount(0), price);
    build_up_words_t::install(data);
    reset_rule_caches();
    const std::vector<std::int32_t>& prices = build_up_cost_table();
    for (item_container_t* container : containers) {
        check_refine_levels(container->view(), prices, camp::currency_amount(0));
        check_tools(container->view());
        check_gone_tool(container->view());
    }
    check_store_all(delivery_container().view_for_update(), strage_container().view_for_update());
    for (item_container_t* container : containers) check_organize(container->view_for_update(), word(data + 12));
    (void)camp::currency_amount(1);
    camp::set_currency_amount(1, word(data) & 0xff);
    config::install_tuning_reader(nullptr);
    ResetGameData();
    return 0;
}
