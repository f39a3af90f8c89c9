// The battle system and its presentation linked: the system asks the actors whether a unit has
// one and whether it is busy and hands them presentation records; the presentation asks the
// system for units without an actor and for the active player. The demo's saved battle over
// actors of recording bodies, headless.
#include "battle/battle_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/act/add_unit_actor.h"
#include "battle/act/move.h"
#include "battle/demo_battle_fixture.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/preload_script.h"

namespace rothmel::battle::test {
namespace {

// The shapes the demo's units show (their records' shape words).
constexpr std::int32_t kDemoShapes[] = {0x21000020, 0x21000030, 0x21000040, 0x21000050, 0x21000080};
// An eighth is exact in binary, so repeated frames add up without rounding: eight of them make
// exactly 1.0.
constexpr double kViewFrame = 0.125;

// Builds both sides for each test: the restored system, and a core, implement and facade over it,
// joined by the link. Tests then call the system's hooks and look at the actors, or call the
// implement's callbacks and look at the system.
class BattleView : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        // One actor record is written for each shape the demo's units show, so that an actor made
        // from a unit's view can find its record by the shape word.
        std::vector<Interface::actorinf_t> records;
        for (const std::int32_t shape : kDemoShapes)
            records.push_back(Interface::interface_test::interface_record(shape));
        folder_.write("btActor", rothmel::test::fld1_of(records));
        folder_.write("btPuppet", Interface::interface_test::interface_puppet_document());
        // The maker is shared by the whole program, not owned by the fixture. It ignores the
        // record and gives every actor a recording body, and TearDown has to clear it again.
        Interface::shape_part_maker() = [](const Interface::actorinf_t&) {
            return std::make_unique<Interface::interface_test::recording_body_t>();
        };
        restore(system_, demo_battle());
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{64, 64});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        // Linked last, because the link needs the restored system and the finished facade.
        link_battle_view(system_, *facade_);
    }
    void TearDown() override
    {
        // Released from the outside in: the facade shares the implement, and the implement was
        // made over the core. Resetting them here also ends the presentation while the linked
        // system is still alive.
        facade_.reset();
        implement_.reset();
        core_.reset();
        Interface::shape_part_maker() = nullptr;
        demo_battle_fixture::TearDown();
    }

    // Returns the first unit found with that race, or null when there is none, which is why the
    // tests assert the result before using it.
    std::shared_ptr<unit::unit_t> unit_of_race(std::int32_t race) const
    {
        for (const auto& [serial, unit] : system_.units)
            if (unit->race() == race)
                return unit;
        return nullptr;
    }
    // The actor is built from a view taken at the moment of the call. The result can be tested as
    // a condition, and the tests assert it that way.
    std::shared_ptr<Interface::actor_t> add_actor(unit::unit_t& unit)
    {
        return implement_->add_unit_actor(unit_view_of(unit));
    }
    // Advances everything registered with the core by one step. The record is new on each call, so
    // its elapsed time equals the single step and does not grow from frame to frame.
    void frame()
    {
        core::frame_t record;
        record.running = record.advancing = true;
        record.delta = record.elapsed = kViewFrame;
        core_->advancers.advance_all(record);
    }

    // Members are destroyed in reverse order, so the system and the layer, whose address the core
    // and the implement were given, outlive the presentation.
    system_t system_;
    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
};

TEST_F(BattleView, AUnitsViewIsWhereItStandsWithTheShapeOfItsRecord)
{
    const std::shared_ptr<unit::unit_t> boss = unit_of_race(kDemoBoss);
    ASSERT_TRUE(boss);
    const presentation::unit_view_t view = unit_view_of(*boss);
    EXPECT_EQ(static_cast<std::int32_t>(boss->serial), view.id);
    EXPECT_EQ(boss->position().x, view.cell_x);
    EXPECT_EQ(boss->position().z, view.cell_z);
    EXPECT_EQ(boss->dir, view.facing);
    EXPECT_EQ(0x21000080, view.actor_id) << "the shape word of the boss's record";
    EXPECT_EQ(2, view.size);
    EXPECT_EQ(boss->record, view.row);
    EXPECT_DOUBLE_EQ(boss->hp(), view.hp);
    // The sides are cut to their low sixteen bits before the comparison, so higher bits take no
    // part in it.
    EXPECT_EQ(static_cast<std::uint16_t>(boss->sides), view.state_flags);
}

TEST_F(BattleView, TheActorLinkAnswersFromTheActors)
{
    const std::shared_ptr<unit::unit_t> slime = unit_of_race(kDemoSlime);
    const std::shared_ptr<unit::unit_t> boss = unit_of_race(kDemoBoss);
    ASSERT_TRUE(slime && boss);
    ASSERT_TRUE(add_actor(*slime));

    // The first argument of call_or is the answer given when the hook is unset. Each check passes
    // the opposite of what it expects, so a missing link fails the test instead of agreeing by
    // chance.
    EXPECT_TRUE(system_.actors.has_actor.call_or(false, slime->serial));
    EXPECT_FALSE(system_.actors.has_actor.call_or(true, boss->serial)) << "no actor made for it";
    EXPECT_FALSE(system_.actors.is_actor_busy.call_or(true, slime->serial));

    // The target lies two cells along x from where the slime stands. The run is pushed first, and
    // the frame then lets the actor begin it, so the busy answer comes from a run under way.
    const stratum::horizontal_t cell = slime->position();
    facade_->get_container()->push(facade_->run(static_cast<Interface::unit_id_t>(slime->serial),
                                                Interface::cell_t{cell.x + 2, cell.z}, 1.0));
    frame();
    EXPECT_TRUE(system_.actors.is_actor_busy.call_or(false, slime->serial)) << "running to its cell";
    EXPECT_FALSE(system_.actors.is_actor_busy.call_or(true, boss->serial)) << "no actor is never busy";
}

TEST_F(BattleView, AnAttachedPresentationRecordLivesWithTheActor)
{
    const std::shared_ptr<unit::unit_t> slime = unit_of_race(kDemoSlime);
    ASSERT_TRUE(slime && add_actor(*slime));
    slime->presentation = std::make_shared<int>(0);
    // A weak pointer watches the record without owning it, so expired() tells whether anyone still
    // holds it.
    const std::weak_ptr<int> record = slime->presentation;

    system_.actors.attach_presentation.call(slime->serial);
    // With the unit's own reference gone and no other strong one in the test, only the actor's
    // copy can keep the record alive.
    slime->presentation.reset();
    EXPECT_FALSE(record.expired()) << "the actor keeps it";

    implement_->erase_actor(static_cast<Interface::unit_id_t>(slime->serial));
    EXPECT_TRUE(record.expired()) << "and lets it go with itself";
}

TEST_F(BattleView, AttachingWithoutARecordOrAnActorKeepsNothing)
{
    const std::shared_ptr<unit::unit_t> slime = unit_of_race(kDemoSlime);
    const std::shared_ptr<unit::unit_t> boss = unit_of_race(kDemoBoss);
    ASSERT_TRUE(slime && boss && add_actor(*slime));
    boss->presentation = std::make_shared<int>(0);
    const std::weak_ptr<int> record = boss->presentation;

    // Each of the three calls lacks something different: the boss has a record but no actor, the
    // slime an actor but no record, and the last serial names no unit. All must pass quietly.
    system_.actors.attach_presentation.call(boss->serial);  // no actor
    system_.actors.attach_presentation.call(slime->serial);  // no record
    system_.actors.attach_presentation.call(serial_t{0x2FFFFFFF});  // no object
    boss->presentation.reset();
    EXPECT_TRUE(record.expired());
}

TEST_F(BattleView, ADetachedPresentationRecordIsNoLongerKeptByTheActor)
{
    const std::shared_ptr<unit::unit_t> slime = unit_of_race(kDemoSlime);
    ASSERT_TRUE(slime && add_actor(*slime));
    slime->presentation = std::make_shared<int>(0);
    const std::weak_ptr<int> record = slime->presentation;
    system_.actors.attach_presentation.call(slime->serial);
    // Attached twice on purpose: one detach has to drop every copy of the record, not just the
    // latest.
    system_.actors.attach_presentation.call(slime->serial);

    system_.actors.detach_presentation.call(slime->serial);
    slime->presentation.reset();
    EXPECT_TRUE(record.expired()) << "both copies let go while the actor lives";
    // The actor must still be there, otherwise the record could have expired merely because its
    // holder was erased.
    EXPECT_TRUE(implement_->find_actor(static_cast<Interface::unit_id_t>(slime->serial)));
}

TEST_F(BattleView, AnAddActorOrderBuildsTheActorWhereTheUnitStoodWhenItWasMade)
{
    install_battle_actor_entry();
    const std::shared_ptr<unit::unit_t> boss = unit_of_race(kDemoBoss);
    ASSERT_TRUE(boss);
    const auto id = static_cast<Interface::unit_id_t>(boss->serial);
    // Copied before the move, so it stays the cell the actor is expected on.
    const stratum::horizontal_t made_at = boss->position();
    const act::start_t start(facade_->get_container()->push(facade_->wait_time(0.0)));
    // The order is queued after the zero-length wait. Were the hook unset, call_or would just hand
    // back the start, no actor would be built, and the later assertion would fail.
    act::actor_entry_command.call_or(start, *facade_, start, *boss);
    // The unit moves on three cells between the making of the order and its playing. An actor
    // built from the current position would stand at made_at.x + 3 and fail the check below.
    boss->move_to({made_at.x + 3, made_at.z});
    EXPECT_FALSE(implement_->find_actor(id)) << "built only when the order plays";
    // Eight frames of 0.125 advance the core by 1.0 in all, enough for the wait and the order
    // behind it to play.
    for (int i = 0; i < 8; ++i)
        frame();
    const std::shared_ptr<Interface::actor_t> actor = implement_->find_actor(id);
    // Removed before the assertion, because a failing ASSERT leaves the test at once and would
    // leave the hook installed for later tests.
    remove_battle_actor_entry();
    ASSERT_TRUE(actor);
    const presentation::unit_view_t view = battle_unit_view(*boss);
    EXPECT_EQ(10, view.kind) << "a boss of size 2";
    EXPECT_EQ(10, view.marker) << "the radar marks it by its kind";
    EXPECT_EQ(10, actor->marker.kind) << "its actor carries that marker";
    EXPECT_EQ(made_at.x, actor->cell_x);
    EXPECT_FALSE(act::actor_entry_command.is_set());
}

TEST_F(BattleView, PreloadingAUnitNamesTheActorRecordItsUnitRecordShows)
{
    install_battle_actor_entry();
    const std::shared_ptr<unit::unit_t> boss = unit_of_race(kDemoBoss);
    ASSERT_TRUE(boss && boss->record);
    // A reference, not a copy: it names the hook's own slot.
    const auto& actor_of = Interface::preload_hooks().actor_of_unit;
    ASSERT_TRUE(actor_of);
    // Goes from the unit record's id to the shape word, the same 0x21000080 that the boss's view
    // carries as its actor id.
    EXPECT_EQ(std::optional<std::int32_t>(0x21000080), actor_of(boss->record->id));
    EXPECT_EQ(std::nullopt, actor_of(0x01FFFFFE)) << "no unit record";
    remove_battle_actor_entry();
    EXPECT_FALSE(Interface::preload_hooks().actor_of_unit);
}

TEST_F(BattleView, ThePresentationAsksTheSystemForTheActivePlayer)
{
    ASSERT_TRUE(implement_->active_player_number);
    EXPECT_EQ(kDemoHero, implement_->active_player_number());
    system_.remove_unit(system_.active_player_serial());
    // The cached player is dropped along with the unit, so the next question cannot be answered
    // from the earlier lookup.
    system_.active_player_cache.reset();
    EXPECT_EQ(0, implement_->active_player_number()) << "no player";
}

TEST_F(BattleView, AUnitWithoutAnActorIsSizedFromTheSystem)
{
    const std::shared_ptr<unit::unit_t> boss = unit_of_race(kDemoBoss);
    ASSERT_TRUE(boss);
    boss->sides |= 0x0400u;  // a marked boss: scaled by tuning value 118
    // Only id 118 gets 2.0 and any other id keeps its fallback, so the scale of 2.0 expected below
    // points to that one value.
    implement_->tuning = [](std::int32_t id, double fallback) { return id == 118 ? 2.0 : fallback; };

    const Interface::unit_extent_t extent = implement_->unit_extent(static_cast<Interface::unit_id_t>(boss->serial));
    EXPECT_TRUE(extent.valid);
    EXPECT_FLOAT_EQ(2.0f, extent.unit_scale);
    EXPECT_FLOAT_EQ(5.0f, extent.width) << "the record's width is not a number";

    presentation::unit_view_t view;
    // An id the system does not know makes the lookup return false, and the extent comes back
    // marked invalid instead of raising an error.
    EXPECT_FALSE(implement_->unit_lookup(0x2FFFFFFF, view)) << "no such unit";
    EXPECT_FALSE(implement_->unit_extent(0x2FFFFFFF).valid);
}

TEST_F(BattleView, OrdersPlayedAtOnceReachTheActors)
{
    const std::shared_ptr<unit::unit_t> slime = unit_of_race(kDemoSlime);
    ASSERT_TRUE(slime && add_actor(*slime));
    const stratum::horizontal_t cell = slime->position();
    const auto id = static_cast<std::int32_t>(slime->serial);
    // The order names its actor by id, so the actor has to exist first. It reaches the
    // presentation through the system's hook, without the test touching the facade.
    system_.actors.play_orders.call(
        act::order_list_t{std::make_shared<act::move_t>(id, Interface::cell_t{cell.x + 1, cell.z}, 2, true)});
    frame();
    EXPECT_TRUE(system_.actors.is_actor_busy.call_or(false, slime->serial)) << "stepping to its cell";
}

TEST_F(BattleView, UnlinkedNeitherSideCallsTheOther)
{
    // Both directions are checked: five hooks on the system's side and two callbacks on the
    // implement's.
    unlink_battle_view(system_, *implement_);
    EXPECT_FALSE(system_.actors.play_orders.is_set());
    EXPECT_FALSE(system_.actors.has_actor.is_set());
    EXPECT_FALSE(system_.actors.is_actor_busy.is_set());
    EXPECT_FALSE(system_.actors.attach_presentation.is_set());
    EXPECT_FALSE(system_.actors.detach_presentation.is_set());
    EXPECT_FALSE(implement_->active_player_number);
    EXPECT_FALSE(implement_->unit_lookup);
}

}  // namespace
}  // namespace rothmel::battle::test
