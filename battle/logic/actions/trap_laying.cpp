/*
 * Lays traps on the floor in four ways: in rings around the user, over a share of all room cells,
 * on the cells an effect covers, and over a share of the free room cells from a deck that depends
 * on an AI counter. Each way chooses its cells and records, places the traps through the battle's
 * hook, and ties them together with one shared token that ends up in the order. Random choices run
 * on engine copies, with cells shuffled first and then taken from the back. A separate AI test
 * looks at the traps already lying there.
 */
#include "battle/logic/actions/trap_laying.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "base/numeric.h"
#include "base/random.h"
#include "battle/act/suborder.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/controllers.h"
#include "battle/support/cell_passing.h"
#include "battle/support/order_emission.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kRingCount = 4;
constexpr std::uint32_t kFirstDeckKey = 205;
constexpr std::uint32_t kNoUnmarkedTraps = 0x01u;  // difficulty flag
constexpr std::int32_t kObjectType = 12;
constexpr double kDefaultAreaRatio = 0.25;
constexpr std::uint8_t kWatchedTrap = 0x04;  // the record's byte 71

using cell_t = stratum::horizontal_t;

using deck_t = ::weighted_list_t<const info::unitinf_t*>;

// Cells are numbered row by row, and cell_at is the inverse: on a floor 50 wide, (3, 2) becomes
// 103 and comes back as (3, 2). This holds only for cells inside the floor, since an x equal to
// the width would read as the start of the next row.
std::int32_t cell_number(const stratum::floor_t& floor, cell_t cell) { return cell.x + cell.z * floor.width(); }

cell_t cell_at(const stratum::floor_t& floor, std::int32_t number)
{
    return {number % floor.width(), number / floor.width()};
}

bool inside(const stratum::floor_t& floor, cell_t cell)
{
    return cell.x >= 0 && cell.z >= 0 && cell.x < floor.width() && cell.z < floor.height();
}

bool floor_cell(const stratum::floor_t& floor, cell_t cell)
{
    // The bounds test comes first, so that the open test is asked only about cells of the floor.
    // The rectangle is half open and covers exactly one cell.
    return inside(floor, cell) && rect_all_open(&floor, {cell, {cell.x + 1, cell.z + 1}});
}

bool free_floor_cell(system_t& system, const stratum::floor_t& floor, cell_t cell)
{
    return floor_cell(floor, cell) && !system.lowers.occupied({cell, {cell.x + 1, cell.z + 1}});
}

// One trap of the use; its object, or none when the battle could not place it.
bool lay_trap(system_t& system, const info::unitinf_t& record, cell_t cell, std::int32_t mark,
              const std::shared_ptr<void>& token, bool presentation)
{
    // Without a hook the call yields the empty pointer given here, which counts as not placed.
    return system.hooks.add_floor_trap.call_or(std::shared_ptr<unit::lower_t>{}, record, cell, 0, mark, token,
                                               presentation) != nullptr;
}

// The rings around the area: a cell belongs to the first enabled ring whose grown area holds it.
std::array<std::vector<cell_t>, kRingCount> ring_cells(system_t& system, const stratum::both_edge_t& area,
                                                       const std::array<std::int32_t, kRingCount>& counts)
{
    std::array<std::vector<cell_t>, kRingCount> rings;
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return rings;
    for (std::int32_t z = area.lo.z - kRingCount; z < area.hi.z + kRingCount; ++z)
        for (std::int32_t x = area.lo.x - kRingCount; x < area.hi.x + kRingCount; ++x) {
            // The cells under the area itself belong to no ring.
            if (x >= area.lo.x && x < area.hi.x && z >= area.lo.z && z < area.hi.z)
                continue;
            for (std::int32_t k = 0; k < kRingCount; ++k) {
                const bool grown = x >= area.lo.x - (k + 1) && x < area.hi.x + k + 1 && z >= area.lo.z - (k + 1) &&
                                   z < area.hi.z + k + 1;
                // A ring with a count below 1 is passed over and its cells fall to the next
                // enabled ring outside it. Around a single cell at (10, 10), the cell (12, 10)
                // belongs to ring 1, or to ring 2 when ring 1 is off.
                if (counts[k] < 1 || !grown)
                    continue;
                if (free_floor_cell(system, *floor, {x, z}))
                    rings[k].push_back({x, z});
                // The search ends at the owning ring even when the cell is taken, so a blocked
                // cell is not offered to a wider ring.
                break;
            }
        }
    return rings;
}

void thin_ring(std::vector<cell_t>& ring, float keep_chance, std::int32_t count, Xorshift::xorshift_t<64>& engine)
{
    // Each cell is first kept or dropped by its own draw, and only then does the count apply as an
    // upper limit. With 16 cells, a chance of 0.5 and a count of 3, about 8 survive and 3 of them
    // stay; if only 2 survive, 2 stay.
    if (keep_chance < 1.0f)
        std::erase_if(ring, [&](const cell_t&) { return !xorshift64_chance(engine, keep_chance); });
    const auto wanted = static_cast<std::size_t>(std::max(0, count));
    // The shuffle makes the cut random, as the cells come in scan order. A ring that is small
    // enough skips it and uses no draws.
    if (wanted < ring.size()) {
        shuffle_range(engine, ring.begin(), ring.end());
        ring.resize(wanted);
    }
}

// The ring traps' kinds: tuning values 205, 207, ... name records, the value after each its weight.
deck_t config_trap_deck()
{
    deck_t deck;
    for (std::uint32_t key = kFirstDeckKey;; key += 2) {
        const std::int32_t id = bt_config_int(key, 0);
        // The first missing or zero id ends the list, so entries after a gap in the keys are not
        // read. An id that names no record is merely skipped.
        if (id == 0)
            break;
        const info::unitinf_t* record = find_unitinf(id);
        if (record == nullptr)
            continue;
        deck.add(bt_config_double(key + 1, 0.0), record);
    }
    return deck;
}

void push_trap_token(act::action_t& order, std::shared_ptr<void> token)
{
    // The order takes over the caller's share of the token. The pointer to void still destroys the
    // right type, because a shared_ptr remembers its deleter.
    append_suborder(order, std::make_unique<act::discard_object_t<4>>(std::move(token)));
}

void push_kind5_line(act::action_t& order, const bttext_message_t& message)
{
    if (message.text.empty())
        return;
    log_text_t text(std::u16string_view(message.text));
    push_show_log_taken<5>(order, text);
}

// The line of a room-laying use naming its user; none for text 0.
void push_layer_line(act::action_t& order, std::int32_t text_id, const unit::unit_t& layer)
{
    if (text_id == 0)
        return;
    bttext_message_t message = bttext_plain_text(text_id, 0);
    bttext_put_unit_of(message, layer);
    push_kind5_line(order, message);
}

// The rectangle of the room holding the cell; empty outside the rooms.
stratum::both_edge_t room_around(const system_t& system, cell_t cell)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return {};
    const std::int32_t room = floor->room_index_at(cell).first;
    return room >= 0 ? floor->room_rect(room) : stratum::both_edge_t{};
}

const char16_t* side_colour(const unit::unit_t& unit)
{
    // The friendly side is asked first and wins if both bytes are set; a unit of neither side gets
    // the plain end code.
    if (unit::friendly_byte(unit.sides) != 0)
        return kFriendColour;
    return unit::hostile_byte(unit.sides) != 0 ? kFoeColour : kColourEnd;
}

void lay_from_back(system_t& system, std::vector<std::int32_t>& cells, std::int32_t count,
                   const info::unitinf_t& record, std::int32_t mark, const std::shared_ptr<void>& token)
{
    const stratum::floor_t& floor = *system.floor();
    // Each cell used is removed from the caller's list, so a second call with the same list goes
    // on with other cells. A trap the battle could not place still uses up its cell and its place
    // in the count.
    for (std::int32_t i = 0; i < count && !cells.empty(); ++i) {
        const std::int32_t number = cells.back();
        cells.pop_back();
        lay_trap(system, record, cell_at(floor, number), mark, token, true);
    }
}

// A copy of the battle's shared engine for this use; the stored engine moves on by one step.
Xorshift::xorshift_t<64> take_battle_engine(system_t& system)
{
    // However many draws a use makes on the copy, the battle's own sequence moves by the same
    // single step, so later draws do not depend on the size of the rooms.
    const Xorshift::xorshift_t<64> copy = system.random;
    system.random.discard(1);
    return copy;
}

}  // namespace

std::int32_t trap_count_for(double cells, double share, std::size_t available)
{
    // Halves go to the even neighbour: 10 cells at 0.25 give 2.5 and so 2, while 14 cells give 3.5
    // and so 4.
    const double wanted = round_half_even_double(cells * share);
    // Written as a negation so that a NaN ends here too, along with zero and negative counts.
    if (!(wanted > 0.0))
        return 0;
    // The limit is applied while the value is still a double, which keeps the cast within the
    // range of int32.
    const auto limit = static_cast<double>(std::min<std::size_t>(available, 0x7fffffff));
    return static_cast<std::int32_t>(std::min(wanted, limit));
}

room_cells_t collect_room_cells(system_t& system, Xorshift::xorshift_t<64>& engine, bool only_free)
{
    room_cells_t found;
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return found;
    // The value -1 matches no cell number, so without an active player on the floor no cell is
    // held back for one.
    std::int32_t player_cell = -1;
    if (const auto player = system.active_player(); player && inside(*floor, player->position()))
        player_cell = cell_number(*floor, player->position());
    for (std::int32_t room = 0; room < floor->room_count(); ++room) {
        const stratum::both_edge_t rect = floor->room_rect(room);
        for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
            for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x) {
                if (!floor_cell(*floor, {x, z}))
                    continue;
                // This counts open room cells whether free or not, while the list below may hold
                // fewer. Callers can thus base a share on the whole floor and still be limited by
                // the cells they can use.
                ++found.floor_cells;
                const std::int32_t number = cell_number(*floor, {x, z});
                if (!only_free ||
                    (number != player_cell && !system.lowers.occupied({{x, z}, {x + 1, z + 1}})))
                    found.cells.push_back(number);
            }
    }
    // Callers take cells from the back or cut the list short, and this shuffle is what makes
    // either a random choice.
    shuffle_range(engine, found.cells.begin(), found.cells.end());
    return found;
}

bool add_trap_t::global_before_compute(target_list&)
{
    auto* npc = dynamic_cast<unit::npc_unit_t*>(user->unit.get());
    if (npc == nullptr || system == nullptr)
        return true;
    // This is a copy, so the draws below do not move the engine stored in the unit's AI.
    Xorshift::xorshift_t<64> engine = npc->ai().action_engine;
    std::array<std::int32_t, kRingCount> counts{};
    // The row holds four signed count bytes from 0x24 and four floats from 0x34, the chance to
    // keep a cell, one of each for every ring from the inside out.
    for (std::int32_t k = 0; k < kRingCount; ++k)
        counts[k] = fields::read_at<std::int8_t>(*effect, 0x24 + k);
    std::array<std::vector<cell_t>, kRingCount> rings = ring_cells(*system, npc->area(), counts);
    for (std::int32_t k = 0; k < kRingCount; ++k)
        if (!rings[k].empty())
            thin_ring(rings[k], fields::read_at<float>(*effect, 0x34 + 4 * k), counts[k], engine);
    deck_t deck = config_trap_deck();
    if (deck.entries.empty())
        return true;
    auto token = std::make_shared<std::int32_t>(0);
    // One trap goes on every cell left after thinning. The deck is not used up, so the same record
    // can come again and again.
    for (const std::vector<cell_t>& ring : rings)
        for (const cell_t cell : ring)
            if (const info::unitinf_t* const* record = ::weighted_pick(engine, deck))
                lay_trap(*system, **record, cell, 0, token, false);
    push_trap_token(*order, token);
    if (const std::int16_t text_id = fields::read_at<std::int16_t>(*effect, 0x22); text_id != 0) {
        bttext_message_t message = bttext_plain_text(text_id, 0);
        bttext_replace_tag(message, bttext_tag_unit, npc->base_name(), side_colour(*npc));
        push_kind5_line(*order, message);
    }
    return true;
}

bool add_trap_fr_t::global_before_compute(target_list&)
{
    const info::unitinf_t* record = find_unitinf(param_word(0));
    if (record == nullptr || system == nullptr || dynamic_cast<unit::npc_unit_t*>(user->unit.get()) == nullptr)
        return true;
    Xorshift::xorshift_t<64> engine = take_battle_engine(*system);
    // Records of type 12 may also go on occupied cells and on the player's cell; for other types
    // those cells are left out.
    room_cells_t rooms = collect_room_cells(*system, engine, record->type != kObjectType);
    // The difficulty flag drops the unmarked share only, and marked traps are still laid.
    const double unmarked = (system->difficulty_flags() & kNoUnmarkedTraps) != 0 ? 0.0 : param_float(6);
    const double marked = param_float(5);
    auto token = std::make_shared<std::int32_t>(0);
    lay_from_back(*system, rooms.cells, trap_count_for(rooms.floor_cells, unmarked, rooms.cells.size()), *record, 0,
                  token);
    // Both shares are taken of all open room cells, but this pass gets only what the first one
    // left. With 200 floor cells, 25 usable ones and shares of 0.1 unmarked and 0.05 marked, 20
    // are laid unmarked and then 5 marked instead of 10.
    lay_from_back(*system, rooms.cells, trap_count_for(rooms.floor_cells, marked, rooms.cells.size()), *record, 1,
                  token);
    push_trap_token(*order, token);
    push_layer_line(*order, param_word(1), *user->unit);
    return true;
}

bool add_trap_eff_t::global_before_compute(target_list&)
{
    const info::unitinf_t* record = find_unitinf(param_word(0));
    if (record == nullptr || system == nullptr)
        return true;
    // A user standing outside the rooms gets an empty rectangle, which holds no cell, so all its
    // traps are laid unmarked.
    const stratum::both_edge_t room = room_around(*system, user->unit->position());
    auto token = std::make_shared<std::int32_t>(0);
    // The cells come from the order as they are, with no test here for open floor or for objects
    // already lying there.
    for (const cell_t cell : order->effect_cells) {
        const bool in_room = cell.x >= room.lo.x && cell.x < room.hi.x && cell.z >= room.lo.z && cell.z < room.hi.z;
        lay_trap(*system, *record, cell, in_room ? 1 : 0, token, true);
    }
    push_trap_token(*order, token);
    push_layer_line(*order, param_word(1), *user->unit);
    return true;
}

bool add_trap_ex_t::global_before_compute(target_list&)
{
    unit::unit_t& layer = *user->unit;
    if (player_side(layer) || system == nullptr || system->floor() == nullptr)
        return false;
    // The deck follows the layer's AI counter; a unit without an AI controller lays nothing.
    auto* npc = dynamic_cast<unit::npc_unit_t*>(&layer);
    if (npc == nullptr)
        return false;
    // The parameter document is keyed by the effect's id with the row bit cleared.
    const document_value_t& document =
        bt_param_lookup(static_cast<std::int32_t>(static_cast<std::uint32_t>(effect->id) & ~kEffectRowBit));
    ai_t& ai = npc->ai();
    const deliverable_units_t deck = deliverable_list(document, static_cast<std::uint32_t>(std::max(0, ai.e_summon_count)));
    // The counter moves on before the deck is tested, so a use that finds an empty deck still
    // advances it and the next use asks with the next number.
    ++ai.e_summon_count;
    if (deck.entries.empty())
        return false;
    Xorshift::xorshift_t<64> engine = take_battle_engine(*system);
    const double ratio = bt_param_number(document, "area-ratio", kDefaultAreaRatio);
    room_cells_t rooms = collect_room_cells(*system, engine, true);
    // The ratio applies to the free cells only, unlike the share in add_trap_fr_t. As the list is
    // already shuffled, cutting its end leaves a random selection, and the loop below fills all of
    // it.
    rooms.cells.resize(static_cast<std::size_t>(
        trap_count_for(static_cast<double>(rooms.cells.size()), ratio, rooms.cells.size())));
    if (rooms.cells.empty())
        return false;
    auto token = std::make_shared<std::int32_t>(0);
    const stratum::floor_t& floor = *system->floor();
    std::vector<std::pair<double, const info::unitinf_t*>> entries = deck.entries;
    while (!rooms.cells.empty()) {
        double r = canonical_double(engine) * deck.sum;
        // The last entry stands ready in case rounding carries the walk past the end, so every
        // cell gets a record. The deck is known not to be empty at this point.
        const info::unitinf_t* chosen = entries.back().second;
        for (const auto& [weight, unit_record] : entries) {
            // With weights 1 and 3 and a draw of 0.5, r starts at 2: the first weight is too small
            // and leaves 1, which the second one covers.
            if (weight >= r) {
                chosen = unit_record;
                break;
            }
            r -= weight;
        }
        const std::int32_t number = rooms.cells.back();
        rooms.cells.pop_back();
        lay_trap(*system, *chosen, cell_at(floor, number), 0, token, true);
    }
    push_trap_token(*order, token);
    return true;
}

std::int32_t add_trap_ai_test(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t& row, std::int32_t)
{
    const bool wants_marked = fields::read_at<std::int16_t>(row, 0x20) != 0;
    bool any = false;
    bool unmarked = false;
    // Only the traps on the actor's floor decide, the candidate plays no part. An actor without an
    // owner is treated as if there were no traps.
    if (actor.owner != nullptr)
        for (const auto& entry : actor.owner->lowers.entries()) {
            const auto* trap = dynamic_cast<const unit::ltrap_t*>(entry.object.get());
            if (trap == nullptr || trap->record == nullptr ||
                (fields::read_at<std::uint8_t>(*trap->record, 71) & kWatchedTrap) == 0)
                continue;
            any = true;
            // A trap's mark is kept as its hidden state.
            unmarked = unmarked || !trap->state.ext;
        }
    // A row with a non-zero value at 0x20 is good when there is no watched trap or at least one is
    // unmarked. The other kind of row is good only when watched traps exist and all of them are
    // marked, so exactly one of the two kinds is good at a time.
    if (!any || unmarked)
        return wants_marked ? kAiGood : kAiNotGood;
    return wants_marked ? kAiNotGood : kAiGood;
}

}  // namespace rothmel::battle::logic
