/*
 * Checks the two kinds of flight: an item that travels once along an arc, and a ball that goes out
 * straight and returns on an arc. Both are made from a fly_request_t and live on without the test
 * holding them, so the tests keep weak references and see the end of a flight as an expired
 * pointer. The puppet is held separately where its last pose is still to be read. Arc heights
 * follow the straight line between the end points plus height * 4u(1 - u), with u the share of the
 * time gone.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

#include "presentation/interface/fly.h"
#include "presentation/interface/interface_fixture.h"

namespace rothmel::Interface::interface_test {
namespace {

class Fly : public InterfaceFixture {
protected:
    static fly_request_t fly_request(D3DXVECTOR3 position, D3DXVECTOR3 target, float seconds, float height)
    {
        fly_request_t request;
        request.position = position;
        request.target = target;
        // The request carries both floats as raw bits in integer fields. A plain conversion would
        // turn 0.5 seconds into 0.
        request.first_value = std::bit_cast<std::uint32_t>(seconds);
        request.second_value = std::bit_cast<std::uint32_t>(height);
        return request;
    }
    static D3DXVECTOR3 fly_where(const puppet::puppet_t& shape) { return shape->base_position; }
};

TEST_F(Fly, ItemPeaksAboveTheMiddleAtItsLargest)
{
    const fly_request_t request = fly_request({0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, -4.0f}, 0.5f, 2.0f);
    std::weak_ptr<fly_appearance_t> item = make_fly_appearance(*implement_, request, kFlyItemMotion);
    // This strong reference keeps the shape readable after the item has expired.
    const puppet::puppet_t shape = item.lock()->shape;
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->group, 'S');
    EXPECT_FLOAT_EQ(shape->scale_x, 1.0f);
    frame(0.25);
    EXPECT_NEAR(fly_where(shape).x, 5.0f, 1e-5);
    EXPECT_NEAR(fly_where(shape).y, 3.0f, 1e-5) << "2.0 above both ends";
    EXPECT_NEAR(fly_where(shape).z, -2.0f, 1e-5);
    EXPECT_NEAR(shape->scale_x, 1.25f, 1e-5);
    EXPECT_NEAR(shape->scale_y, 1.25f, 1e-5);
    frame(0.125);
    // At u = 0.75 the arc adds 2.0 * 4 * 0.75 * 0.25 = 1.5 to the level line at 1.0.
    EXPECT_NEAR(fly_where(shape).y, 1.0f + 1.5f, 1e-5) << "on the parabola at u = 0.75";
    frame(0.125);
    EXPECT_TRUE(item.expired());
    EXPECT_NEAR(fly_where(shape).x, 10.0f, 1e-5) << "it ends on the target";
    EXPECT_NEAR(fly_where(shape).y, 1.0f, 1e-5);
    EXPECT_NEAR(shape->scale_x, 1.0f, 1e-5);
}

TEST_F(Fly, ItemArcStartsAndEndsAtTheHeightsOfItsPoints)
{
    const fly_request_t request = fly_request({0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, 1.0f, 1.0f);
    std::weak_ptr<fly_appearance_t> item = make_fly_appearance(*implement_, request, kFlyItemMotion);
    const puppet::puppet_t shape = item.lock()->shape;
    EXPECT_NEAR(fly_where(shape).y, 4.0f, 1e-5);
    frame(0.5);
    EXPECT_NEAR(fly_where(shape).y, 3.0f, 1e-5) << "the midpoint 2.0 plus 1.0";
    frame(0.25);
    // Three quarters of the way from 4.0 down to 0.0 the line is at 1.0, and the arc adds 0.75.
    EXPECT_NEAR(fly_where(shape).y, 1.75f, 1e-5);
}

TEST_F(Fly, StoppedTimeHoldsAFlight)
{
    std::weak_ptr<fly_appearance_t> item =
        make_fly_appearance(*implement_, fly_request({}, {10.0f, 0.0f, 0.0f}, 0.5f, 2.0f), kFlyItemMotion);
    frame(1.0, false);
    ASSERT_FALSE(item.expired());
    EXPECT_DOUBLE_EQ(item.lock()->elapsed, 0.0);
}

TEST_F(Fly, FlightsWithoutUsableTimeEndInTheirFirstFrame)
{
    // Zero, negative and NaN durations must end the flight and not divide by it or run on for
    // good.
    for (const float seconds : {0.0f, -1.0f, std::nanf("")}) {
        std::weak_ptr<fly_appearance_t> item =
            make_fly_appearance(*implement_, fly_request({}, {5.0f, 0.0f, 0.0f}, seconds, 1.0f), kFlyItemMotion);
        std::weak_ptr<fly_temari_t> ball = make_fly_temari(*implement_, fly_request({}, {5.0f, 0.0f, 0.0f}, seconds, 1.0f), 0);
        frame(0.01);
        EXPECT_TRUE(item.expired()) << seconds;
        // The ball needs a second frame because its way out and its way back each use one up.
        frame(0.01);
        EXPECT_TRUE(ball.expired()) << seconds;
    }
}

TEST_F(Fly, BallGoesOutStraightAndComesBackSlowerOnTheArc)
{
    const D3DXVECTOR3 start{0.0f, 0.0f, 0.0f}, far_point{8.0f, 4.0f, 0.0f};
    std::weak_ptr<fly_temari_t> ball = make_fly_temari(*implement_, fly_request(start, far_point, 0.4f, 2.0f), 0);
    const puppet::puppet_t shape = ball.lock()->shape;
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->group, 'M');
    frame(0.2);
    EXPECT_NEAR(fly_where(shape).x, 4.0f, 1e-4);
    EXPECT_NEAR(fly_where(shape).y, 2.0f, 1e-4) << "a straight line, height included";
    EXPECT_TRUE(ball.lock()->outbound);
    // The way out ends after 0.4 seconds, and the 0.05 left over from this frame already counts
    // for the way back. That way takes one and a half times as long, 0.6 seconds.
    frame(0.25);
    EXPECT_FALSE(ball.lock()->outbound);
    EXPECT_NEAR(ball.lock()->duration, 0.6, 1e-6);
    frame(0.25);  // 0.3 s into the 0.6 s way back
    EXPECT_NEAR(fly_where(shape).x, 4.0f, 1e-4);
    EXPECT_NEAR(fly_where(shape).y, 4.0f, 1e-4) << "the midpoint 2.0 plus 2.0";
    frame(0.25);
    ASSERT_FALSE(ball.expired()) << "0.55 s of 0.6 back";
    frame(0.1);
    EXPECT_TRUE(ball.expired());
}

TEST_F(Fly, BallSizeFollowsTheFlagBytes)
{
    implement_->tuning = [](std::int32_t id, double) { return id == 117 ? 2.0 : id == 118 ? 3.0 : 0.0; };
    struct case_t {
        std::uint32_t flags;
        float scale;
    };
    // Bit 0x0004 multiplies the request's 0.5 by tuning value 117, which gives 1.0, and bit 0x0400
    // by value 118, which gives 1.5. The flags 0x0808 end at 1.0 too, and 0x0103 leaves the size
    // as it was.
    for (const case_t c : {case_t{0x0000, 0.5f}, case_t{0x0004, 1.0f}, case_t{0x0808, 1.0f}, case_t{0x0400, 1.5f},
                           case_t{0x0103, 0.5f}}) {
        fly_request_t request = fly_request({}, {1.0f, 0.0f, 0.0f}, 1.0f, 1.0f);
        request.scale = 0.5f;
        const std::shared_ptr<fly_temari_t> ball = make_fly_temari(*implement_, request, c.flags);
        EXPECT_FLOAT_EQ(ball->shape->scale, c.scale) << std::hex << c.flags;
    }
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
