/*
 * Queues throw, drop and combine orders onto two timelines and checks which commands they record,
 * in which frame those start and where the actors end up. A case fills an order, hands it over
 * with the facade, the timelines and a motion clock, adds any frame markers, and only then calls
 * start() and advances with step(). Latches and tokens are watched through weak pointers, which
 * show when the queued work lets go of them. The drop and combine fixtures extend the throw
 * fixture and share its clock, tracks and unit.
 */
#include "battle/act/thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "presentation/interface/cockpit.h"
#include "once_figure.h"
#include "recording_facade.h"

namespace rothmel::battle::act {
namespace {

constexpr std::int32_t kFlyer = 5;
constexpr std::int32_t kPartner = 6;

// The action's tracks at rest with one unit standing at (2, 2); the free track starts on start().
class Thrown : public act_test::RecordingFacade {
protected:
    void SetUp() override
    {
        RecordingFacade::SetUp();
        // A table's cases renew the fixture: each counts its frames and records afresh.
        clear_log();
        // Wait loops below give up at frame 40 or earlier, so frames counted for a previous case
        // would eat into the next one's limit.
        frame_index_ = 0;
        write_figures();
        add_unit(kFlyer, 2, 2);
        timelines_ = std::make_unique<timelines_t>(
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())});
    }
    void TearDown() override
    {
        timelines_.reset();
        RecordingFacade::TearDown();
    }
    void start()
    {
        // Only the free track's base is pushed; the action track's base stays out of the
        // container.
        implement_->back->push(timelines_->free.base());
        record();
    }
    // Before any actor is made: the figures the units' puppets are built from.
    virtual void write_figures() {}
    std::shared_ptr<Interface::actor_t> flyer() { return implement_->find_actor(kFlyer); }
    // The frame in which the free track reaches that time is written to the frame given.
    void mark_time(double seconds, int& frame) { timelines_->free.at(seconds)->push(marker(frame)); }

    // The start cell (2, 2) is the one SetUp puts the unit on; height, arc, kind and reverse keep
    // their defaults unless a test sets them.
    static thrown_t throw_to(std::int32_t x, std::int32_t z)
    {
        thrown_t thrown;
        thrown.unit = kFlyer;
        thrown.from_cell[0] = 2;
        thrown.from_cell[1] = 2;
        thrown.to_cell[0] = x;
        thrown.to_cell[1] = z;
        return thrown;
    }

    // Thrown::SetUp does not reset the clock, so values set in one table case carry over to the
    // next unless written again.
    motion_clock_t clock_;
    std::unique_ptr<timelines_t> timelines_;
};

TEST_F(Thrown, FlightLandingAndSettlingFollowHeightArcAndKind)
{
    struct throw_case_t {
        const char* name;
        float height;
        double arc;
        std::int32_t kind;
        bool tosses;
        bool settles;
        bool stays;
    };
    // A toss is expected at height 2.0 but not at 0.0 or 0.01, even with an arc of 1.0. Settling
    // is expected after the half arc and, among flat throws, for kinds 0 and 3 but not 1. In these
    // rows only kind 0 leaves the actor standing.
    for (const throw_case_t& c : {
             throw_case_t{"flat, stays", 0.0f, 0.0, 0, false, true, true},
             throw_case_t{"flat, sounds and vanishes", 0.0f, 1.0, 3, false, true, false},
             throw_case_t{"flat, vanishes", 0.0f, 0.0, 1, false, false, false},
             throw_case_t{"full arc, sounds and vanishes", 2.0f, 1.0, 3, true, false, false},
             throw_case_t{"full arc, stays", 2.0f, 1.0, 0, true, false, true},
             throw_case_t{"short arc, stays", 2.0f, 0.5, 0, true, true, true},
             throw_case_t{"barely raised counts as flat", 0.01f, 1.0, 0, false, true, true},
         }) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once before the body and runs TearDown once
        // after it, so this order keeps the pairs balanced.
        TearDown();
        SetUp();
        clock_.motion_base = 0.25;
        clock_.merge_lead = 0.5;
        thrown_t thrown = throw_to(6, 2);
        thrown.height = c.height;
        thrown.arc = c.arc;
        thrown.kind = c.kind;
        play_thrown(thrown, *facade_, *timelines_, clock_, 1);
        int motion_base = -1;
        mark_time(clock_.motion_base, motion_base);
        start();
        step(24);
        EXPECT_EQ(find("toss_t", kFlyer).size(), c.tosses ? 1u : 0u);
        ASSERT_EQ(find("fly_t", kFlyer).size(), 1u) << "an arc travels too";
        EXPECT_EQ(started("fly_t", kFlyer), motion_base) << "the flight starts at motion_base";
        EXPECT_EQ(find("subside_t", kFlyer).size(), c.settles ? 1u : 0u);
        const auto actor = flyer();
        ASSERT_EQ(actor != nullptr, c.stays);
        if (actor) {
            EXPECT_FLOAT_EQ(actor->base_position().x, world(6, 2).x);
            EXPECT_FLOAT_EQ(actor->base_position().z, world(6, 2).z);
            EXPECT_EQ(actor->cell_x, 6);
        }
    }
}

TEST_F(Thrown, ArcScaleGrowsFromAlongXToAlongZ)
{
    struct scale_case_t {
        double dx;
        double dz;
        float scale;
    };
    // Neither sign nor length matters: (4, 0) and (-3, 0) both give 1.125, (0, 3) and (0, -1) both
    // give 1.5. The diagonal (2, -2) lies halfway, (1.125 + 1.5) / 2 = 1.3125.
    for (const scale_case_t& c : {scale_case_t{4, 0, 1.125f}, scale_case_t{-3, 0, 1.125f}, scale_case_t{0, 3, 1.5f},
                                  scale_case_t{0, -1, 1.5f}, scale_case_t{2, -2, 1.3125f}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        EXPECT_FLOAT_EQ(arc_scale(c.dx, c.dz), c.scale);
    }
}

TEST_F(Thrown, AnArcAlongZGrowsToItsScaleAtTheTopAndBackAfterLanding)
{
    clock_.merge_lead = 1.0;
    thrown_t thrown = throw_to(2, 6);
    thrown.height = 8.0f;
    thrown.arc = 1.0;
    thrown.reverse = 1;
    play_thrown(thrown, *facade_, *timelines_, clock_, 1);
    start();
    float largest = 0.0f;
    for (int i = 0; i < 80; ++i) {
        // Eighty steps of 1/64 s make 1.25 s, past the merge lead of 1.0 s, and 1/64 is exact in
        // binary, so the steps add up without rounding.
        step(1, 1.0 / 64.0);
        largest = std::max(largest, flyer()->size_factor);
    }
    EXPECT_NEAR(largest, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(flyer()->size_factor, 1.0f);
    EXPECT_FALSE(facade_->is_actor_busy(kFlyer)) << "growth and blur end with the flight, not with the actor";
}

TEST_F(Thrown, ThrowsOnTheSpotDoNotGrow)
{
    // Source and target are both (2, 2), so dx and dz are 0. Height and arc are set all the same,
    // so the missing growth is due to the distance and not to a flat throw.
    thrown_t thrown = throw_to(2, 2);
    thrown.height = 2.0f;
    thrown.arc = 1.0;
    play_thrown(thrown, *facade_, *timelines_, clock_, 1);
    start();
    step(4);
    EXPECT_TRUE(find("hiscale_t").empty());
    EXPECT_TRUE(find("blur_t").empty()) << "only a throw back blurs";
}

TEST_F(Thrown, TheLatchGoesWhenTheFlightStarts)
{
    clock_.motion_base = 0.5;
    clock_.merge_lead = 0.5;
    thrown_t thrown = throw_to(4, 2);
    auto latch = std::make_shared<int>(0);
    std::weak_ptr<int> watch = latch;
    thrown.latch = std::move(latch);
    play_thrown(thrown, *facade_, *timelines_, clock_, 1);
    // The order is still in scope and could hold the latch itself; after this reset only queued
    // work can keep it alive.
    thrown.latch.reset();
    int motion_base = -1;
    mark_time(clock_.motion_base, motion_base);
    start();
    // The check comes before each step, so the latch must live right up to the frame of the
    // marker; the frame limit ends the loop if the marker never fires.
    while (motion_base < 0 && frame_index_ < 40) {
        EXPECT_FALSE(watch.expired());
        step();
    }
    EXPECT_TRUE(watch.expired());
}

TEST_F(Thrown, AThrowOfAUnitWithoutActorPlaysThrough)
{
    thrown_t thrown = throw_to(4, 2);
    thrown.unit = 99;
    // Ordered comparisons with NaN are false, so a height or lead like this passes no ordinary
    // range test. The sequence still has to finish and release its latch, or whatever waits on it
    // would be stuck.
    thrown.height = std::numeric_limits<float>::quiet_NaN();
    clock_.merge_lead = std::numeric_limits<double>::quiet_NaN();
    auto latch = std::make_shared<int>(0);
    std::weak_ptr<int> watch = latch;
    thrown.latch = std::move(latch);
    play_thrown(thrown, *facade_, *timelines_, clock_, 1);
    thrown.latch.reset();
    start();
    step(4);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(facade_->is_actor_busy(kFlyer));
}

TEST_F(Thrown, ALogLineFollowsTheLandingWhenThereIsText)
{
    for (const char16_t* text : {u"flew", u""}) {
        SCOPED_TRACE(text[0] == u'\0' ? "empty" : "text");
        TearDown();
        SetUp();
        clock_.merge_lead = 0.5;
        thrown_t thrown = throw_to(4, 2);
        // Kind 1 removes the actor on landing, so the loop below can take the actor's
        // disappearance as the moment of landing.
        thrown.kind = 1;
        thrown.text = std::make_shared<const basic_string_t<char16_t>>(text);
        // The last argument, 7 here, comes back as the key of the history entry.
        play_thrown(thrown, *facade_, *timelines_, clock_, 7);
        start();
        const auto& history = implement_->cockpit->history;
        while (flyer() && frame_index_ < 40) {
            EXPECT_TRUE(history.empty());
            step();
        }
        step();
        ASSERT_EQ(history.size(), text[0] == u'\0' ? 0u : 1u);
        if (!history.empty()) {
            EXPECT_EQ(history.front().key, 7u);
            EXPECT_EQ(history.front().text.view(), std::u16string_view(text));
        }
    }
}

class Drops : public Thrown {
protected:
    drop_entry_t entry_to(std::int32_t x, std::int32_t z) const
    {
        drop_entry_t entry;
        entry.object = kFlyer;
        entry.target[0] = x;
        entry.target[1] = z;
        return entry;
    }
};

TEST_F(Drops, DistanceIsAtLeastOneAndAHalfAndUnknownWithoutACell)
{
    drops_t drops;
    drops.origin_x = 2.0f;
    drops.origin_z = 2.0f;
    struct distance_case_t {
        std::int32_t x;
        std::int32_t z;
        double distance;
    };
    // Straight-line distance from (2, 2) with a floor of 1.5: (3, 2) is 1 away and becomes 1.5,
    // while (5, 6) gives sqrt(9 + 16) = 5. The cell -1 is an ordinary coordinate, 3 away.
    for (const distance_case_t& c : {distance_case_t{3, 2, 1.5}, distance_case_t{2, 2, 1.5},
                                     distance_case_t{5, 6, 5.0}, distance_case_t{-1, 2, 3.0}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        EXPECT_DOUBLE_EQ(drop_distance(drops, entry_to(c.x, c.z)), c.distance);
    }
    // One missing coordinate is enough to make the distance unknown. NaN equals nothing, itself
    // included, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(drop_distance(drops, entry_to(stratum::kMissing, 4))));
    EXPECT_TRUE(std::isnan(drop_distance(drops, entry_to(4, stratum::kMissing))));
}

TEST_F(Drops, SoundAndVanishingByState)
{
    struct state_case_t {
        std::int32_t state;
        const char16_t* sound;
        float volume;
        bool vanishes;
    };
    // States 1 and 2 share the louder sound, yet only 1 of them vanishes. The values tested
    // outside 0 to 2, the negative one included, behave like 3: the quieter sound, and the object
    // goes.
    for (const state_case_t& c : {state_case_t{0, u"sc033", 0.75f, false}, state_case_t{1, u"ef093", 1.0f, true},
                                  state_case_t{2, u"ef093", 1.0f, false}, state_case_t{3, u"sc033", 0.75f, true},
                                  state_case_t{7, u"sc033", 0.75f, true}, state_case_t{-1, u"sc033", 0.75f, true}}) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(drop_landing_sound(c.state).name, c.sound);
        EXPECT_EQ(drop_landing_sound(c.state).volume, c.volume);
        EXPECT_EQ(drop_vanishes(c.state), c.vanishes);
    }
}

TEST_F(Drops, WithoutACellTheObjectAppearsRaisedAndSettles)
{
    drops_t drops;
    drop_entry_t entry = entry_to(stratum::kMissing, stratum::kMissing);
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    entry.token = std::move(token);
    drops.entries.push_back(std::move(entry));
    play_drops(drops, *facade_, *timelines_, clock_, 1);
    // The vector's entry may still own the token after play_drops, so it is cleared here and only
    // queued work is left to hold it.
    drops.entries.front().token.reset();
    start();
    while (!watch.expired() && frame_index_ < 10)
        step();
    EXPECT_TRUE(watch.expired()) << "the entry's token goes as the drop starts";
    EXPECT_TRUE(find("toss_t").empty());
    EXPECT_TRUE(find("fly_t").empty());
    ASSERT_EQ(find("subside_t", kFlyer).size(), 1u);
    step(20);
    ASSERT_NE(flyer(), nullptr);
    EXPECT_FLOAT_EQ(flyer()->base_position().y, 0.0f);
    EXPECT_FLOAT_EQ(flyer()->base_position().x, world(2, 2).x);
}

TEST_F(Drops, EachEntryArcsFromTheOriginToItsCellOnceItsSourceIsGone)
{
    drops_t drops;
    drops.origin_x = 2.0f;
    drops.origin_z = 2.0f;
    auto source = std::make_shared<int>(0);
    // The first pass gives object 5 a low arc to (3, 2) in state 0; the second gives object 15 a
    // high, late one to (5, 2) in state 1.
    for (const std::int32_t high : {0, 1}) {
        drop_entry_t entry = entry_to(3 + 2 * high, 2);
        entry.object = kFlyer + high * 10;
        entry.high = high;
        entry.late = high;
        entry.state = high == 0 ? 0 : 1;
        entry.source = source;
        drops.entries.push_back(std::move(entry));
    }
    add_unit(kFlyer + 10, 2, 2);
    clock_.anchor_400 = 0.5;
    play_drops(drops, *facade_, *timelines_, clock_, 1);
    start();
    step(8);
    ASSERT_EQ(find("fly_t", kFlyer).size(), 1u);
    ASSERT_EQ(find("toss_t", kFlyer).size(), 1u);
    EXPECT_LT(find("fly_t", kFlyer).front()->started, 0) << "both wait for their source";
    EXPECT_LT(find("fly_t", kFlyer + 10).front()->started, 0);
    source.reset();
    step(1);
    EXPECT_EQ(find("fly_t", kFlyer).front()->started, frame_index_);
    EXPECT_EQ(find("toss_t", kFlyer).front()->started, frame_index_) << "it rises and travels at once";
    // A low arc over 1.5 cells takes at most 0.3 x 1.5^0.8 + 0.2 s; a high one over 3 cells at
    // most 0.3 x 3^0.8 + 0.45 s.
    step(16);
    // Those bounds come to about 0.61 s and 1.17 s.
    ASSERT_NE(flyer(), nullptr);
    EXPECT_FLOAT_EQ(flyer()->base_position().x, world(3, 2).x);
    EXPECT_NEAR(flyer()->base_position().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(flyer()->size_factor, 1.0f);
    EXPECT_EQ(implement_->find_actor(kFlyer + 10), nullptr) << "state 1 vanishes";
    EXPECT_FALSE(facade_->is_actor_busy(kFlyer));
}

TEST_F(Drops, TheEngineIsSeededOnceForTheProcess)
{
    // Equal addresses show that both calls return one engine, so its state carries on from one use
    // to the next.
    EXPECT_EQ(&drop_engine(), &drop_engine());
    EXPECT_NE(drop_engine().x, 0u);
}

class Combine : public Thrown {
protected:
    // Runs inside Thrown::SetUp, just before add_unit. Writing the figure from Combine::SetUp
    // after the base call would be too late for the first unit's puppet.
    void write_figures() override
    {
        if (!looping_damage_)
            folder_.write("btPuppet", act_test::once_figure_document({"STAND", "DAMAGE"}));  // motion 11 ends
    }
    void SetUp() override
    {
        Thrown::SetUp();
        add_unit(kPartner, 4, 2);
        clock_.anchor_200 = 0.25;
        clock_.anchor_400 = 0.5;
        clock_.anchor_800 = 1.0;
    }
    // write_figures reads this, so a case sets it before calling SetUp.
    bool looping_damage_ = false;  // keep the fixture's figure, whose "DAMAGE" never ends

    static void fill(combine_t& combine)
    {
        combine.unit = kFlyer;
        combine.partner = kPartner;
        combine.facing_a = 2;
        combine.facing_b = 4;
    }
};

TEST_F(Combine, WithoutAResultBothGoAtTheHitOrAFrameAfterTheLatch)
{
    for (const bool latched : {false, true}) {
        SCOPED_TRACE(latched);
        TearDown();
        SetUp();
        combine_t combine;
        fill(combine);
        auto latch = std::make_shared<int>(0);
        std::weak_ptr<int> watch = latch;
        if (latched)
            combine.latch = std::move(latch);
        combine.body(*facade_, *timelines_, clock_);
        EXPECT_EQ(combine.latch, nullptr) << "taken out of the suborder";
        latch.reset();
        int anchor_200 = -1, hit = -1;
        mark_time(clock_.anchor_200, anchor_200);
        mark_time(clock_.anchor_400, hit);
        start();
        while (hit < 0 && frame_index_ < 40) {
            EXPECT_NE(flyer(), nullptr);
            EXPECT_NE(implement_->find_actor(kPartner), nullptr);
            step();
        }
        EXPECT_TRUE(watch.expired());
        // Without a latch both actors are gone in the hit's own frame. With one they are still
        // there in that frame and go in the next.
        EXPECT_EQ(flyer() == nullptr, !latched);
        EXPECT_EQ(implement_->find_actor(kPartner) == nullptr, !latched);
        step();
        EXPECT_EQ(flyer(), nullptr);
        EXPECT_EQ(implement_->find_actor(kPartner), nullptr);
        EXPECT_EQ(started("dynamic_t", kFlyer), anchor_200) << "the move starts at anchor_200";
    }
}

TEST_F(Combine, WithAResultBothStandOnTheirNewCellsAtAnchor800)
{
    struct motion_case_t {
        const char* name;
        bool looping;
        double length;
        bool bound;
    };
    // The motion is bound for 12 s, above the 10 s limit, and also for the looping figure,
    // although its given length is only 0.4 s.
    for (const motion_case_t& c : {motion_case_t{"short", false, 0.4, false}, motion_case_t{"long", false, 12.0, true},
                                   motion_case_t{"endless", true, 0.4, true}}) {
        SCOPED_TRACE(c.name);
        looping_damage_ = c.looping;
        TearDown();
        SetUp();
        for (const std::int32_t unit : {kFlyer, kPartner})
            part(implement_->find_actor(unit)).lengths["damage"] = c.length;
        combine_t combine;
        fill(combine);
        combine.result = std::make_unique<combine_result_t>();
        combine.result->unit_cell[0] = 7;
        combine.result->unit_cell[1] = 1;
        combine.result->facing = 6;
        combine.result->partner_cell[0] = 8;
        combine.result->partner_cell[1] = 3;
        combine.body(*facade_, *timelines_, clock_);
        int anchor_800 = -1;
        mark_time(clock_.anchor_800, anchor_800);
        start();
        while (anchor_800 < 0 && frame_index_ < 40) {
            EXPECT_EQ(flyer()->cell_x, 2);
            step();
        }
        step();
        for (const auto& [unit, x, z] : {std::tuple{kFlyer, 7, 1}, std::tuple{kPartner, 8, 3}}) {
            const auto actor = implement_->find_actor(unit);
            ASSERT_NE(actor, nullptr);
            EXPECT_FLOAT_EQ(actor->base_position().x, world(x, z).x);
            EXPECT_FLOAT_EQ(actor->base_position().z, world(x, z).z);
            EXPECT_FLOAT_EQ(actor->base_position().y, 0.0f);
            EXPECT_EQ(part(actor).animation, "damage");
        }
        // A motion of 10 s or more is bound to a token let go 0.5 s later.
        const auto holds = find("wait_time_t");
        std::size_t half_seconds = 0;
        // The start frame tells this wait from others; 0.5 is exact in binary, so comparing with
        // == is reliable.
        for (const act_test::recorded_command_t* wait : holds)
            half_seconds += wait->argument == 0.5 && wait->started == anchor_800 ? 1 : 0;
        EXPECT_EQ(half_seconds, c.bound ? 1u : 0u);
    }
}

}  // namespace
}  // namespace rothmel::battle::act
