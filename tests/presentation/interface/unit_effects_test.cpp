/*
 * Checks the effects shown over a unit: popped numbers, level and subject marks, and one-shots
 * placed by an actor or by cells. A facade or callback function makes a command, run() pushes it
 * and gives it one empty frame, and the recorder holds the request that comes out. The commands
 * differ in when they look at the actor: a popped number settles its place when it is made, while
 * an actor's one-shot reads the position when it runs. They also differ in what they do without an
 * actor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/singly.h"
#include "presentation/interface/unit_effects.h"

namespace rothmel::Interface::interface_test {
namespace {

stratum::both_edge_t unit_effects_cell(std::int32_t x, std::int32_t z)
{
    return {{x, z}, {x + 1, z + 1}};
}

singlyinf_t unit_effects_record(std::int32_t id, std::int32_t effect, float height, float size)
{
    singlyinf_t record = test::blank<singlyinf_t>();
    record.id = id;
    record.effect_no = effect;
    record.height = height;
    record.size = size;
    record.height_factor = kNaNf;
    record.size_factor = kNaNf;
    return record;
}

class UnitEffects : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // Record 12 has only factors, so its height and scale must come from the unit's volume,
        // while record 11 has neither fixed values nor factors.
        singlyinf_t factored = unit_effects_record(12, 610, kNaNf, kNaNf);
        factored.height_factor = 0.5f;
        factored.size_factor = 2.0f;
        folder_.write("btSingly", test::fld1_of(std::vector<singlyinf_t>{
                                      unit_effects_record(10, 600, 2.0f, 1.5f), unit_effects_record(11, 601, kNaNf, kNaNf),
                                      factored, unit_effects_record(50, kSinglyFlash, 0.0f, 1.0f),
                                      unit_effects_record(81, kSinglyBall, 0.0f, 1.0f)}));
        recorder_ = std::make_unique<effect_recorder_t>();
    }
    void TearDown() override
    {
        recorder_.reset();
        InterfaceFixture::TearDown();
    }
    void run(const driver::node_ptr& command)
    {
        implement_->back->push(command);
        frame(0.0);
    }
    // Expects exactly one request, so a test that runs several commands clears the list in
    // between. The reference points into that list and is no longer valid after a clear or a
    // further request.
    const puppet::effect_request_t& only_request() const
    {
        EXPECT_EQ(recorder_->requests.size(), 1u);
        return recorder_->requests.back();
    }

    std::unique_ptr<effect_recorder_t> recorder_;
};

TEST_F(UnitEffects, PoppedNumbersPickTheirFigureAndShowTheTruncatedSize)
{
    add_unit(1, 2, 3);  // height 1
    struct case_t {
        double value;
        bool tie;
        std::int32_t figure;
        std::int32_t shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sign is taken before the fraction is dropped, so -0.5 shows 0 with the negative figure
    // 707. The tie flag matters only for a zero: it turns 0.0 to 707 but leaves NaN at 706. A size
    // beyond 32 bits, such as 1e300, stops at 2147483647.
    for (const case_t& c : {case_t{12.9, false, 706, 12}, case_t{-0.5, false, 707, 0}, case_t{0.0, false, 706, 0},
                            case_t{0.0, true, 707, 0}, case_t{-30.0, true, 707, 30}, case_t{nan, true, 706, 0},
                            case_t{-1e300, false, 707, 2147483647}}) {
        recorder_->requests.clear();
        run(facade_->pop_number(unit_effects_cell(2, 3), 1, c.value, c.tie));
        const puppet::effect_request_t& request = only_request();
        EXPECT_EQ(request.number, c.figure) << c.value;
        EXPECT_EQ(request.params[1], c.shown) << c.value;
        EXPECT_FLOAT_EQ(request.scale, 1.0f);
    }
    const D3DXVECTOR3 at = stratum::rect_world_position(unit_effects_cell(2, 3));
    EXPECT_FLOAT_EQ(recorder_->requests.back().position.x, at.x);
    EXPECT_FLOAT_EQ(recorder_->requests.back().position.y, 1.0f) << "raised by the actor's height";
}

TEST_F(UnitEffects, ThePlaceIsTakenWhenTheCommandIsMade)
{
    const std::shared_ptr<actor_t> actor = add_unit(1, 2, 3);
    const driver::node_ptr command = facade_->pop_number(unit_effects_cell(2, 3), 1, 5.0, false);
    // The actor goes away between making and running the command, so the height of 1 can only come
    // from the moment the command was made.
    implement_->erase_actor(1);
    run(command);
    EXPECT_FLOAT_EQ(only_request().position.y, 1.0f);
    recorder_->requests.clear();
    run(facade_->pop_number(unit_effects_cell(2, 3), 1, 5.0, false));
    EXPECT_FLOAT_EQ(only_request().position.y, 0.0f) << "no actor: not raised";
}

TEST_F(UnitEffects, BetweenTwoRectanglesTheNumberPopsHalfWay)
{
    // Unit 9 has no actor here; the place in x and z comes from the two rectangles alone.
    run(facade_->pop_number_between(unit_effects_cell(0, 0), unit_effects_cell(4, 2), 9, -3.0, false));
    const D3DXVECTOR3 a = stratum::rect_world_position(unit_effects_cell(0, 0));
    const D3DXVECTOR3 b = stratum::rect_world_position(unit_effects_cell(4, 2));
    const puppet::effect_request_t& request = only_request();
    EXPECT_FLOAT_EQ(request.position.x, (a.x + b.x) / 2.0f);
    EXPECT_FLOAT_EQ(request.position.z, (a.z + b.z) / 2.0f);
    EXPECT_EQ(request.number, 707);
    EXPECT_EQ(request.params[1], 3);
}

TEST_F(UnitEffects, LevelAndSubjectMarksStandOverTheUnit)
{
    add_unit(1, 5, 5);
    run(facade_->level_flash(unit_effects_cell(5, 5), 1, false));
    EXPECT_EQ(only_request().number, kLevelUpFigure);
    EXPECT_FLOAT_EQ(only_request().position.y, 1.0f);
    recorder_->requests.clear();
    run(facade_->subject_flash(unit_effects_cell(5, 5), 1, 2.5f));
    EXPECT_EQ(only_request().number, kSubjectFigure);
    EXPECT_FLOAT_EQ(only_request().position.y, 3.5f) << "the actor's height and the extra height";
    recorder_->requests.clear();
    // NaN wipes out the whole raise: the result is 0 and not the actor's own height of 1.
    run(facade_->subject_flash(unit_effects_cell(5, 5), 1, kNaNf));
    EXPECT_FLOAT_EQ(only_request().position.y, 0.0f) << "a NaN height raises nothing";
}

TEST_F(UnitEffects, AnActorsOneShotStartsWhereTheActorStandsWhenItRuns)
{
    const std::shared_ptr<actor_t> actor = add_unit(1, 2, 2);
    const driver::node_ptr command = make_actor_singly_callback(implement_.get(), 10, 1);
    // Moves the actor after the command is made, so a place taken too early would differ from the
    // one compared below.
    actor->set_base_position({7.0f, 1.0f, -3.0f});
    run(command);
    const D3DXVECTOR3 stands = actor->position();
    EXPECT_EQ(only_request().number, 600);
    EXPECT_FLOAT_EQ(only_request().position.x, stands.x);
    EXPECT_FLOAT_EQ(only_request().position.y, stands.y + 2.0f);
    EXPECT_FLOAT_EQ(only_request().scale, 1.5f);
    recorder_->requests.clear();
    // Unset values are plain here, with no raise and a scale of 1, whereas singly_entries scatters
    // an unset record around its target.
    run(make_actor_singly_callback(implement_.get(), 11, 1));
    EXPECT_FLOAT_EQ(only_request().position.y, stands.y) << "an unset height raises nothing";
    EXPECT_FLOAT_EQ(only_request().scale, 1.0f) << "an unset size is the plain size";
}

TEST_F(UnitEffects, FlashBallAndMissingRecordsOfAnActorsOneShot)
{
    add_unit(1, 2, 2);
    const std::size_t kept = core_->keeper.size();
    run(make_actor_singly_callback(implement_.get(), 50, 1));
    EXPECT_EQ(core_->keeper.size(), kept + 1) << "a screen flash";
    run(make_actor_singly_callback(implement_.get(), 81, 1));
    run(make_actor_singly_callback(implement_.get(), 99, 1));
    // A unit without an actor still gets its effect: the origin plus the record's height of 2.
    // Records 81 and 99 above start nothing, so this is the single request.
    run(make_actor_singly_callback(implement_.get(), 10, 42));
    ASSERT_EQ(recorder_->requests.size(), 1u) << "only the unit without an actor starts, at the origin";
    EXPECT_FLOAT_EQ(recorder_->requests[0].position.y, 2.0f);
}

TEST_F(UnitEffects, TheSinglyCallbackAndTheFacadeSizeTheEffectByTheActor)
{
    add_unit(1, 4, 4, kWideRecord);
    rs_volume_t volume;
    // The expected values are worked out from the actor's own volume, so the test does not depend
    // on the figures of kWideRecord. If the lookup failed, there would be nothing to compare with.
    ASSERT_TRUE(unit_volume(*implement_, volume, 1));
    const D3DXVECTOR3 at = stratum::rect_world_position(unit_effects_cell(4, 4));
    // The same effect reached by two ways: the first command is given only the unit and finds the
    // place through its actor, while the second is handed the cells.
    for (const driver::node_ptr& command :
         {make_singly_callback(implement_.get(), 12, 1), facade_->singly(12, unit_effects_cell(4, 4), 1,
                                                                          unit_effects_cell(4, 4))}) {
        recorder_->requests.clear();
        run(command);
        EXPECT_EQ(only_request().number, 610);
        EXPECT_FLOAT_EQ(only_request().position.x, at.x);
        EXPECT_FLOAT_EQ(only_request().position.y, volume.height * 0.5f);
        EXPECT_FLOAT_EQ(only_request().scale, volume.size * 2.0f);
    }
    recorder_->requests.clear();
    // Unit 2 has no actor, and this callback then starts nothing, unlike
    // make_actor_singly_callback, which falls back to the origin.
    run(make_singly_callback(implement_.get(), 12, 2));
    EXPECT_TRUE(recorder_->requests.empty()) << "no actor: nothing";
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
