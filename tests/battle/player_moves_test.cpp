/*
 * Walks a player over a fixed floor of two rooms and a corridor and checks what each move changes:
 * the sight orders, the cells kept as footprints, and what the enemies remember. Sight state stays
 * in the player's pc() between calls, so the orders of a later step depend on the earlier ones,
 * and several tests are sequences for that reason. Some tests hand callbacks straight to
 * update_player_sight and record_player_move, while the view tests collect what
 * refresh_player_view plays through the actor hook.
 */
#include "battle/unit/player_moves.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/settings_values.h"
#include "battle/act/actor_orders.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/context_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/store/game_store.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using stratum::to_grid_no;

std::int32_t serial_id(const object_t& object) { return static_cast<std::int32_t>(object.serial); }

// S scope, H hides, D discards, B blindness, M markers.
std::string kinds_of(const act::order_list_t& orders)
{
    // An order of another kind becomes '?', so the string has one letter per order and a letter's
    // position is also the index to pass to nth.
    std::string kinds;
    for (const auto& order : orders) {
        const act::order_t* o = order.get();
        kinds += dynamic_cast<const act::scope_t*>(o)          ? 'S'
                 : dynamic_cast<const act::hides_t*>(o)        ? 'H'
                 : dynamic_cast<const act::discard_t*>(o)      ? 'D'
                 : dynamic_cast<const act::marker_blind_t*>(o) ? 'B'
                 : dynamic_cast<const act::marker_t*>(o)       ? 'M'
                                                               : '?';
    }
    return kinds;
}

// A wrong index throws from at() and a wrong kind throws std::bad_cast, so a mistaken expectation
// fails the test instead of reading a bad object. The reference is valid only while the order list
// keeps the order alive.
template <class Order>
const Order& nth(const act::order_list_t& orders, std::size_t i)
{
    return dynamic_cast<const Order&>(*orders.at(i));
}

// The two-room floor: room A at x 1-3, its exit at (4, 2), the corridor to (7,
// 2), room B at x 8-10. An enemy stands in each room and an item lies in the
// corridor.
class PlayerMoves : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The setting is global and outlives the fixture, so its value is kept here and put back
        // in TearDown, which GoogleTest also runs after a failed assertion in the test body.
        saved_exclamation_ = mainSettings.BtlExclamation;
        mainSettings.BtlExclamation = 1;
        lay_two_rooms();
        player = make_player({5, 2});
        enemy_a = make_enemy(test::kGoblin, 1, 0x0100, {1, 1});
        enemy_b = make_enemy(test::kGoblin, 1, 0x0100, {9, 2});
        item =
            std::make_shared<lower_t>(object_init_t{&system_, system_.take_serial(), find_unitinf(test::kHerb), 6, 2});
        system_.lowers.add(item);
    }

    void TearDown() override
    {
        mainSettings.BtlExclamation = saved_exclamation_;
        unit_fixture::TearDown();
    }

    const stratum::floor_t& floor() const { return *system_.floor(); }
    stratum::grid_no exit_a() const { return floor().room_cells(0).front(); }

    // Moves the player and returns the orders that follow. The old cell must be read before
    // move_to, or from and to would always be equal. An immediate step passes -1 instead, which
    // stands for having no previous cell, as in a first placement.
    act::order_list_t step(stratum::horizontal_t to, bool immediate = false)
    {
        const stratum::grid_no from = to_grid_no(player->position());
        player->move_to(to);
        act::order_list_t orders;
        player_turn_observe(orders, *player, to_grid_no(to), immediate ? -1 : from, immediate, false);
        return orders;
    }

    std::shared_ptr<player_unit_t> player;
    std::shared_ptr<enemy_unit_t> enemy_a;
    std::shared_ptr<enemy_unit_t> enemy_b;
    std::shared_ptr<lower_t> item;
    std::int32_t saved_exclamation_ = 0;
};

// The other tests write the exits as plain coordinates, (4, 2) for room A, and rely on each room
// having exactly one.
TEST_F(PlayerMoves, TheFloorHasOneExitPerRoom)
{
    EXPECT_EQ((std::vector<stratum::grid_no>{to_grid_no(4, 2)}), floor().room_cells(0));
    EXPECT_EQ((std::vector<stratum::grid_no>{to_grid_no(7, 2)}), floor().room_cells(1));
}

// Corridor, room, corridor, then blind in the room: each flush keeps the order
// hides, discards, blindness, markers, behind the scope when one is made.
TEST_F(PlayerMoves, CorridorRoomCorridorBlind)
{
    // From (5, 2) in the corridor both enemies are out of sight in their rooms, which gives the
    // two hide entries, while the item at (6, 2) is one cell away and is the only unit marked.
    const act::order_list_t placed = step({5, 2}, true);
    ASSERT_EQ("SHBM", kinds_of(placed));
    const auto& scope = nth<act::scope_t>(placed, 0);
    EXPECT_EQ(serial_id(*player), scope.unit);
    EXPECT_FALSE(scope.chain);
    EXPECT_FALSE(scope.wait_units);
    EXPECT_TRUE(scope.immediate);
    EXPECT_EQ(2, scope.size_class);
    EXPECT_EQ(player->pc().sight_marker, scope.target.lock());
    EXPECT_EQ(2u, nth<act::hides_t>(placed, 1).entries.size());
    EXPECT_FALSE(nth<act::marker_blind_t>(placed, 2).blind);
    EXPECT_EQ((std::set<std::int32_t>{serial_id(*item)}), nth<act::marker_t>(placed, 3).units);

    // A weak pointer watches the marker without owning it; a shared one would keep it alive and
    // make the later expiry check meaningless.
    const std::weak_ptr<unsigned> corridor_marker = player->pc().sight_marker;
    const act::order_list_t room = step({3, 2});
    ASSERT_EQ("DM", kinds_of(room));
    // The marker, then each enemy's cover token and the sighting token of an enemy seen again.
    const auto& discarded = nth<act::discard_t>(room, 0).objects;
    // One marker plus two tokens for each of the two enemies makes 1 + 2 * 2 = 5. The sighting
    // token therefore sits at indices 2 and 4, and both are the same object.
    ASSERT_EQ(5u, discarded.size());
    EXPECT_EQ(system_.sighting_token.lock(), discarded[2]);
    EXPECT_EQ(discarded[2], discarded[4]);
    EXPECT_EQ(nullptr, player->pc().sight_marker);
    EXPECT_FALSE(corridor_marker.expired());  // held by the discard order until it plays
    EXPECT_EQ((std::set<std::int32_t>{serial_id(*enemy_a)}), nth<act::marker_t>(room, 1).units);
    EXPECT_EQ(0, floor().current_room());

    // Stepping from (3, 2) onto the exit makes a scope again, but there is no 'B' this time
    // because the blindness has not changed since the first step. The scope now waits for units
    // and is not immediate, unlike the one at placement.
    const act::order_list_t out = step({4, 2});
    ASSERT_EQ("SHM", kinds_of(out));
    const auto& scope_again = nth<act::scope_t>(out, 0);
    EXPECT_EQ(0, scope_again.unit);
    EXPECT_FALSE(scope_again.chain);
    EXPECT_TRUE(scope_again.wait_units);
    EXPECT_FALSE(scope_again.immediate);
    EXPECT_EQ(to_grid_no(4, 2), player->pc().room_exit_cell);

    // Blindness turns the rules of a room around: the room step before gave no scope and marked
    // enemy A, while this one gets a scope of size class 0 and marks nobody, although the same
    // enemy is still in the room.
    add_passives_of(*player, test::kBlinding, 9.0);
    const act::order_list_t blind = step({2, 2});
    ASSERT_EQ("SHDBM", kinds_of(blind));
    EXPECT_EQ(0, nth<act::scope_t>(blind, 0).size_class);
    EXPECT_TRUE(nth<act::marker_blind_t>(blind, 3).blind);
    EXPECT_TRUE(nth<act::marker_t>(blind, 4).units.empty());
}

TEST_F(PlayerMoves, StandingStillInARoomRunsNoRoomPass)
{
    player->move_to({2, 2});
    std::int32_t sinks = 0;
    std::int32_t steps = 0;
    const auto step_counter = [&](unit_t&, std::int32_t, const std::shared_ptr<unsigned>&, bool) { ++steps; };
    // The sink is called once even when the batch is empty, so a sink has to cope with a batch
    // that has nothing to play.
    const auto sink = [&](logic::scoped_t&& batch) {
        ++sinks;
        EXPECT_TRUE(batch.hides.empty());
        EXPECT_TRUE(batch.discards.empty());
        EXPECT_FALSE(batch.markers_dirty);
        // The batch points at the player's own shown state, so what a sink writes through it
        // changes the player and not a copy.
        EXPECT_EQ(&player->pc().shown, batch.shown);
    };
    update_player_sight(*player, to_grid_no(2, 2), {2, false}, false, false, step_counter, sink);
    EXPECT_EQ(1, sinks);
    EXPECT_EQ(0, steps);
    EXPECT_EQ(nullptr, enemy_b->presentation);
}

TEST_F(PlayerMoves, ANewRadiusInACorridorMakesANewMarker)
{
    std::vector<std::int32_t> radii;
    std::vector<std::size_t> discards;
    const auto step_counter = [&](unit_t&, std::int32_t radius, const std::shared_ptr<unsigned>& marker, bool) {
        radii.push_back(radius);
        // The marker's value is its radius, which is how a later update can be told apart from one
        // with the same radius.
        EXPECT_EQ(static_cast<unsigned>(radius), *marker);
    };
    const auto sink = [&](logic::scoped_t&& batch) { discards.push_back(batch.discards.size()); };
    update_player_sight(*player, to_grid_no(5, 2), {2, false}, false, false, step_counter, sink);
    const std::weak_ptr<unsigned> first = player->pc().sight_marker;
    // The same radius at the same cell keeps the marker, so the step callback does not run. The
    // calls with 2, 2 and 3 therefore leave only 2 and 3 in radii, while the sink still runs three
    // times.
    update_player_sight(*player, to_grid_no(5, 2), {2, false}, false, false, step_counter, sink);
    update_player_sight(*player, to_grid_no(5, 2), {3, false}, false, false, step_counter, sink);
    EXPECT_EQ((std::vector<std::int32_t>{2, 3}), radii);
    // The first marker went into the third batch, and with the batch it is gone.
    EXPECT_EQ(1u, discards.at(2));
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(3u, *player->pc().sight_marker);
}

struct footprint_case_t {
    const char* name;
    stratum::horizontal_t from;  // {-1, -1}: the first placement
    stratum::horizontal_t to;
    // True when the move ends on the exit cell itself, which is then stored as the player's
    // room_exit_cell.
    bool exit_taken;
    std::vector<stratum::grid_no> enemy_a_memory;
};

TEST_F(PlayerMoves, FootprintsExitsAndTheEnemiesExitMemory)
{
    const stratum::grid_no exit = to_grid_no(4, 2);
    const std::vector<footprint_case_t> cases = {
        {"first placement", {-1, -1}, {2, 2}, false, {}},
        {"within the room", {2, 2}, {3, 3}, false, {}},
        {"out by the exit", {3, 2}, {4, 2}, true, {}},
        {"onto the corridor past the exit", {3, 2}, {5, 2}, false, {exit}},
        {"into the other room", {2, 2}, {9, 2}, false, {exit}},
        {"back into the room", {4, 2}, {3, 2}, false, {}},
    };
    for (const footprint_case_t& c : cases) {
        // The cases share one player and one enemy, so the footprints, the exit cell and the
        // enemy's memory are cleared first; otherwise a case would see what the one before it left
        // behind.
        player->pc().history.clear();
        player->pc().room_exit_cell = -1;
        enemy_a->ai().exit_memory.clear();
        const stratum::grid_no from = c.from.x < 0 ? -1 : to_grid_no(c.from);
        const stratum::grid_no to = to_grid_no(c.to);
        // The destination comes before the origin in this call. Both are plain cell numbers, so
        // swapping them would compile and reverse the move.
        record_player_move(*player, to, from, {2, false}, [](bool) {});
        // The newest footprint comes first: going from (2, 2) to (3, 3) gives (3, 3), (2, 2). With
        // no origin, only the destination is recorded.
        const logic::cell_list_t expected = from == -1 ? logic::cell_list_t{to} : logic::cell_list_t{to, from};
        EXPECT_EQ(expected, player->pc().history) << c.name;
        EXPECT_TRUE(player->pc().moved) << c.name;
        EXPECT_EQ(c.exit_taken ? exit : -1, player->pc().room_exit_cell) << c.name;
        // The enemy in the room remembers the exit when the player leaves and lands beyond it, as
        // from (3, 2) to (5, 2). Landing on the exit leaves its memory empty, and the enemy in
        // room B remembers nothing in these cases.
        EXPECT_EQ(logic::cell_list_t(c.enemy_a_memory.begin(), c.enemy_a_memory.end()), enemy_a->ai().exit_memory)
            << c.name;
        EXPECT_TRUE(enemy_b->ai().exit_memory.empty()) << c.name;
    }
}

TEST_F(PlayerMoves, TheFootprintsStartAfreshOnceATurn)
{
    system_.turn.current = 6;
    player->pc().history = {1, 2, 3};
    // The reset is due because this equals the current turn, 6. The old cells 1, 2, 3 go, and so
    // does the origin (3, 2) that a normal move would record. The field then becomes -1, so the
    // same request cannot clear the footprints again.
    player->pc().history_reset_turn = 6;
    record_player_move(*player, to_grid_no(2, 2), to_grid_no(3, 2), {2, false}, [](bool) {});
    EXPECT_EQ((logic::cell_list_t{to_grid_no(2, 2)}), player->pc().history);
    EXPECT_EQ(-1, player->pc().history_reset_turn);
    EXPECT_EQ(6, player->pc().history_reset_at);
}

TEST_F(PlayerMoves, WatchingNpcsStepAndTheGoneLeaveTheList)
{
    auto valet = make_valet(test::kCompanion, {6, 3}, 0);
    valet->active = true;
    valet->notice_pending = true;
    std::weak_ptr<npc_unit_t> gone;
    {
        auto short_lived = make_enemy(test::kGoblin, 1, 0x0100, {10, 3});
        gone = short_lived;
        // Erasing the unit here and leaving the block drops its owners, so the weak pointer in the
        // observer list is expired by the time the player moves.
        system_.units.erase(short_lived->serial);
    }
    // The expired entry stands before the live one, so the pass must drop it and still reach the
    // companion behind it.
    system_.npc_observers = {gone, valet};
    const act::order_list_t orders = step({5, 2});
    ASSERT_EQ(1u, system_.npc_observers.size());
    // The companion notices the enemy of the second room and hides before the
    // player's sight is brought up to date; the hide is keyed to the player,
    // whose move this is.
    ASSERT_EQ("?SHBM", kinds_of(orders));
    // kinds_of has no letter for hide_t and shows it as '?'; the cast in nth is what confirms its
    // type.
    const auto& hide = nth<act::hide_t>(orders, 0);
    EXPECT_EQ(serial_id(*player), hide.unit);
    EXPECT_EQ(serial_id(*valet), hide.actor_unit);
}

TEST_F(PlayerMoves, AMoveInsideAnActionTellsTheEnemiesAndFlushesIntoIt)
{
    act::action_t action;
    player->move_to({4, 2});
    player_turn_observe_value(action, *player, to_grid_no(4, 2), to_grid_no(5, 2));
    // Both enemies are told, including the one in the other room, so the notice does not depend on
    // seeing the player.
    EXPECT_TRUE(enemy_a->ai().party_moved);
    EXPECT_TRUE(enemy_b->ai().party_moved);
    ASSERT_GE(action.suborders.size(), 3u);
    const auto* scope = dynamic_cast<const act::scope_so*>(action.suborders[0].get());
    ASSERT_NE(nullptr, scope);
    EXPECT_FALSE(scope->immediate);
    EXPECT_EQ(player->pc().sight_marker, scope->target.lock());
    EXPECT_NE(nullptr, dynamic_cast<const act::hides_so<5>*>(action.suborders[1].get()));
    // Only the first two suborders and the last are pinned; others may come between them, which is
    // why the size check is "at least 3".
    EXPECT_NE(nullptr, dynamic_cast<const act::marker_so*>(action.suborders.back().get()));

    enemy_a->ai().party_moved = false;
    act::action_t still;
    // Origin and destination are the same cell, so this does not count as a move and the flag
    // cleared above must stay false.
    player_turn_observe_value(still, *player, to_grid_no(4, 2), to_grid_no(4, 2));
    EXPECT_FALSE(enemy_a->ai().party_moved);
    // Forced: the markers go out again though nothing changed.
    ASSERT_EQ(1u, still.suborders.size());
    EXPECT_NE(nullptr, dynamic_cast<const act::marker_so*>(still.suborders[0].get()));
}

TEST_F(PlayerMoves, APlayerOutsideABattleIsLoggedAndMovesNothing)
{
    unit_init_t init =
        make_unit_init(system_, find_unitinf(test::kHero), {2, 2}, 0, kPlayerSide, {1, 2, 3, 4}, nullptr);
    // The unit is built from valid data and only its owner is taken away, so the missing battle is
    // the one thing that can stop the calls below.
    init.owner = nullptr;
    player_unit_t stray(init);
    act::order_list_t orders;
    player_turn_observe(orders, stray, to_grid_no(2, 2), -1, true, true);
    EXPECT_TRUE(orders.empty());
    refresh_player_view(stray);
    EXPECT_EQ(nullptr, stray.pc().sight_marker);
}

// The refresh plays its orders through the actor link; here they are kept.
class PlayerViewRefresh : public PlayerMoves {
protected:
    void SetUp() override
    {
        PlayerMoves::SetUp();
        // Each call adds one list, so played.size() counts the calls. The hook is set after the
        // base SetUp, which keeps the collection limited to what the test itself causes.
        system_.actors.play_orders.set([this](const act::order_list_t& orders) { played.push_back(orders); });
    }

    std::vector<act::order_list_t> played;
};

TEST_F(PlayerViewRefresh, TheAuraGoesOutAtOnceAndOnlyOnce)
{
    system_.flag_word = kAuraEverywhereFlag;
    add_passives_of(*player, test::kStandingAuraPassive, 9.0);
    refresh_player_view(*player);
    ASSERT_EQ(1u, played.size());
    const act::order_list_t& orders = played[0];
    ASSERT_FALSE(orders.empty());
    // The aura must be the very first order and neither chain nor wait, so it goes out ahead of
    // the sight orders that follow in the same list.
    const auto& aura = nth<act::change_aura_t>(orders, 0);
    EXPECT_EQ(serial_id(*player), aura.unit);
    EXPECT_EQ(serial_id(*player), aura.target);
    EXPECT_FALSE(aura.chain);
    EXPECT_FALSE(aura.wait_units);
    EXPECT_TRUE(aura.on);
    std::size_t auras = 0;
    for (const auto& order : orders)
        auras += dynamic_cast<const act::change_aura_t*>(order.get()) != nullptr ? 1 : 0;
    EXPECT_EQ(1u, auras);
    // Then the player looks around where it stands, forced: its scope in the corridor first.
    EXPECT_EQ("SHBM", kinds_of(act::order_list_t(orders.begin() + 1, orders.end())));
    // The refresh records only the cell the player stands on, as a first placement does, since it
    // has no origin.
    EXPECT_EQ((logic::cell_list_t{to_grid_no(5, 2)}), player->pc().history);
}

TEST_F(PlayerViewRefresh, TheMarkersKindsGoOutOnlyWhenTheirCombinationChanged)
{
    struct mask_case {
        const char* name;
        std::int32_t player_mask;  // what the player's passives give
        // The mask stored from the last refresh. When it equals the new one, the combination is
        // not worked out again: in the last case 1 stays 1 even though the fixed word would add 4.
        std::int32_t stored_player;
        std::int32_t fixed_1;
        std::int32_t combined;
        std::uint32_t option;
        std::optional<std::int32_t> shown;  // the marker order's value, when one is made
        bool radar;
        std::int32_t combined_after;
    };
    const mask_case cases[] = {
        {"nothing either way", 0, 0, 0, 0, 0, std::nullopt, false, 0},
        {"a new kind", 1, 0, 0, 0, 0, 1, false, 1},
        {"a new kind, the radar follows", 5, 1, 0, 1, 0x01, 5, true, 5},
        {"a kind dropped", 0, 1, 0, 1, 0x01, 0, true, 0},
        {"a kind the fixed words show already", 1, 0, 1, 1, 0, std::nullopt, false, 1},
        {"the player's kinds unchanged", 1, 1, 4, 1, 0, std::nullopt, false, 1},
    };
    for (const mask_case& c : cases) {
        played.clear();
        // The mask is written straight into the cache, so the table needs no passive for each
        // value.
        status_instance().get().passive_16_cache = c.player_mask;
        dungeon_instance().get().words[49] = c.option;
        marker_masks_t& masks = system_.marker_masks;
        masks = {c.stored_player, c.combined, {0, c.fixed_1, 0, 0}, {}};
        refresh_player_view(*player);
        // The player stands in the corridor, so the forced look around gives orders in every case.
        // A marker order, when made, is the last in the list, and the cast gives null when
        // something else is there.
        ASSERT_EQ(1u, played.size()) << c.name;
        const auto* marker = dynamic_cast<const act::upd_marker_t*>(played[0].back().get());
        ASSERT_EQ(c.shown.has_value(), marker != nullptr) << c.name;
        EXPECT_EQ(c.player_mask, masks.player) << c.name;
        EXPECT_EQ(c.combined_after, masks.combined) << c.name;
        // Without an order there is nothing more to compare, and c.shown is empty, so it must not
        // be dereferenced below.
        if (marker == nullptr)
            continue;
        EXPECT_EQ(serial_id(*player), marker->unit) << c.name;
        EXPECT_TRUE(marker->targets.empty()) << c.name;
        EXPECT_FALSE(marker->chain) << c.name;
        EXPECT_TRUE(marker->wait_units) << c.name;
        EXPECT_TRUE(marker->reset) << c.name;
        EXPECT_EQ(*c.shown, marker->marker_value) << c.name;
        EXPECT_EQ(c.radar, marker->radar_flag) << c.name;
    }
}

TEST_F(PlayerViewRefresh, TheMaskComesFromThePlayersPassives)
{
    add_passives_of(*player, test::kMasks, 9.0);
    add_passives_of(*player, test::kMoreMasks, 9.0);
    // Unlike the table above, which writes the cached mask directly, this test adds passives and
    // raises the state revision, so the value has to come from the passives.
    bump_state_revision();
    system_.marker_masks.timed = {{5, 8}};
    refresh_player_view(*player);
    ASSERT_EQ(1u, played.size());
    const auto& marker = dynamic_cast<const act::upd_marker_t&>(*played[0].back());
    EXPECT_EQ(13, marker.marker_value);
}

// Alone in a room whose blindness the presentation knows: nothing changes, nothing is played.
using PlayerAlone = test::unit_fixture;

TEST_F(PlayerAlone, ARefreshThatChangesNothingPlaysNothing)
{
    lay_two_rooms();
    auto player = make_player({2, 2});
    // With the blindness already known, the refresh has no blindness order to send, and a player
    // standing in a room needs no scope. The play hook is then not called at all, not even with an
    // empty list.
    player->pc().shown.blind = logic::kNotBlind;
    std::int32_t plays = 0;
    system_.actors.play_orders.set([&](const act::order_list_t&) { ++plays; });
    refresh_player_view(*player);
    EXPECT_EQ(0, plays);
    system_.actors.play_orders.set({});
    // An unknown blindness gives the refresh something to send again. The shown state is brought
    // up to date even though no hook takes the orders.
    player->pc().shown.blind = logic::kBlindUnknown;
    refresh_player_view(*player);  // unset, the orders are dropped
    EXPECT_EQ(logic::kNotBlind, player->pc().shown.blind);
}

}  // namespace
}  // namespace rothmel::battle::unit
