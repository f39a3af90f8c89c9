/*
 * Drains the turn's queues of captures, youkon and kotodama into callbacks that play in sequence.
 * Each report function groups equal records, turns the cell number into a point at once, and hangs
 * one callback per distinct record on a report_chain_t; the pop-up and the script variables are
 * left to the callback. Those callbacks share the chain's token and write to the same variables,
 * which is why they follow one another instead of being queued side by side.
 */
#include "battle/battle_reports.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_system.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/condition_appearance.h"
#include "battle/text/battle_message.h"
#include "presentation/hud/log_commands.h"
#include "presentation/hud/overlay_commands.h"
#include "presentation/interface/facade.h"
#include "script/host/script_variables.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kKotodamaText = 206;
constexpr std::int32_t kOneYoukonText = 207;
constexpr std::int32_t kYoukonText = 208;
constexpr double kLogDelay = 0.25;

using pair_t = std::pair<std::int32_t, std::uint32_t>;

// The first pair out of the list with every pair equal to it, the others kept in order.
pair_t take_first_alike(std::vector<pair_t>& pairs)
{
    // Copied, not referenced: std::remove shifts elements while it compares, and a reference to
    // the front would change under it. From (5, 40), (7, 12), (5, 40) this returns (5, 40) and
    // leaves (7, 12). The list must not be empty.
    const pair_t first = pairs.front();
    pairs.erase(std::remove(pairs.begin(), pairs.end(), first), pairs.end());
    return first;
}

// The queue alternates kind and cell: 301, 40, 302, 12 becomes (301, 40), (302, 12). A last value
// without a partner is dropped.
std::vector<pair_t> capture_pairs(std::vector<std::uint32_t>& flat)
{
    std::vector<pair_t> pairs;
    // Written as i + 1 < size because size - 1 would wrap around for an empty queue.
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2)
        pairs.emplace_back(static_cast<std::int32_t>(flat[i]), flat[i + 1]);
    flat.clear();
    return pairs;
}

// The chain every report of one drain hangs on: a wait of no time, then each report after the last.
struct report_chain_t {
    explicit report_chain_t(Interface::interface_t& facade)
        : facade(facade), tail(facade.get_container()->push(facade.wait_time(0.0)))
    {
    }
    // The new node becomes the tail, so the next handler hangs on this one.
    void add(std::function<void()> handler) { tail = tail->push(facade.call(std::move(handler))); }

    // Handlers capture this facade by reference too, so it has to outlive the queued callbacks as
    // well as the chain.
    Interface::interface_t& facade;
    // The number is not read; what counts is who still holds the pointer. Each handler owns a
    // copy, so the token lives until the last handler is destroyed.
    std::shared_ptr<const void> token = std::make_shared<std::int32_t>(0);
    driver::node_ptr tail;
};

// Starts its own wait on the container, so the report chain does not wait for the log line. The
// order stamp is taken here, when the line is queued, not when it appears.
void log_after_delay(Interface::interface_t& facade, const std::u16string& text)
{
    facade.get_container()
        ->push(facade.wait_time(kLogDelay))
        ->push(Interface::make_log_callback(facade, order_stamp(), basic_string_t<char16_t>(text)));
}

}  // namespace

// Cells are numbered row by row: on a floor 56 wide, cell 115 is x 3, z 2. The width is tested
// before it divides, and the grid size is multiplied in 64 bits so it cannot wrap.
stratum::horizontal_t report_point(const system_t& system, std::uint32_t cell)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr || floor->width() <= 0 ||
        cell >= static_cast<std::uint64_t>(floor->width()) * static_cast<std::uint64_t>(floor->height()))
        return {stratum::kMissing, stratum::kMissing};
    const auto width = static_cast<std::uint32_t>(floor->width());
    return {static_cast<std::int32_t>(cell % width), static_cast<std::int32_t>(cell / width)};
}

void popup_kotodama(Interface::interface_t& facade, std::uint32_t id, bool with_log, stratum::horizontal_t cell)
{
    facade.get_container()->push(Interface::make_pop_number_callback(facade, static_cast<std::int32_t>(id), cell.x, cell.z));
    // The picture is already queued here; an id of 0 only loses its log line.
    if (!with_log || id == 0)
        return;
    bttext_message_t message = bttext_plain_text(kKotodamaText, 0);
    AppendColouredIdName(message, static_cast<std::int32_t>(id));
    log_after_delay(facade, message.text);
}

void popup_youkon(Interface::interface_t& facade, std::int32_t count, bool with_log, stratum::horizontal_t cell)
{
    facade.get_container()->push(Interface::make_pop_mark_callback(facade, cell.x, cell.z));
    if (!with_log || count <= 0)
        return;
    // The text for one has no number to fill in, so the count is put only into the other.
    bttext_message_t message = bttext_plain_text(count == 1 ? kOneYoukonText : kYoukonText, 0);
    if (count != 1)
        bttext_put_num(message, count);
    log_after_delay(facade, message.text);
}

std::shared_ptr<const void> report_youkon(system_t& system, Interface::interface_t& facade)
{
    std::deque<std::uint32_t>& cells = dung2_instance().youkon_queue;
    if (cells.empty())
        return nullptr;
    report_chain_t chain(facade);
    while (!cells.empty()) {
        const std::uint32_t cell = cells.front();
        // Counted before the erase, as each youkon is its own entry: 40, 12, 40 reports cell 40
        // with 2, then cell 12 with 1.
        const auto count = static_cast<std::int32_t>(std::count(cells.begin(), cells.end(), cell));
        cells.erase(std::remove(cells.begin(), cells.end(), cell), cells.end());
        const stratum::horizontal_t point = report_point(system, cell);
        // The variables are set as the callback plays, so scripts read the values of the report
        // being shown, not of the last one queued.
        chain.add([&facade, point, count, token = chain.token] {
            popup_youkon(facade, count, true, point);
            SetVar("BtlArg1", count);
        });
    }
    return chain.token;
}

std::shared_ptr<const void> report_kotodama(system_t& system, Interface::interface_t& facade)
{
    std::vector<pair_t>& records = dung2_instance().kotodama_queue;
    if (records.empty())
        return nullptr;
    report_chain_t chain(facade);
    while (!records.empty()) {
        const pair_t record = take_first_alike(records);
        const auto id = static_cast<std::uint32_t>(record.first);
        const stratum::horizontal_t point = report_point(system, record.second);
        chain.add([&facade, id, point, token = chain.token] {
            popup_kotodama(facade, id, true, point);
            // The low 16 bits of the id and the four bits from bit 20 go to the scripts apart:
            // 0x00300012 gives 18 and 3.
            SetVar("BtlArg0", static_cast<std::int32_t>(id & 0xFFFFu));
            SetVar("BtlArg1", static_cast<std::int32_t>((id >> 20) & 15u));
        });
    }
    return chain.token;
}

std::shared_ptr<const void> report_captures(system_t& system, Interface::interface_t& facade)
{
    std::vector<pair_t> records = capture_pairs(dung2_instance().capture_queue);
    if (records.empty())
        return nullptr;
    report_chain_t chain(facade);
    while (!records.empty()) {
        const pair_t record = take_first_alike(records);
        const std::int32_t kind = record.first;
        const stratum::horizontal_t point = report_point(system, record.second);
        // Captures get one more zero wait each, so two nodes lie between one capture and the next.
        chain.tail = chain.tail->push(facade.wait_time(0.0));
        chain.add([&facade, kind, point, token = chain.token] {
            // The lookup waits until the report plays. A kind without a record shows no figure but
            // still reaches the scripts.
            const info::unitinf_t* record = find_unitinf(kind);
            if (record != nullptr)
                facade.get_container()->push(
                    Interface::make_pop_figure_callback(facade, unit::record_shape(*record), point.x, point.z));
            SetVar("BtlArg0", kind);
        });
    }
    return chain.token;
}

}  // namespace rothmel::battle
