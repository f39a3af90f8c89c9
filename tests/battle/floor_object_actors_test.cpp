// The actors of the floor's objects on floor 1 of the demo's Lantern Caves, over recording bodies:
// each object shows the btActor record its row names with the footer kind of its type; objects
// laid while the battle is built wait for the set-up, those laid while it runs get their actor
// queued; a hidden trap's actor is faded out; a dropped item shows raised and sinks once its
// token is let go. And the caves' test route: an item and a stairs down a straight walk away,
// or a walker three steps ahead.
#include "battle/floor_object_actors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "battle/caves_stage.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/range_table.h"
#include "battle/floor_objects.h"
#include "battle/populated_floor_fixture.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "presentation/interface/interface_fixture.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kActorsFloor = 0x24000001;
constexpr std::int32_t kHerbItem = 0x00000101;
constexpr std::int32_t kStairsDown = 0x2b000010;
constexpr std::int32_t kNeedleTrap = 0x010001b0;
constexpr std::int32_t kStalagmite = 1011;
// Time that one call of advance_all moves on. An eighth is exact in binary, so sums of it do not
// drift: frames(8) makes 1.0 and frames(40) makes 5.0.
constexpr double kActorsFrame = 0.125;

// Joins a built floor to the presentation without drawing. An object laid through the system's
// hooks gets a queue, the core's frames run what is queued, and the actor then turns up in
// implement_ under the object's serial.
class FloorObjectActors : public populated_floor_fixture {
protected:
    void SetUp() override
    {
        populated_floor_fixture::SetUp();
        folder_.write("btPuppet", Interface::interface_test::interface_puppet_document());
        // The maker is reached by reference and outlives the fixture, so TearDown has to clear it.
        // It is set before make_implement, so that no actor can be made with another body.
        Interface::shape_part_maker() = [](const Interface::actorinf_t&) {
            return std::make_unique<Interface::interface_test::recording_body_t>();
        };
        // The floor must stand before the presentation is made: make_implement takes its extent
        // from system_.floor().
        build(system_, kActorsFloor);
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_,
                                               Interface::floor_extent_t{system_.floor()->width(), system_.floor()->height()});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        // The lambda reads building_ through this when it is called, not when it is linked, so a
        // test can switch between building and running afterwards.
        link_floor_object_actors(system_, *facade_, [this] { return building_; });
    }
    void TearDown() override
    {
        // Unlinking comes first, while the facade and the flag that the link was given still
        // exist. The presentation objects then go in the reverse of the order they were made in.
        unlink_floor_object_actors(system_);
        facade_.reset();
        implement_.reset();
        core_.reset();
        Interface::shape_part_maker() = nullptr;
        populated_floor_fixture::TearDown();
    }

    // Drives the advancers alone, with nothing drawn. Queued actor work gets done here, so a test
    // that expects a queued actor must run some frames first.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            core::frame_t record;
            record.running = record.advancing = true;
            // Both times are the length of this one step; elapsed is not a running total.
            record.delta = record.elapsed = kActorsFrame;
            core_->advancers.advance_all(record);
        }
    }
    // The cell east of the hero.
    stratum::horizontal_t beside_hero()
    {
        // The position is read afresh at each call, and nothing here checks that the cell is open.
        const stratum::horizontal_t at = system_.active_player()->position();
        return {at.x + 1, at.z};
    }
    std::shared_ptr<Interface::actor_t> actor_of(const unit::lower_t& object) const
    {
        // The serial doubles as the presentation's unit id. A null result means the object has no
        // actor, which the tests use to tell waiting and queued objects from shown ones.
        return implement_->find_actor(static_cast<Interface::unit_id_t>(object.serial));
    }
    item_t herb() const
    {
        item_t item = make_item_ref(kHerbItem, 0);
        item.stack.count = 1;
        return item;
    }

    // Members are destroyed from the last to the first, so the system and the layer, whose address
    // the core is given, outlive the presentation objects below them.
    system_t system_;
    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
    // False from the start: objects are laid as in a running battle unless a test sets this before
    // laying them.
    bool building_ = false;
};

// The objects here are constructed directly, not laid through the hooks, so only the functions
// that derive the record, the kind and the view are at work and no actor is needed.
TEST_F(FloorObjectActors, EachRowShowsItsActorRecordWithTheKindOfItsType)
{
    struct row_case_t {
        std::int32_t row;
        std::int32_t display;
        std::int32_t kind;
    };
    const row_case_t cases[] = {
        {kHerbItem, 0x21000060, 2},     // an item shows its race's record
        {kStairsDown, kStairsDown, 1},  // type 3 shows its own record
        {kNeedleTrap, kNeedleTrap, 4},  // type 4
        {kStalagmite, kStalagmite, 0},  // a stop
    };
    for (const row_case_t& c : cases) {
        const info::unitinf_t* record = find_unitinf(c.row);
        ASSERT_NE(record, nullptr) << std::hex << c.row;
        // The two cell coordinates differ, 3 and 4, so a view that swapped x and z would fail
        // below.
        const unit::lower_t object(unit::object_init_t{&system_, system_.take_serial(), record, 3, 4});
        EXPECT_EQ(object_display_id(object), c.display) << std::hex << c.row;
        EXPECT_EQ(object_actor_kind(object), c.kind) << std::hex << c.row;
        const presentation::unit_view_t view = floor_object_view(object);
        EXPECT_EQ(view.id, static_cast<std::int32_t>(object.serial));
        EXPECT_EQ(view.cell_x, 3);
        EXPECT_EQ(view.cell_z, 4);
        EXPECT_EQ(view.marker, c.kind) << "the radar marks it by its kind: " << std::hex << c.row;
        EXPECT_FALSE(view.hidden);
    }
}

TEST_F(FloorObjectActors, ObjectsLaidWhileBuildingWaitForTheSetUpAndThoseLaidLaterAreQueued)
{
    // Must be set before the stairs are laid, since the link's predicate is what tells building
    // from running.
    building_ = true;
    const std::shared_ptr<unit::lower_t> stairs =
        system_.hooks.add_floor_trap.call_or(nullptr, *find_unitinf(kStairsDown), beside_hero(), 0, 1, nullptr, true);
    ASSERT_TRUE(stairs);
    // Frames enough for a queued actor to appear, as the item's does further down. That none
    // appears shows that nothing was queued.
    frames(2);
    EXPECT_FALSE(actor_of(*stairs));
    // The set-up shows it, once.
    EXPECT_TRUE(add_floor_object_actor(*implement_, *stairs));
    // The repeat reports success too: true says the object has its actor, not that this call made
    // it.
    EXPECT_TRUE(add_floor_object_actor(*implement_, *stairs));
    EXPECT_TRUE(actor_of(*stairs));

    building_ = false;
    // One cell further along z than the stairs, so the two objects do not share a cell.
    const stratum::horizontal_t cell{beside_hero().x, beside_hero().z + 1};
    const floor_item_placement_t placed =
        system_.hooks.add_floor_item.call_or(floor_item_placement_t{}, herb(), cell, 0, nullptr);
    ASSERT_TRUE(placed.item);
    EXPECT_TRUE(placed.queue);
    // Having a queue is not yet having an actor: the queued work waits for the core to advance.
    EXPECT_FALSE(actor_of(*placed.item));
    frames(2);
    const std::shared_ptr<Interface::actor_t> actor = actor_of(*placed.item);
    ASSERT_TRUE(actor);
    // An empty visibility means no fade is set. A trap that hides has the value 0.0 there instead.
    EXPECT_FALSE(actor->visibility) << "an item lying in the open shows";
}

TEST_F(FloorObjectActors, AHiddenTrapsActorIsFadedOutUntilItIsFound)
{
    // A copy, so that setting the hiding bit leaves the record in the loaded table as it was for
    // other users.
    info::unitinf_t hiding = *find_unitinf(kNeedleTrap);
    // The array begins at byte 69, so index 2 is byte 71. The OR keeps the byte's other bits.
    hiding.reserved_69[2] |= 0x01;  // byte 71: the trap hides
    const std::shared_ptr<unit::lower_t> hidden = add_floor_trap(system_, hiding, beside_hero(), 0);
    // Same record as the trap before, with 1 in place of 0 as the last argument. That argument
    // decides whether a hiding trap starts out found.
    const std::shared_ptr<unit::lower_t> seen = add_floor_trap(system_, hiding, {beside_hero().x, beside_hero().z + 1}, 1);
    ASSERT_TRUE(hidden && seen);
    EXPECT_TRUE(hidden_until_found(*hidden));
    EXPECT_FALSE(hidden_until_found(*seen));

    ASSERT_TRUE(add_floor_object_actor(*implement_, *hidden));
    ASSERT_TRUE(add_floor_object_actor(*implement_, *seen));
    const std::shared_ptr<Interface::actor_t> faded = actor_of(*hidden);
    // Asserted, not just expected, because the next line dereferences the value.
    ASSERT_TRUE(faded->visibility);
    EXPECT_EQ(*faded->visibility, 0.0);
    EXPECT_FALSE(actor_of(*seen)->visibility);
}

TEST_F(FloorObjectActors, ADroppedItemShowsRaisedAndSinksOnceItsTokenIsLetGo)
{
    // The number in the token is never read; only its lifetime matters.
    auto token = std::make_shared<int>(0);
    const floor_item_placement_t placed =
        system_.hooks.add_floor_item.call_or(floor_item_placement_t{}, herb(), beside_hero(), 4, token);
    ASSERT_TRUE(placed.item && placed.queue);
    system_.actors.attach_object_actor.call(placed.queue, *placed.item, token, 0.25);
    frames(2);
    const std::shared_ptr<Interface::actor_t> actor = actor_of(*placed.item);
    ASSERT_TRUE(actor);
    EXPECT_FLOAT_EQ(actor->base_position().y, 2.0f);
    // Another 1.0 of frame time passes with the token alive. The unchanged height shows that time
    // alone does not start the fall.
    frames(8);
    EXPECT_FLOAT_EQ(actor->base_position().y, 2.0f) << "it waits while the token lives";
    // Letting go of this pointer is the only change between the two heights, so whatever the
    // queued work keeps of the token must not prolong its life.
    token.reset();
    frames(40);
    // The height is compared with a tolerance because it is reached through floating-point steps.
    EXPECT_NEAR(actor->base_position().y, 0.0f, 1e-3f);
}

TEST_F(FloorObjectActors, WithoutALinkAnObjectLaidRunningHasNoQueue)
{
    // TearDown unlinks again, so unlinking a system that is already unlinked has to be harmless.
    unlink_floor_object_actors(system_);
    const floor_item_placement_t placed =
        system_.hooks.add_floor_item.call_or(floor_item_placement_t{}, herb(), beside_hero(), 0, nullptr);
    // Laying the object does not depend on the link: without one the item still lies on the floor,
    // just with no queue to show it.
    ASSERT_TRUE(placed.item);
    EXPECT_FALSE(placed.queue);
    EXPECT_FALSE(system_.actors.attach_object_actor.is_set());
}

// Works on the floor alone, with no presentation. The environment variable chooses what the lay
// functions may do, while the find functions answer whatever it holds.
class CavesRouteSwitch : public populated_floor_fixture {
protected:
    void TearDown() override
    {
        // The environment belongs to the whole process, so a value left behind would reach later
        // tests. TearDown also runs after a failed assertion.
        unsetenv(kCavesRouteSwitch);
        populated_floor_fixture::TearDown();
    }

    // A route cell: in the hero's room, open and bare.
    bool open(stratum::horizontal_t cell)
    {
        // Passability is asked for the hero's own race, size and serial, so open means open to
        // this hero. The hero must therefore exist before this is called.
        const unit::player_unit_t& hero = *system_.active_player();
        return system_.floor()->room_index_at(cell).first == system_.floor()->room_index_at(hero.position()).first &&
               is_rect_passable(system_, cell, hero.race(), hero.size, kMoveWalk, false, nullptr, hero.serial) &&
               system_.lowers.objects_in_rect({cell, {cell.x + 1, cell.z + 1}}).empty();
    }

    system_t system_;
};

// The steps of a straight walk along one axis.
int StraightSteps(stratum::horizontal_t from, stratum::horizontal_t to)
{
    // Gives -1 when the cells share neither x nor z, and 0 for the same cell. From (4,7) to (4,10)
    // is 3 steps; from (4,7) to (6,10) is -1.
    return from.x == to.x || from.z == to.z ? std::abs(to.x - from.x) + std::abs(to.z - from.z) : -1;
}

// Two to four cells from one end to the other in one direction, all open.
void ExpectStraightOpenWalk(const std::function<bool(stratum::horizontal_t)>& open, stratum::horizontal_t from,
                            stratum::horizontal_t to)
{
    const int steps = StraightSteps(from, to);
    // Also keeps 0 and -1 away from the division below. A failure here leaves only this helper;
    // the calling test carries on.
    ASSERT_TRUE(steps >= 2 && steps <= 4) << from.x << "," << from.z << " to " << to.x << "," << to.z;
    // From (5,5) to (8,5), steps is 3 and by is (1,0), so the loop checks (6,5), (7,5) and (8,5).
    // The starting cell is not checked, since the hero may stand on it.
    const stratum::horizontal_t by{(to.x - from.x) / steps, (to.z - from.z) / steps};
    for (int taken = 1; taken <= steps; ++taken)
        EXPECT_TRUE(open({from.x + by.x * taken, from.z + by.z * taken})) << taken << " of " << steps;
}

TEST_F(CavesRouteSwitch, TheRouteIsAStraightOpenWalkInTheHerosRoomAndIsLaidOnlyWhenAsked)
{
    build(system_, kActorsFloor);
    populate(system_);
    const std::optional<caves_route_t> route = find_caves_route(system_);
    ASSERT_TRUE(route);
    const std::function<bool(stratum::horizontal_t)> is_open = [this](stratum::horizontal_t c) { return open(c); };
    const stratum::horizontal_t hero = system_.active_player()->position();
    ExpectStraightOpenWalk(is_open, hero, route->item);
    ExpectStraightOpenWalk(is_open, route->item, route->stairs);
    // Two straight legs could still double back, the second ending where the first began. This
    // rules that out.
    EXPECT_NE(route->stairs, hero);

    const std::size_t before = system_.lowers.entries().size();
    // Cleared explicitly, since the variable could have been inherited from the shell that started
    // the tests.
    unsetenv(kCavesRouteSwitch);
    EXPECT_FALSE(lay_caves_test_route(system_, kStairsDown, kHerbItem, kNeedleTrap));
    setenv(kCavesRouteSwitch, "other", 1);
    EXPECT_FALSE(lay_caves_test_route(system_, kStairsDown, kHerbItem, kNeedleTrap));
    EXPECT_EQ(system_.lowers.entries().size(), before);

    setenv(kCavesRouteSwitch, "near", 1);
    ASSERT_TRUE(lay_caves_test_route(system_, kStairsDown, kHerbItem, kNeedleTrap));
    ASSERT_EQ(system_.lowers.entries().size(), before + 2);
    const auto on = [this](stratum::horizontal_t cell) {
        const std::vector<unit::lower_ptr> found = system_.lowers.objects_in_rect({cell, {cell.x + 1, cell.z + 1}});
        // Gives a race only when exactly one object lies on the cell. No object and several
        // objects both give 0.
        return found.size() == 1 ? found.front()->race() : 0;
    };
    // The route was found before anything was laid, so this also requires the search to give the
    // same answer for an unchanged floor.
    EXPECT_EQ(on(route->item), kHerbItem);
    EXPECT_EQ(on(route->stairs), kStairsDown);
    EXPECT_EQ(on(route->trap), 0) << "no trap unless asked";
}

// Floor objects on the ends of the routes found crowd out the short legs: the next route takes a
// longer one, as after a fight whose drops and callers stand round the hero.
TEST_F(CavesRouteSwitch, ACrowdedRoomStillGetsARouteWithALongerLeg)
{
    build(system_, kActorsFloor);
    populate(system_);
    setenv(kCavesRouteSwitch, "near", 1);
    const std::function<bool(stratum::horizontal_t)> is_open = [this](stratum::horizontal_t c) { return open(c); };
    const stratum::horizontal_t hero = system_.active_player()->position();
    const info::unitinf_t* stairs = find_unitinf(kStairsDown);
    ASSERT_NE(stairs, nullptr);
    bool longer = false;
    // Stops at the first longer leg; 32 rounds is only a bound, so that a search that never
    // lengthens its legs ends in a failure and not an endless loop.
    for (int laid = 0; laid < 32 && !longer; ++laid) {
        const std::optional<caves_route_t> route = find_caves_route(system_);
        ASSERT_TRUE(route) << "no route once " << laid << " were laid";
        ExpectStraightOpenWalk(is_open, hero, route->item);
        ExpectStraightOpenWalk(is_open, route->item, route->stairs);
        longer = StraightSteps(hero, route->item) > 2 || StraightSteps(route->item, route->stairs) > 2;
        // The new stairs leave the route's end no longer bare, so the next search cannot end there
        // again.
        ASSERT_NE(system_.hooks.add_floor_trap.call_or(nullptr, *stairs, route->stairs, 0, 1, nullptr, true), nullptr);
    }
    EXPECT_TRUE(longer) << "the two-step legs ran out";
}

// Items fallen on every cell beside the hero, as after a fight: the walk passes over one of them,
// its ends still bare.
TEST_F(CavesRouteSwitch, ItemsAllRoundTheHeroLeaveAWalkOverThem)
{
    build(system_, kActorsFloor);
    populate(system_);
    const stratum::horizontal_t hero = system_.active_player()->position();
    item_t herb = make_item_ref(kHerbItem, 0);
    herb.stack.count = 1;
    for (const stratum::horizontal_t by : {stratum::horizontal_t{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
        const stratum::horizontal_t beside{hero.x + by.x, hero.z + by.z};
        // Cells beside the hero that are walls or already taken are skipped, so fewer than four
        // items may be laid.
        if (open(beside)) {
            ASSERT_TRUE(system_.hooks.add_floor_item.call_or(floor_item_placement_t{}, herb, beside, 0, nullptr).item);
        }
    }
    const auto bare = [this](stratum::horizontal_t c) { return open(c); };
    const std::optional<caves_route_t> route = find_caves_route(system_);
    ASSERT_TRUE(route);
    EXPECT_TRUE(bare(route->item));
    EXPECT_TRUE(bare(route->stairs));
    // The trap field names the walk's first cell whether or not a trap is laid. That cell may hold
    // an object; only the ends of the legs have to be bare.
    EXPECT_EQ(system_.lowers.objects_in_rect({route->trap, {route->trap.x + 1, route->trap.z + 1}}).size(), 1u)
        << "the first step is onto an item";
}

TEST_F(CavesRouteSwitch, TheTrapRouteAlsoLaysTheTrapOnTheWalksFirstCell)
{
    build(system_, kActorsFloor);
    populate(system_);
    const std::optional<caves_route_t> route = find_caves_route(system_);
    ASSERT_TRUE(route);
    const stratum::horizontal_t hero = system_.active_player()->position();
    EXPECT_EQ(std::abs(route->trap.x - hero.x) + std::abs(route->trap.z - hero.z), 1) << "one step from the hero";
    // One step from the hero and one from the item: this expects a first leg of exactly two cells,
    // with the trap's cell in the middle. The longer legs of a crowded room would not meet it.
    EXPECT_EQ(std::abs(route->trap.x - route->item.x) + std::abs(route->trap.z - route->item.z), 1);
    setenv(kCavesRouteSwitch, "trap", 1);
    // Counted before the refused call as well, so anything that call left on the floor would upset
    // the total of three below.
    const std::size_t before = system_.lowers.entries().size();
    EXPECT_FALSE(lay_caves_test_route(system_, kStairsDown, kHerbItem, 0x7fff0001)) << "an unknown trap row";
    ASSERT_TRUE(lay_caves_test_route(system_, kStairsDown, kHerbItem, kNeedleTrap));
    EXPECT_EQ(system_.lowers.entries().size(), before + 3);
    const std::vector<unit::lower_ptr> found = system_.lowers.objects_in_rect({route->trap, {route->trap.x + 1, route->trap.z + 1}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->race(), kNeedleTrap);
}

// The route's stairs are named by their serial, and the script can make them the way out of the
// caves: a trap alone takes a destination, by the state dump's words.
TEST_F(CavesRouteSwitch, TheRoutesStairsTakeTheDestinationTheScriptNames)
{
    build(system_, kActorsFloor);
    populate(system_);
    setenv(kCavesRouteSwitch, "near", 1);
    // The result is the serial of the stairs, with 0 for nothing laid, which is why other tests
    // can read it as true or false.
    const serial_t stairs = lay_caves_test_route(system_, kStairsDown, kHerbItem, kNeedleTrap);
    ASSERT_NE(stairs, 0u);
    // The raw pointer stays valid because the system keeps the object on its floor throughout the
    // test. The cast gives null if the object is no trap.
    auto* trap = dynamic_cast<unit::ltrap_t*>(system_.lowers.find(stairs).get());
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->race(), kStairsDown);
    EXPECT_EQ(trap->state.no, 0) << "the next floor's stairs until told";

    const std::optional<std::int32_t> exit = trap_destination_code(u"exit");
    ASSERT_TRUE(exit);
    // Compared as unsigned because the code has its top bit set and is negative as a 32-bit signed
    // number.
    EXPECT_EQ(static_cast<std::uint32_t>(*exit), 0x80000003u);
    EXPECT_EQ(trap_destination_word(*exit), std::optional<std::u16string_view>(u"exit"));
    EXPECT_FALSE(trap_destination_code(u"out")) << "a word the dump does not use";
    EXPECT_FALSE(trap_destination_word(0x1234));
    EXPECT_TRUE(set_trap_destination(system_, stairs, *exit));
    EXPECT_EQ(trap->state.no, *exit);

    serial_t herb = 0;
    // Entries can be without an object, hence the check before race(). Should several herbs lie on
    // the floor, the last one is taken; any of them serves here.
    for (const unit::lower_cell_index_t::entry_t& entry : system_.lowers.entries())
        if (entry.object && entry.object->race() == kHerbItem)
            herb = entry.object->serial;
    ASSERT_NE(herb, 0u);
    EXPECT_FALSE(set_trap_destination(system_, herb, *exit)) << "an item leads nowhere";
    EXPECT_FALSE(set_trap_destination(system_, 0x7fffffff, *exit)) << "no object of that serial";
}

TEST_F(CavesRouteSwitch, AnUnknownRowLaysNothing)
{
    build(system_, kActorsFloor);
    setenv(kCavesRouteSwitch, "near", 1);
    const std::size_t before = system_.lowers.entries().size();
    // The stairs row is unknown here and the item row in the next call. Neither may leave the
    // other, valid object behind, so both rows have to be looked up before anything is laid.
    EXPECT_FALSE(lay_caves_test_route(system_, 0x7fff0001, kHerbItem, kNeedleTrap));
    EXPECT_FALSE(lay_caves_test_route(system_, kStairsDown, 0x7fff0001, kNeedleTrap));
    EXPECT_EQ(system_.lowers.entries().size(), before);
}

// The walker stands three open steps ahead of the hero, who is turned to face it, and only with
// the switch at "walker".
TEST_F(CavesRouteSwitch, TheTestWalkerStandsThreeOpenStepsAheadOfTheHeroOnlyWhenAsked)
{
    constexpr std::int32_t kCaveWalker = 0x01000101;
    build(system_, kActorsFloor);
    populate(system_);
    const std::optional<caves_walker_spot_t> spot = find_caves_walker_spot(system_);
    ASSERT_TRUE(spot);
    const stratum::horizontal_t hero = system_.active_player()->position();
    // Reduces the offset to one step: a spot at (0,-3) from the hero gives (0,-1). The assertion
    // after it rejects a diagonal or a spot too close.
    const stratum::horizontal_t by{(spot->cell.x - hero.x) / 3, (spot->cell.z - hero.z) / 3};
    ASSERT_EQ(std::abs(by.x) + std::abs(by.z), 1);
    for (std::int32_t steps = 1; steps <= 3; ++steps)
        EXPECT_TRUE(open({hero.x + by.x * steps, hero.z + by.z * steps})) << steps;

    // Taken before the two refused calls, so the count also shows that neither of them added a
    // unit.
    const std::size_t units = system_.units.size();
    setenv(kCavesRouteSwitch, "near", 1);
    EXPECT_FALSE(lay_caves_test_walker(system_, kCaveWalker));
    setenv(kCavesRouteSwitch, "walker", 1);
    EXPECT_FALSE(lay_caves_test_walker(system_, 0x7fff0001)) << "no record, no walker";
    EXPECT_EQ(system_.units.size(), units);
    ASSERT_TRUE(lay_caves_test_walker(system_, kCaveWalker));
    ASSERT_EQ(system_.units.size(), units + 1);
    // Laying the walker turns the hero as well; finding the spot only reports the direction.
    EXPECT_EQ(system_.active_player()->dir, spot->facing);
    const auto walker = std::find_if(system_.units.begin(), system_.units.end(), [&spot](const auto& entry) {
        return entry.second->race() == kCaveWalker && entry.second->position() == spot->cell;
    });
    EXPECT_NE(walker, system_.units.end());
    // The plain throw's flight reaches it, over the demo's ranges.
    logic::unload_range_table();
    const info::skillinf_t* flight = find_skillinf(0x10000020);
    ASSERT_NE(flight, nullptr);
    const logic::skill_targets_t targets = logic::preview_targets(*flight, *system_.active_player(), spot->facing);
    // Exactly one entry with one unit: the flight finds the walker and nobody else.
    ASSERT_EQ(targets.entries.size(), 1u);
    ASSERT_EQ(targets.entries[0].units.size(), 1u);
    EXPECT_EQ(targets.entries[0].units[0]->position(), spot->cell);
}

// Only the switch at "faint" leaves the hero a twentieth of its HP.
TEST_F(CavesRouteSwitch, TheFaintHeroKeepsATwentiethOfItsHpOnlyWhenAsked)
{
    build(system_, kActorsFloor);
    populate(system_);
    const std::shared_ptr<unit::player_unit_t> hero = system_.active_player();
    ASSERT_TRUE(hero);
    const double full = hero->hp();
    // Above 20, a twentieth rounded down is still at least 1, so the hero is left alive: 45 would
    // give 2.
    ASSERT_GT(full, 20.0);
    setenv(kCavesRouteSwitch, "near", 1);
    EXPECT_FALSE(lay_caves_test_faint(system_));
    EXPECT_EQ(hero->hp(), full);
    setenv(kCavesRouteSwitch, "faint", 1);
    ASSERT_TRUE(lay_caves_test_faint(system_));
    // The share is taken of the maximum, not of the current HP, and rounded down to a whole
    // number.
    EXPECT_EQ(hero->hp(), std::floor(hero->max_hp() / 20.0));
}

}  // namespace
}  // namespace rothmel::battle::test
