/*
 * Queues suborders on a pair of timelines and checks when each one starts and what it asks for.
 * The fixture sets three anchors on the motion clock, so an expected start is one of them plus or
 * minus a small offset. A helper rebuilds both tracks before it queues a suborder, then demands
 * one command on the free track and none on the action track. One test goes further: it plays the
 * free track and reads the requests caught by the effect recorder.
 */
#include "battle/act/effect_suborders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "presentation/interface/effect_command.h"
#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/interface_fixture.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::act {
namespace {

constexpr std::int32_t kEffectRecord = 1;

class EffectSuborders : public Interface::interface_test::InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        auto record = rothmel::test::blank<Interface::effectinf_t>();
        record.id = kEffectRecord;
        record.effect_no = 600;
        record.scale_factor = 1.0f;
        folder_.write("btEffect", rothmel::test::fld1_of(std::vector<Interface::effectinf_t>{record}));
        recorder_ = std::make_unique<Interface::interface_test::effect_recorder_t>();
        // Times whose sums and differences below are exact.
        clock_.anchor_400 = 0.5;
        clock_.anchor_800 = 1.0;
        clock_.latest = 1.5;
        fresh_tracks();
    }
    void TearDown() override
    {
        // Both objects were made after the base SetUp, and the timelines were built from its
        // facade, so they go before the base fixture tears down.
        timelines_.reset();
        recorder_.reset();
        InterfaceFixture::TearDown();
    }
    void fresh_tracks()
    {
        timelines_ = std::make_unique<timelines_t>(
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())});
    }
    // Whether the suborder queued its one command at that time of the free track and nowhere else.
    void expect_queued_at(suborder_t& suborder, double seconds)
    {
        // New tracks keep earlier cases out of the count: the base must have exactly one follower,
        // and so must the node found at the given time.
        fresh_tracks();
        suborder.body(*facade_, *timelines_, clock_);
        EXPECT_EQ(timelines_->free.base()->followers.size(), 1u);
        EXPECT_EQ(timelines_->free.at(seconds)->followers.size(), 1u);
        EXPECT_TRUE(timelines_->action.base()->followers.empty());
    }

    std::unique_ptr<Interface::interface_test::effect_recorder_t> recorder_;
    motion_clock_t clock_;
    std::unique_ptr<timelines_t> timelines_;
};

TEST_F(EffectSuborders, AShakeStartsItsLeadingShareBeforeItsAnchor)
{
    struct shake_case_t {
        double lead;
        double duration;
        std::uint8_t late;
        double start;
    };
    // The start is the anchor minus lead times duration: 0.5 - 0.5 * 0.4 = 0.3. With late set the
    // shake counts from anchor_800, so 1.0 - 0.2 = 0.8. A lead of 0 starts on the anchor, and a
    // lead of 1 ends on it.
    for (const shake_case_t& c : {shake_case_t{0.5, 0.4, 0, 0.3}, shake_case_t{0.5, 0.4, 1, 0.8},
                                  shake_case_t{0.0, 0.4, 0, 0.5}, shake_case_t{1.0, 0.3, 1, 0.7}}) {
        SCOPED_TRACE(testing::Message() << c.lead << " of " << c.duration << (c.late ? " late" : ""));
        shake_so shake;
        shake.amplitude = 2.0;
        shake.duration = c.duration;
        shake.late = c.late;
        shake.lead = c.lead;
        expect_queued_at(shake, c.start);
    }
}

TEST_F(EffectSuborders, EachMemberQueuesAtItsAnchorPlusItsOffset)
{
    struct member_case_t {
        const char* name;
        std::function<std::unique_ptr<suborder_t>()> make;
        double start;
    };
    const auto singly = [](std::uint8_t late, double offset) {
        auto member = std::make_unique<singly_so>();
        member->late = late;
        member->offset = offset;
        return member;
    };
    const auto effect = [](std::uint8_t late, double offset) {
        auto member = std::make_unique<effect_so>();
        member->id = kEffectRecord;
        member->late = late;
        member->offset = offset;
        return member;
    };
    const auto sound = [](std::uint8_t late) {
        auto member = std::make_unique<sound_so>();
        member->sound = basic_string_t<char16_t>(u"sb022");
        member->late = late;
        return member;
    };
    // late does not pick the same anchor for every member. Singly and effect then count from
    // latest, so 1.5 + 0.5 = 2.0, while a sound moves to anchor_800 at 1.0. Without late all three
    // start from anchor_400, and a negative offset goes before it: 0.5 - 0.25 = 0.25.
    for (const member_case_t& c : {
             member_case_t{"singly at the hit", [&] { return singly(0, 0.0); }, 0.5},
             member_case_t{"late singly without offset", [&] { return singly(1, 0.0); }, 1.5},
             member_case_t{"singly after the hit", [&] { return singly(0, 0.25); }, 0.75},
             member_case_t{"effect before the hit", [&] { return effect(0, -0.25); }, 0.25},
             member_case_t{"late effect", [&] { return effect(1, 0.5); }, 2.0},
             member_case_t{"sound at the hit", [&] { return sound(0); }, 0.5},
             member_case_t{"late sound", [&] { return sound(1); }, 1.0},
             member_case_t{"footer", [] { return std::make_unique<footer_so>(); }, 1.5},
             member_case_t{"unit flash", [] { return std::make_unique<flash_unit_so>(3, stratum::both_edge_t{}); },
                           0.5},
         }) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<suborder_t> member = c.make();
        expect_queued_at(*member, c.start);
    }
}

TEST_F(EffectSuborders, AUnitFlashIsEffect25OnTheUnitsOwnCells)
{
    const stratum::both_edge_t area{{2, 3}, {4, 5}};
    // The constructor fills both unit fields and both rectangles from its two arguments. With
    // offset and late at 0, the flash starts right on anchor_400, as in the table above.
    const flash_unit_so flash(7, area);
    EXPECT_EQ(flash.id, 25);
    EXPECT_EQ(flash.source_unit, 7);
    EXPECT_EQ(flash.unit, 7);
    EXPECT_EQ(flash.cells, area);
    EXPECT_EQ(flash.cells2, area);
    EXPECT_EQ(flash.offset, 0.0);
    EXPECT_EQ(flash.late, 0);
}

TEST_F(EffectSuborders, EffectsAimAtTheCentresOfTheirOwnRectangles)
{
    const std::vector<stratum::both_edge_t> areas{{{4, 0}, {6, 2}}, {{0, 6}, {3, 9}}};
    std::vector<std::unique_ptr<effect_so>> effects;
    for (const stratum::both_edge_t& area : areas) {
        auto effect = std::make_unique<effect_so>();
        effect->id = kEffectRecord;
        effect->cells = area;
        effect->origin_a = 1;
        // The offsets put the requests at 0.5 and 0.75, so they arrive in the order of areas and
        // can be matched by index below.
        effect->offset = effects.empty() ? 0.0 : 0.25;  // one after the other
        effect->body(*facade_, *timelines_, clock_);
        effects.push_back(std::move(effect));
    }
    implement_->back->push(timelines_->free.base());
    // Ten steps of 0.1 cover one second, enough to pass the later start at 0.75.
    for (int i = 0; i < 10; ++i)
        frame(0.1);
    ASSERT_EQ(recorder_->requests.size(), 2u);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE(i);
        const D3DXVECTOR3 centre = stratum::world_position(stratum::rect_center(areas[i]));
        EXPECT_NEAR(recorder_->requests[i].position.x, centre.x, 2.5f) << "half a cell at most";
    }
    // The rectangles centre on cell z 1 and 7.5, yet the first request has the greater world z:
    // world z falls as cell z rises.
    EXPECT_GT(recorder_->requests[0].position.z, recorder_->requests[1].position.z);
}

TEST_F(EffectSuborders, BurnItemPopsAtItsTimingIndex)
{
    // The template argument is stored as timing. Index 3 queues at anchor_400, which is 0.5 here;
    // for 6 and 0 only the stored value is checked.
    burn_item_t<3> at_hit(1, {4, 5}, 77);
    burn_item_t<6> at_end(0, {4, 5}, 78);
    EXPECT_EQ(at_hit.timing, 3);
    EXPECT_EQ(at_end.timing, 6);
    EXPECT_EQ(burn_item_t<0>(0, 0, {0, 0}, 1).timing, 0);
    expect_queued_at(at_hit, 0.5);
}

}  // namespace
}  // namespace rothmel::battle::act
