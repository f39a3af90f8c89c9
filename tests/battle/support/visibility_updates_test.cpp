/*
 * Checks how the visibility passes decide which units and items the player sees, and how the
 * outcome becomes suborders of an action. Covering an object gives it a presentation token and a
 * pending hide; uncovering moves the token to the discards, and an object that is seen gets a
 * marker. The tests watch three places at once: the pending scope, the tokens on the objects, and
 * the system's sets of unseen and sighted enemies, which matter when the exclamation option is on.
 * The last tests flush a filled scope in the order hides, discards, blindness, markers.
 */
#include "battle/support/visibility_updates.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/settings_values.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle {
namespace {

using unit::object_t;

// Hides and markers name an object by a signed id, so its serial is converted before comparing.
std::int32_t visible_id(const object_t& object) { return static_cast<std::int32_t>(object.serial); }

// An enemy with this passive is left out of the exclamation bookkeeping.
constexpr std::int32_t kRefusingAllies = 0x24000019;
constexpr std::int32_t kUnrevealed = 0x24000060;  // passive 85: never revealed by the mode

std::set<serial_t> serials_of(const std::set<std::int32_t>& markers) { return {markers.begin(), markers.end()}; }

// The two-room floor (rooms at x 1-3 and 8-10, the corridor at z 2 between
// them): the player and an enemy in the first room, an enemy in the second, an
// item in the first room and one in the corridor.
class VisibilityUpdates : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The settings are global, so the old value is kept and put back in TearDown; otherwise a
        // test that turns the option on would change the tests after it.
        saved_exclamation_ = mainSettings.BtlExclamation;
        mainSettings.BtlExclamation = 0;
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       test::passive_row(kRefusingAllies, 999, 0),
                                       test::passive_row(kUnrevealed, 85, 0),
                                   }));
        lay_two_rooms();
        player = make_player({2, 2});
        near_enemy = make_enemy(test::kGoblin, 1, 0x0100, {1, 1});
        far_enemy = make_enemy(test::kGoblin, 1, 0x0100, {9, 2});
        room_item = add_item({3, 3});
        corridor_item = add_item({6, 2});
        scope.shown = &shown;
    }
    void TearDown() override
    {
        mainSettings.BtlExclamation = saved_exclamation_;
        unit_fixture::TearDown();
    }

    std::shared_ptr<unit::lower_t> add_item(stratum::horizontal_t at)
    {
        // Each item takes a serial of its own from the system, and that serial is how the tests
        // find it again among the hides and markers.
        auto item = std::make_shared<unit::lower_t>(
            unit::object_init_t{&system_, system_.take_serial(), find_unitinf(test::kHerb), at.x, at.z});
        system_.lowers.add(item);
        return item;
    }

    std::set<serial_t> hidden_serials() const
    {
        // A set swallows duplicates, so a test that cares how often an object was hidden must look
        // at the size of scope.hides instead.
        std::set<serial_t> serials;
        for (const act::hide_entry_t& entry : scope.hides)
            serials.insert(static_cast<serial_t>(entry.unit));
        return serials;
    }

    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> near_enemy;
    std::shared_ptr<unit::enemy_unit_t> far_enemy;
    std::shared_ptr<unit::lower_t> room_item;
    std::shared_ptr<unit::lower_t> corridor_item;
    logic::shown_state_t shown;
    logic::scoped_t scope;
    std::int32_t saved_exclamation_ = 0;
};

TEST_F(VisibilityUpdates, CoveringTwiceMakesOneTokenAndOneHide)
{
    // The third argument says whether the object is shown, the fourth whether it gets a marker:
    // here it is covered and still marked.
    set_object_visibility(scope, *near_enemy, false, true);
    const std::shared_ptr<int> token = near_enemy->presentation;
    ASSERT_NE(nullptr, token);
    // Cleared by hand to show that the second call sets it again, although it adds neither a token
    // nor a hide.
    scope.markers_dirty = false;
    set_object_visibility(scope, *near_enemy, false, true);
    EXPECT_EQ(token, near_enemy->presentation);
    ASSERT_EQ(1u, scope.hides.size());
    EXPECT_EQ(visible_id(*near_enemy), scope.hides[0].unit);
    EXPECT_EQ(token, scope.hides[0].token.lock());
    EXPECT_DOUBLE_EQ(0.0, scope.hides[0].seconds);
    EXPECT_TRUE(scope.markers_dirty);
    EXPECT_EQ((std::set<std::int32_t>{visible_id(*near_enemy)}), scope.markers);
}

TEST_F(VisibilityUpdates, UncoveringHandsTheTokenToTheDiscardsOnce)
{
    // The item was never covered and has no token, so there is nothing to discard, yet the markers
    // still count as touched.
    set_object_visibility(scope, *room_item, true, false);
    EXPECT_TRUE(scope.discards.empty());
    EXPECT_TRUE(scope.markers.empty());
    EXPECT_TRUE(scope.markers_dirty);

    set_object_visibility(scope, *room_item, false, false);
    // A copy is kept because the object gives its token up on the next call.
    const std::shared_ptr<int> token = room_item->presentation;
    set_object_visibility(scope, *room_item, true, false);
    // By now the item has no token left, so a second uncovering adds no second discard.
    set_object_visibility(scope, *room_item, true, false);
    EXPECT_EQ(nullptr, room_item->presentation);
    ASSERT_EQ(1u, scope.discards.size());
    EXPECT_EQ(token, scope.discards[0]);
}

TEST_F(VisibilityUpdates, ACorridorCoversEverythingAndUsesUpTheRemembered)
{
    auto remembered = std::make_unique<std::set<serial_t>>(std::set<serial_t>{far_enemy->serial});
    // The last argument is the room, with -1 for none. It decides the outcome even though the
    // player stands in the first room: near_enemy is covered too, and so is far_enemy, although it
    // was remembered. The player itself is left alone.
    room_visibility_update(scope, system_, *player, 2, remembered, -1);
    EXPECT_EQ(nullptr, remembered);
    EXPECT_TRUE(scope.markers.empty());
    EXPECT_TRUE(scope.markers_dirty);
    EXPECT_EQ((std::set<serial_t>{near_enemy->serial, far_enemy->serial, room_item->serial, corridor_item->serial}),
              hidden_serials());
    EXPECT_EQ(nullptr, player->presentation);
}

TEST_F(VisibilityUpdates, ARoomUncoversEverythingAndMarksWhatIsSeen)
{
    auto none = std::unique_ptr<std::set<serial_t>>();
    // This corridor pass covers all four objects first, so that the room passes have tokens to
    // take back. It accepts an empty pointer for the remembered set.
    room_visibility_update(scope, system_, *player, 2, none, -1);
    // The new scope forgets the four hides, but the objects keep their tokens. It also loses its
    // link to the shown state, which has to be set again.
    scope = {};
    scope.shown = &shown;

    struct case_t {
        const char* name;
        std::set<serial_t> remembered;
        std::set<serial_t> marked;
    };
    // The player's room supplies near_enemy and room_item; far_enemy is marked only when
    // remembered. corridor_item is uncovered like the rest but gets no marker.
    const std::vector<case_t> cases = {
        {"by room", {}, {near_enemy->serial, room_item->serial}},
        {"remembered", {far_enemy->serial}, {near_enemy->serial, far_enemy->serial, room_item->serial}},
    };
    for (const case_t& c : cases) {
        auto remembered = std::make_unique<std::set<serial_t>>(c.remembered);
        room_visibility_update(scope, system_, *player, 2, remembered, 0);
        EXPECT_EQ(c.marked, serials_of(scope.markers)) << c.name;
        EXPECT_EQ(nullptr, remembered) << c.name;
        // A pass adds to the markers, so they are cleared between cases. The discards are left to
        // pile up, because their total is checked after the loop.
        scope.markers.clear();
    }
    // Every object was uncovered by the first room pass, and only once.
    EXPECT_EQ(4u, scope.discards.size());
    EXPECT_TRUE(scope.hides.empty());
    EXPECT_EQ(nullptr, far_enemy->presentation);
}

TEST_F(VisibilityUpdates, TheRadiusShowsTheSquareAndTheModeRevealsEnemies)
{
    // From here a radius of 1 covers x 4 to 6 and z 1 to 3, which takes in corridor_item at {6, 2}
    // and leaves out near_enemy at {1, 1}.
    player->move_to({5, 2});
    struct case_t {
        const char* name;
        std::uint32_t option;
        std::set<serial_t> marked;
    };
    const std::vector<case_t> cases = {
        {"square only", 0x00, {corridor_item->serial}},
        {"enemies revealed", 0x02, {corridor_item->serial, near_enemy->serial, far_enemy->serial}},
    };
    for (const case_t& c : cases) {
        // Bit 0x02 of this word switches the mode from 1 to 2. The cases share their objects and
        // build on each other: the first covers near_enemy, and the second takes that cover away
        // again.
        dungeon_instance().get().words[49] = c.option;
        logic::scoped_t pass;
        pass.shown = &shown;
        radius_visibility_update(pass, system_, *player, 1);
        EXPECT_EQ(c.marked, serials_of(pass.markers)) << c.name;
        EXPECT_EQ(c.option == 0 ? 1 : 2, visibility_mode()) << c.name;
        EXPECT_EQ(c.option == 0, near_enemy->presentation != nullptr) << c.name;
        EXPECT_NE(nullptr, room_item->presentation) << c.name;
    }
}

TEST_F(VisibilityUpdates, OneObjectTakesTheCallersMode)
{
    // The mode comes from the last argument: mode 1 covers the distant enemy, mode 2 uncovers and
    // marks it. An item gains nothing from mode 2, so corridor_item is covered below.
    object_visibility_update(scope, *player, 0, *far_enemy, 1);
    EXPECT_NE(nullptr, far_enemy->presentation);
    object_visibility_update(scope, *player, 0, *far_enemy, 2);
    EXPECT_EQ(nullptr, far_enemy->presentation);
    EXPECT_EQ((std::set<std::int32_t>{visible_id(*far_enemy)}), scope.markers);
    object_visibility_update(scope, *player, 0, *corridor_item, 2);
    EXPECT_NE(nullptr, corridor_item->presentation);
}

// The exclamation bookkeeping, with the option on and off, for an enemy that
// had or had not noticed the player.
TEST_F(VisibilityUpdates, AnEnemySeenAgainIsSightedOnlyWithTheOption)
{
    struct case_t {
        const char* name;
        std::int32_t option;
        bool noticed;
        bool unseen_while_covered;
        bool sighted;
    };
    const std::vector<case_t> cases = {
        {"option off", 0, false, false, false},
        {"option on", 1, false, true, true},
        {"option on, noticed", 1, true, true, false},
    };
    for (const case_t& c : cases) {
        mainSettings.BtlExclamation = c.option;
        // Both sets belong to the system and outlast a pass, so a serial left by one case would
        // spoil the next.
        system_.unseen_enemies.clear();
        system_.sighted_enemies.clear();
        near_enemy->active = true;
        near_enemy->ai().noticed = c.noticed;
        logic::scoped_t pass;
        pass.shown = &shown;
        set_object_visibility(pass, *near_enemy, false, false);
        // The item goes through the same calls as the enemy to show that only enemies enter these
        // sets.
        set_object_visibility(pass, *room_item, false, false);
        EXPECT_EQ(c.unseen_while_covered, system_.unseen_enemies.contains(near_enemy->serial)) << c.name;
        EXPECT_FALSE(system_.unseen_enemies.contains(room_item->serial)) << c.name;

        set_object_visibility(pass, *near_enemy, true, true);
        set_object_visibility(pass, *room_item, true, true);
        EXPECT_FALSE(system_.unseen_enemies.contains(near_enemy->serial)) << c.name;
        EXPECT_EQ(c.sighted, system_.sighted_enemies.contains(near_enemy->serial)) << c.name;
        // The enemy and the item each hand over one token. A sighting adds its own token right
        // after the enemy's, at index 1, so the count goes from 2 to 3; the assertion also guards
        // that index.
        ASSERT_EQ(c.sighted ? 3u : 2u, pass.discards.size()) << c.name;
        if (c.sighted) {
            EXPECT_EQ(system_.sighting_token.lock(), pass.discards[1]) << c.name;
        }
    }
}

TEST_F(VisibilityUpdates, AnEnemyRefusingAlliesIsNeverSighted)
{
    mainSettings.BtlExclamation = 1;
    // With the option on, the passive alone must keep the enemy out of both sets. Covering and
    // uncovering go on as usual, which accounts for the one discard.
    unit::add_passives_of(*near_enemy, kRefusingAllies, 1.0);
    set_object_visibility(scope, *near_enemy, false, false);
    set_object_visibility(scope, *near_enemy, true, true);
    EXPECT_TRUE(system_.unseen_enemies.empty());
    EXPECT_TRUE(system_.sighted_enemies.empty());
    EXPECT_EQ(1u, scope.discards.size());
}

TEST_F(VisibilityUpdates, PassiveEightyFiveKeepsAnEnemyToTheSquareAndTheRoom)
{
    // Mode 2 reveals an enemy wherever it stands, mode 1 does not, and an item is not revealed
    // even in mode 2.
    EXPECT_TRUE(revealed_to_player(*far_enemy, 2));
    EXPECT_FALSE(revealed_to_player(*far_enemy, 1));
    EXPECT_FALSE(revealed_to_player(*room_item, 2));
    // Any other mode asks for a record of type 1 as well as the option.
    dungeon_instance().get().words[49] = 0x02u;
    EXPECT_FALSE(revealed_to_player(*far_enemy, 0));

    unit::add_passives_of(*far_enemy, kUnrevealed, 1.0);
    EXPECT_FALSE(revealed_to_player(*far_enemy, 2));
    // The option set above is still on, so without the passive far_enemy would be marked too. The
    // square around {2, 2} spans 1 to 3 both ways and holds near_enemy and room_item at its
    // corners.
    radius_visibility_update(scope, system_, *player, 1);
    EXPECT_EQ((std::set<std::int32_t>{visible_id(*near_enemy), visible_id(*room_item)}), scope.markers);
    EXPECT_NE(nullptr, far_enemy->presentation);
}

TEST_F(VisibilityUpdates, SightingsShareOneTokenWhileItLives)
{
    mainSettings.BtlExclamation = 1;
    logic::scoped_t pass;
    pass.shown = &shown;
    for (auto* enemy : {near_enemy.get(), far_enemy.get()})
        set_object_visibility(pass, *enemy, false, false);
    for (auto* enemy : {near_enemy.get(), far_enemy.get()})
        set_object_visibility(pass, *enemy, true, true);
    // Each enemy leaves its own token followed by the sighting token, so the shared one sits at
    // indices 1 and 3.
    ASSERT_EQ(4u, pass.discards.size());
    EXPECT_EQ(pass.discards[1], pass.discards[3]);
    // The system keeps only a weak reference, so the sighting token dies with the discards that
    // own it.
    pass.discards.clear();
    EXPECT_TRUE(system_.sighting_token.expired());
}

std::string kinds_of(const act::action_t& action)
{
    std::string kinds;
    for (const auto& order : action.suborders) {
        // The number in angle brackets is part of the type, so a suborder of the right kind with
        // another timing still comes out as '?'.
        if (dynamic_cast<const act::hides_so<5>*>(order.get()))
            kinds += 'H';
        else if (dynamic_cast<const act::discard_objects_t<4>*>(order.get()))
            kinds += 'D';
        else if (dynamic_cast<const act::marker_blind_so*>(order.get()))
            kinds += 'B';
        else if (dynamic_cast<const act::marker_so*>(order.get()))
            kinds += 'M';
        else
            kinds += '?';
    }
    return kinds;
}

TEST_F(VisibilityUpdates, TheActionsFlushKeepsItsOrder)
{
    // room_item is covered and then uncovered within one scope. Its hide is not withdrawn, so two
    // hides remain pending, and its token becomes the one discard.
    set_object_visibility(scope, *far_enemy, false, false);
    set_object_visibility(scope, *room_item, false, true);
    set_object_visibility(scope, *room_item, true, true);
    // This option reaches the marker suborder as its early flag.
    scope.marker_option = 1;
    act::action_t action;
    emit_hides_order(action, std::move(scope), true, logic::kBlind, false);
    ASSERT_EQ("HDBM", kinds_of(action));

    const auto& hides = dynamic_cast<const act::hides_so<5>&>(*action.suborders[0]);
    EXPECT_EQ(5, hides.timing);
    ASSERT_EQ(2u, hides.entries.size());
    // The entries keep the order in which the objects were covered, so far_enemy comes first.
    EXPECT_EQ(visible_id(*far_enemy), hides.entries[0].unit);
    EXPECT_TRUE(hides.flag_a);
    EXPECT_FALSE(hides.flag_b);
    EXPECT_EQ(-1, hides.value);
    const auto& discards = dynamic_cast<const act::discard_objects_t<4>&>(*action.suborders[1]);
    EXPECT_EQ(4, discards.timing);
    EXPECT_EQ(1u, discards.objects.size());
    EXPECT_TRUE(dynamic_cast<const act::marker_blind_so&>(*action.suborders[2]).blind);
    const auto& markers = dynamic_cast<const act::marker_so&>(*action.suborders[3]);
    EXPECT_EQ((std::set<std::int32_t>{visible_id(*room_item)}), markers.units);
    EXPECT_TRUE(markers.early);
    EXPECT_EQ(logic::kBlind, shown.blind);
}

TEST_F(VisibilityUpdates, AQuietScopeFlushesNothingOrOneEmptyMarkerOrder)
{
    shown.blind = logic::kNotBlind;
    shown.markers = {7};
    act::action_t quiet;
    // The blind mode matches the recorded one and no markers are pending, so no suborder is made;
    // the shown set {7} is emptied all the same.
    emit_hides_order(quiet, std::move(scope), false, logic::kNotBlind, false);
    EXPECT_EQ("", kinds_of(quiet));
    EXPECT_TRUE(shown.markers.empty());

    logic::scoped_t touched;
    touched.shown = &shown;
    // Pending and shown markers are both empty by now, so this flag alone brings out the marker
    // suborder, which then carries no units.
    touched.markers_dirty = true;
    act::action_t action;
    emit_hides_order(action, std::move(touched), false, logic::kBlindUnknown, false);
    ASSERT_EQ("M", kinds_of(action));
    EXPECT_TRUE(dynamic_cast<const act::marker_so&>(*action.suborders[0]).units.empty());
    // A blind mode of 0 is stored but tells the presentation nothing.
    EXPECT_EQ(logic::kBlindUnknown, shown.blind);
}

TEST_F(VisibilityUpdates, AScopeWithoutItsShownStateIsLoggedAndStillFlushed)
{
    // No shown state is linked, so blindness and markers are both told without a comparison.
    // Nothing was covered, hence no H or D. Only the suborders are checked here, not the log.
    logic::scoped_t orphan;
    orphan.markers = {visible_id(*room_item)};
    act::action_t action;
    emit_hides_order(action, std::move(orphan), false, logic::kBlind, false);
    EXPECT_EQ("BM", kinds_of(action));
}

}  // namespace
}  // namespace rothmel::battle
