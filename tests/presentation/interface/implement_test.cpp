/*
 * Exercises the core that owns the actors: looking them up, what stays behind when they go, their
 * size, opacity and motions, and the camera that follows one of them. Commands made by facade_ are
 * pushed into the front or back container and run as frames pass, while direct calls on implement_
 * or an actor take effect without a command. Many effects last as long as a token object lives, so
 * the tests end them by resetting a shared pointer. The second fixture adds a known camera state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "framework/camera.h"
#include "framework/recording_device.h"
#include "graphics/device/d3d_application.h"
#include "interface_fixture.h"

namespace rothmel::Interface::interface_test {
namespace {

using PresentationCore = InterfaceFixture;

// The order of the lookups matters: 129 is asked for after 1 and so pushes it out of their common
// slot. The local references keep the three actors alive once the map is empty.
TEST_F(PresentationCore, LookupCacheAnswersEachIdFromItsSlotAndOnlyForThatId)
{
    const auto a = add_unit(1, 0, 0);
    const auto b = add_unit(2, 1, 0);
    // 129 shares the slot of 1: the later lookup takes it.
    const auto c = add_unit(129, 2, 0);
    EXPECT_EQ(implement_->find_actor(1), a);
    EXPECT_EQ(implement_->find_actor(2), b);
    EXPECT_EQ(implement_->find_actor(129), c);
    // Without the map, only the cache can answer.
    implement_->actors.clear();
    EXPECT_EQ(implement_->find_actor(2), b);
    EXPECT_EQ(implement_->find_actor(129), c);
    // The slot is filled, but with 129, so the id has to be compared before the slot may answer.
    EXPECT_FALSE(implement_->find_actor(1));
    EXPECT_FALSE(implement_->find_actor(0));
}

// A step holds no reference of its own: an actor erased or replaced by a command its move's end
// starts still lives, without a residuum, until that step is over, as it did under a lock.
TEST_F(PresentationCore, AnActorLeavingTheMapDuringAStepOfItLastsToTheStepsEnd)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "erased");
        std::weak_ptr<actor_t> moved = add_unit(1, 0, 0);
        // The round before leaves a residuum for unit 1, which would make the check inside the
        // step fail.
        implement_->residua->clear();
        bool alive_in_step = false;
        driver::node_ptr run = facade_->run(1, {1, 0}, 0.1);
        // The call hangs on the move and runs when it ends, in the middle of the step of the very
        // actor it removes.
        run->push(facade_->call([&] {
            if (replaced) {
                add_unit(1, 3, 3);
            } else {
                implement_->erase_actor(1);
            }
            // Taken inside the step: the actor must still live, and its residuum may not exist
            // yet.
            alive_in_step = !moved.expired() && !implement_->residua->contains(1);
        }));
        implement_->front->push(run);
        // Eight frames of a sixtieth make 0.133 seconds, enough for the 0.1 second move and what
        // follows it.
        frames(8, 1.0 / 60);
        EXPECT_TRUE(run->finished);
        EXPECT_TRUE(alive_in_step);
        EXPECT_TRUE(moved.expired());
        EXPECT_TRUE(implement_->residua->contains(1));
        implement_->actors.clear();
    }
}

TEST_F(PresentationCore, ErasedActorIsNotFoundAndLeavesItsResiduumOnceGone)
{
    auto held = add_unit(1, 2, 3);
    held->set_base_position({1.0f, 4.0f, 2.0f});
    implement_->erase_actor(1);
    EXPECT_FALSE(implement_->find_actor(1));
    // A command still holds the actor: no informer at all meanwhile.
    EXPECT_EQ(implement_->find_informer(1), nullptr);
    held.reset();
    // The residuum appears only when the last reference goes, and it keeps the final base position
    // and size for callers that still ask about the unit.
    const action_informer_t* residuum = implement_->find_informer(1);
    ASSERT_NE(residuum, nullptr);
    EXPECT_EQ(residuum->base_position(), D3DXVECTOR3(1.0f, 4.0f, 2.0f));
    EXPECT_FLOAT_EQ(residuum->width(), 5.0f);
    const unit_extent_t extent = implement_->unit_extent(1);
    EXPECT_TRUE(extent.valid);
    EXPECT_FLOAT_EQ(extent.height, 1.0f);
}

TEST_F(PresentationCore, UnitWithoutRecordGetsNoActorAndAnInvalidExtent)
{
    EXPECT_FALSE(add_unit(1, 0, 0, 999));
    // Id 0 gets no actor even with a valid record.
    EXPECT_FALSE(add_unit(0, 0, 0));
    EXPECT_FALSE(implement_->unit_extent(1).valid);
    // An unknown unit is reported at the origin, so callers that must tell the two apart need the
    // extent's valid flag.
    EXPECT_EQ(implement_->actor_position(1), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

TEST_F(PresentationCore, ExtentFallsBackToTheRecordThroughTheBattleUnit)
{
    // Unit 5 has no actor and no residuum, so its extent has to come from its record. State bit
    // 0x400 selects tuning value 118 as its scale.
    implement_->unit_lookup = [](unit_id_t id, presentation::unit_view_t& out) {
        out.id = id;
        out.actor_id = kWideRecord;
        out.state_flags = 0x400;
        return true;
    };
    implement_->tuning = [](std::int32_t id, double fallback) { return id == 118 ? 1.5 : fallback; };
    const unit_extent_t extent = implement_->unit_extent(5);
    ASSERT_TRUE(extent.valid);
    EXPECT_FLOAT_EQ(extent.unit_scale, 1.5f);
    EXPECT_FLOAT_EQ(extent.width, 2.0f);  // raw record values here
    EXPECT_FLOAT_EQ(extent.height, 3.0f);
}

TEST_F(PresentationCore, SizeOfTheUnitCentresItOnItsBlockAndRecordSizesScale)
{
    const auto big = add_unit(1, 0, 0, kWideRecord, 3);
    // A unit of size 3 covers three cells each way, so its centre is one cell of 5.0 away from its
    // own cell's centre on both axes. World z falls as cell z grows, hence the minus.
    EXPECT_EQ(big->position(), world(0, 0) + D3DXVECTOR3(5.0f, 0.0f, -5.0f));
    big->size_factor = 2.0f;
    big->apply_scale();
    // The record's width of 2.0 counts in cells of 5.0 and is doubled by the size factor to 20.
    // The height of 3.0 is only doubled.
    EXPECT_FLOAT_EQ(big->width(), 2.0f * 5.0f * 2.0f);
    EXPECT_FLOAT_EQ(big->height(), 2.0f * 3.0f);
    const auto small = add_unit(2, 0, 0);
    small->size_factor = 3.0f;
    small->apply_scale();
    EXPECT_FLOAT_EQ(small->width(), 5.0f);  // NaN width: 5 at any scale
    EXPECT_FLOAT_EQ(small->height(), 1.0f);
}

TEST_F(PresentationCore, HighActorsFadeOutAndComeBackBelowTen)
{
    const auto actor = add_unit(1, 0, 0);
    auto& puppet = body(actor);
    struct case_t {
        float height;
        float alpha;
    };
    // Up to a height of 10 the actor is opaque, at 20 it is half faded and at 35 gone. The low
    // heights come after the high ones to show that the fade is undone.
    for (const case_t c : {case_t{20.0f, 0.5f}, case_t{35.0f, 0.0f}, case_t{5.0f, 1.0f}, case_t{10.0f, 1.0f}}) {
        actor->set_base_position({0.0f, c.height, 0.0f});
        puppet.update_modifiers();
        EXPECT_FLOAT_EQ(puppet.alpha, c.alpha) << c.height;
    }
}

TEST_F(PresentationCore, ScaleFactorsMultiplyWhileHeld)
{
    const auto actor = add_unit(1, 0, 0);
    const auto twice = actor->add_scale_factor(2.0f);
    auto half = actor->add_scale_factor(0.5f);
    actor->apply_scale();
    EXPECT_FLOAT_EQ(body(actor).scale_x, 1.0f);
    half.reset();
    // Letting a factor go changes the body only when the scale is next applied: 2.0 * 0.5 gives
    // 1.0 before and 2.0 after.
    actor->apply_scale();
    EXPECT_FLOAT_EQ(body(actor).scale_x, 2.0f);
    EXPECT_FLOAT_EQ(body(actor).scale_y, 2.0f);
}

TEST_F(PresentationCore, ScaleRampsTheSizeFactorOverRunningTime)
{
    const auto actor = add_unit(1, 0, 0);
    implement_->back->push(facade_->scale(1, 3.0f, 0.5));
    frame(0.25);
    frame(0.1, false);
    // Half of the 0.5 seconds takes the factor from 1.0 to 2.0 on its way to 3.0. The frame with
    // standing time adds nothing.
    EXPECT_NEAR(actor->size_factor, 2.0f, 1e-5);
    frame(0.25);
    EXPECT_FLOAT_EQ(actor->size_factor, 3.0f);
    implement_->back->push(facade_->scale(1, 3.0f, 0.0));
    EXPECT_FLOAT_EQ(body(actor).scale_x, 3.0f);
}

TEST_F(PresentationCore, StateMotionsPlayTheHighestLiveState)
{
    const auto actor = add_unit(1, 0, 0);
    actor->set_passive(111, true, false);
    EXPECT_EQ(part(actor).animation, "run");
    // State 1 is lower than the live state 111, so it waits behind it.
    actor->set_passive(1, true, false);
    EXPECT_EQ(part(actor).animation, "run");
    actor->set_passive(111, false, false);
    // Dropping the top state shows in the next frame, when the motion of state 1 takes over.
    frame(1.0 / 60);
    EXPECT_EQ(part(actor).animation, "stand");
    actor->set_passive(50, true, false);
    EXPECT_EQ(part(actor).animation, "damage");
}

TEST_F(PresentationCore, RecordsOwnMotionPlaysAboveEveryState)
{
    const auto actor = add_unit(1, 0, 0, kOwnMotionRecord);
    EXPECT_EQ(part(actor).animation, "dead");
    actor->set_passive(111, true, false);
    // State 111 would play "run" on an ordinary record, even after a frame has given it the chance
    // to take over.
    frame(1.0 / 60);
    EXPECT_EQ(part(actor).animation, "dead");
}

TEST_F(PresentationCore, HeightScaleFollowsTheHeightUntilTheObjectGoes)
{
    const auto actor = add_unit(1, 0, 0);
    auto watched = std::make_shared<int>(0);
    driver::node_ptr grow = facade_->hiscale(1, watched, 16.0f, 3.0f);
    implement_->back->push(grow);
    actor->set_base_position({0.0f, 4.0f, 0.0f});
    frame(0.01);
    // Height 4 of a range of 16 gives a root of 0.5, and 1 + 0.5 * (3 - 1) is 2.
    EXPECT_FLOAT_EQ(actor->size_factor, 2.0f);  // half the root of the range: half way to 3
    watched.reset();
    frame(0.01);
    // When the watched object goes, the size must return to 1.0 and not stay at the last height's
    // value.
    EXPECT_FLOAT_EQ(actor->size_factor, 1.0f);
    EXPECT_TRUE(grow->finished);
}

TEST_F(PresentationCore, MotionTimingsComeFromTheActorOrFromABodyOfTheRecordBuiltOutOfSight)
{
    add_unit(1, 0, 0);
    EXPECT_DOUBLE_EQ(facade_->find_actor_motion(1, "ONCE")->length, 0.4);
    EXPECT_DOUBLE_EQ(facade_->motion_time(1, "ONCE"), 0.4);
    // A missing actor still yields something to read, with a length of 0, so callers need not
    // check for null here.
    EXPECT_DOUBLE_EQ(facade_->find_actor_motion(2, "ONCE")->length, 0.0) << "no actor";
    EXPECT_DOUBLE_EQ(facade_->find_record_motion(kWideRecord, "ONCE").length, 0.4);
    EXPECT_DOUBLE_EQ(facade_->find_record_motion(999, "ONCE").length, 0.0) << "no record";
    EXPECT_DOUBLE_EQ(facade_->find_record_motion(kWideRecord, "NOSUCH").length, 0.0);
}

TEST_F(PresentationCore, UnitWaitEndsOnceItsObjectIsGoneEvenWhileTimeStands)
{
    add_unit(1, 0, 0);
    auto watched = std::make_shared<int>(0);
    driver::node_ptr wait = facade_->unit_wait(1, watched);
    implement_->back->push(wait);
    // The wait depends on the object alone. It must neither end early nor hang because time
    // stands.
    frame(0.1, false);
    EXPECT_FALSE(wait->finished);
    watched.reset();
    frame(0.1, false);
    EXPECT_TRUE(wait->finished);
}

TEST_F(PresentationCore, NewestTakeAlongTokenDecidesTheStopWhileOlderOnesKeepTheirFreeze)
{
    const auto actor = add_unit(1, 0, 0);
    auto older = std::make_shared<int>(0), newer = std::make_shared<int>(0);
    actor->take_along(older, true);
    EXPECT_TRUE(actor->is_stopped());
    EXPECT_TRUE(actor->puppet->check_invert());
    EXPECT_EQ(part(actor).animation, "freeze");
    actor->take_along(newer, false);
    // The newer token says not to stop and overrules the older one at once, without a frame. The
    // inverted look goes with the stop.
    EXPECT_FALSE(actor->is_stopped());
    EXPECT_FALSE(actor->puppet->check_invert());
    frame(0.01);
    // The older token still lives, so its freeze motion plays on although it no longer stops the
    // actor.
    EXPECT_EQ(part(actor).animation, "freeze");
    newer.reset();
    // With the newer token gone, the older one decides again.
    EXPECT_TRUE(actor->is_stopped());
    EXPECT_TRUE(actor->puppet->check_invert());
    older.reset();
    EXPECT_FALSE(actor->is_stopped());
    EXPECT_FALSE(actor->puppet->check_invert());
    frame(0.01);
    frame(0.01);
    EXPECT_EQ(part(actor).animation, "stand");
}

TEST_F(PresentationCore, AModelActorDrawsWithoutItsLightAndInItsAmbientColour)
{
    test::recording_device_t device;
    IDirect3DDevice9* d3d = D3D_Device();
    d3d->LightEnable(3, true);
    d3d->LightEnable(5, false);
    d3d->SetRenderState(D3DRS_AMBIENT, 0x00101010u);
    // Record 60 is a model. The table must be written before its unit is added, since a unit
    // without a record gets no actor.
    folder_.write("btActor", test::fld1_of(std::vector<actorinf_t>{interface_test::interface_record(kWalkerRecord),
                                                                   interface_test::interface_record(60, 'M')}));
    const auto model = add_unit(1, 0, 0, 60);
    const auto sprite = add_unit(2, 1, 0);
    ASSERT_TRUE(model && model->puppet);
    EXPECT_FALSE(sprite->puppet->render_callback) << "only model bodies take the actor's light";
    // The callback reads this variable by reference, so changing it later gives the actor another
    // light.
    std::int32_t light_index = 3;
    *implement_->actor_light = [&](unit_id_t unit) -> std::optional<actor_light_t> {
        if (unit != 1)
            return std::nullopt;
        return actor_light_t{light_index, 0x00404040u};
    };
    const auto state = [&](std::uint32_t index) {
        std::int32_t on = 0;
        std::uint32_t ambient = 0;
        d3d->GetLightEnable(index, &on);
        d3d->GetRenderState(D3DRS_AMBIENT, &ambient);
        return std::make_pair(on != 0, ambient);
    };
    // The hook runs with true before the model is drawn and with false after it. The first call
    // switches the actor's light off and sets its ambient colour, the second puts both back.
    EXPECT_FALSE(model->puppet->model_render_hook(true, 1));
    EXPECT_EQ(state(3), std::make_pair(false, 0x00404040u));
    model->puppet->model_render_hook(false, 1);
    EXPECT_EQ(state(3), std::make_pair(true, 0x00101010u));

    // The hook has to remember whether the light was on. Switching it on after the draw regardless
    // would light up the whole scene.
    light_index = 5;  // a light that is off stays off
    model->puppet->model_render_hook(true, 1);
    model->puppet->model_render_hook(false, 1);
    EXPECT_EQ(state(5), std::make_pair(false, 0x00101010u));
}

// Starts with the camera looking at the origin and with known base speeds, so that the followed
// actor's distance and the resulting chase rates can be worked out by hand.
class CameraFollow : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        block_ = implement_->camera();
        ASSERT_NE(block_, nullptr);
        block_->current_setting.cameraTarget = {0.0f, 0.0f, 0.0f};
        *block_->camera_speeds = graphic::raw_camera_t{0.5f, 0.6f, 0.7f, 1.0f, 1.0f, 1.0f};
        actor_ = add_unit(1, 0, 0);
    }
    core::camera_block_t* block_ = nullptr;
    std::shared_ptr<actor_t> actor_;
};

TEST_F(CameraFollow, ChaseRatesFollowTheSquareRootOfTheDistance)
{
    struct case_t {
        float distance;
        float factor;
    };
    // The factor is the root of the distance over 5, kept between 0.25 and 1. Distance 4 gives the
    // root of 0.8, 0.2 would give 0.2 and is raised to 0.25, and 7 is cut to 1.
    for (const case_t c : {case_t{4.0f, std::sqrt(0.8f)}, case_t{0.2f, 0.25f}, case_t{7.0f, 1.0f}}) {
        actor_->set_base_position({c.distance, 0.0f, 0.0f});
        // Ends the follow of the round before, so that each distance is judged from a fresh start.
        implement_->end_follow();
        implement_->set_followed(1);
        implement_->follow_camera();
        EXPECT_FLOAT_EQ(block_->target_camera->x, c.distance);
        EXPECT_NEAR(block_->current_setting.cameraSpeed[0], 0.5f * c.factor, 1e-6) << c.distance;
        EXPECT_NEAR(block_->current_setting.cameraSpeed[2], 0.7f * c.factor, 1e-6) << c.distance;
    }
}

TEST_F(CameraFollow, DashToARectangleLooksAtItsCentre)
{
    struct dash_case_t {
        stratum::both_edge_t rect;
        float height;
        D3DXVECTOR3 target;
    };
    // The 10x10 floor: cell x maps to (x - 5) * 5, cell z to (4 - z) * 5.
    for (const dash_case_t& c : {dash_case_t{{{2, 3}, {3, 4}}, kNaNf, {-15.0f, 0.0f, 5.0f}},
                                 dash_case_t{{{2, 3}, {5, 6}}, 2.0f, {-10.0f, 2.0f, 0.0f}}}) {
        // The second rectangle covers cells 2 to 4 in x and 3 to 5 in z, so its centre is cell (3,
        // 4), which maps to (-10, 0). A NaN height leaves the target at the floor's 0.
        implement_->back->push(facade_->dash_to_rect(c.rect, c.height));
        frame(0.0);
        EXPECT_FLOAT_EQ(block_->target_camera->x, c.target.x);
        EXPECT_FLOAT_EQ(block_->target_camera->y, c.target.y);
        EXPECT_FLOAT_EQ(block_->target_camera->z, c.target.z);
    }
}

TEST_F(CameraFollow, LensSetsTheFieldOfViewAndTheAspectAtOneRate)
{
    implement_->back->push(facade_->camera_lens(0.8f, 1.5f, 0.25f));
    frame(0.0);
    EXPECT_FLOAT_EQ(block_->target_perspective->fov, 0.8f);
    EXPECT_FLOAT_EQ(block_->target_perspective->aspect, 1.5f);
    // One rate is given and has to reach both smoothing values, or the field of view and the
    // aspect would settle at different times.
    EXPECT_FLOAT_EQ(block_->current_setting.perspectiveSmoothing[0], 0.25f);
    EXPECT_FLOAT_EQ(block_->current_setting.perspectiveSmoothing[1], 0.25f);
}

TEST_F(CameraFollow, ActorOnTheLookAtPointIsSnappedAndHoldsStopTheFollow)
{
    actor_->set_base_position({0.0f, 0.0f, 0.0f});
    // The follow begins while the actor stands exactly where the camera looks. From then on the
    // camera goes along without lag, which shows as a speed of 0.
    implement_->set_followed(1);
    actor_->set_base_position({3.0f, 0.0f, 0.0f});
    implement_->follow_camera();
    EXPECT_FLOAT_EQ(block_->target_camera->x, 3.0f);
    EXPECT_EQ(block_->current_setting.cameraSpeed[0], 0.0f);
    auto hold = std::make_shared<int>(0);
    implement_->hold_camera(hold);
    EXPECT_FALSE(implement_->is_following());
    actor_->set_base_position({6.0f, 0.0f, 0.0f});
    implement_->follow_camera();
    // While the hold lives, the target stays at 3.0 although the actor has moved on to 6.0.
    EXPECT_FLOAT_EQ(block_->target_camera->x, 3.0f);
    hold.reset();
    // The followed unit is remembered during the hold, so it need not be set again.
    EXPECT_TRUE(implement_->is_following());
}

TEST_F(CameraFollow, BusyActorIsLookedAheadOfAndAVerticalMoveKeepsTheLookAhead)
{
    actor_->set_base_position({10.0f, 0.0f, 0.0f});
    implement_->set_followed(1);
    auto busy = std::make_shared<int>(0);
    // A live token in this list is what makes the actor count as busy, and only then does the
    // camera look ahead.
    actor_->busy_tokens.push_back(busy);
    actor_->set_base_position({11.0f, 0.0f, 0.0f});
    implement_->follow_camera();
    EXPECT_NEAR(block_->target_camera->x, 13.5f, 1e-5);  // 2.5 ahead along +x
    // This move is straight up and has no direction on the floor. The last direction has to be
    // kept, because dividing by a length of 0 would put NaN into the target.
    actor_->set_base_position({11.0f, 4.0f, 0.0f});
    implement_->follow_camera();
    EXPECT_NEAR(block_->target_camera->x, 13.5f, 1e-5);
    EXPECT_FLOAT_EQ(block_->target_camera->y, 4.0f);
    EXPECT_FALSE(std::isnan(block_->target_camera->z));
    busy.reset();
    implement_->follow_camera();
    EXPECT_FLOAT_EQ(block_->target_camera->x, 11.0f);
}

TEST_F(CameraFollow, PitchNaNRestoresTheDefaultOnlyAfterAnOverride)
{
    block_->target_camera = std::make_shared<graphic::raw_camera_t>(graphic::raw_camera_t{0, 0, 0, 0, 0.1f, 80});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Nothing has overridden the pitch yet, so NaN must leave the 0.1 alone.
    implement_->camera_parameter(implement_t::kPitch, nan, nan);
    EXPECT_FLOAT_EQ(block_->target_camera->pitch, 0.1f);
    implement_->camera_parameter(implement_t::kPitch, 0.5235988f, 2.0f);
    EXPECT_FLOAT_EQ(block_->target_camera->pitch, 0.5235988f);
    EXPECT_FLOAT_EQ(block_->current_setting.cameraSpeed[4], 2.0f);
    // After an override NaN brings back the default of 20 degrees, not the 0.1 from before, and
    // ends the override.
    implement_->camera_parameter(implement_t::kPitch, nan, nan);
    EXPECT_FLOAT_EQ(block_->target_camera->pitch, 0.34906584f);  // 20 degrees
    make_unique_camera(block_->target_camera).pitch = 0.1f;
    // The override is already over, so this second NaN changes nothing.
    implement_->camera_parameter(implement_t::kPitch, nan, nan);
    EXPECT_FLOAT_EQ(block_->target_camera->pitch, 0.1f);
}

TEST_F(CameraFollow, LightFadesInWhileItsTokenLivesAndFreesItsSlot)
{
    D3DLIGHT9 light{};
    light.Diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    auto token = std::make_shared<int>(0);
    // Asked before the command is pushed, because the command then takes this very slot.
    const std::int32_t slot = block_->find_free_light();
    ASSERT_GE(slot, 0);
    implement_->back->push(facade_->light(token, light, 0.5, 0.25));
    const auto& lights = block_->current_setting.lights;
    // The slot is taken as soon as the command is pushed, but the light starts black and so does
    // not flash up.
    EXPECT_EQ(block_->current_setting.lightEnabled[static_cast<std::size_t>(slot)], 1);
    EXPECT_FLOAT_EQ(lights[static_cast<std::size_t>(slot)].Diffuse.r, 0.0f);
    frame(0.25);
    // Half of the 0.5 seconds gives half of the red value 1.0.
    EXPECT_FLOAT_EQ(lights[static_cast<std::size_t>(slot)].Diffuse.r, 0.5f);
    frame(0.3);
    EXPECT_FLOAT_EQ(lights[static_cast<std::size_t>(slot)].Diffuse.g, 0.5f);
    token.reset();
    // Fading out takes 0.25 seconds, so this is half way down. The slot is free again only when
    // the fade has ended.
    frame(0.125);
    EXPECT_FLOAT_EQ(lights[static_cast<std::size_t>(slot)].Diffuse.r, 0.5f);
    frame(0.2);
    EXPECT_EQ(block_->current_setting.lightEnabled[static_cast<std::size_t>(slot)], 0);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
