/*
 * Drives a puppet with a stub part and a small motion document, then checks what it plays, how it
 * looks and how it divides time. A motion request carries a priority and counts while its handle
 * is held; the puppet plays the best one, notices dropped handles when it advances, and the stub
 * records the animation name that results. Sources of alpha, inversion and front bias follow the
 * same pattern, since releasing one takes away its effect at the next update. The sound hook is
 * global, so the fixture swaps it in SetUp and restores it in TearDown.
 */
#include "presentation/puppet/puppet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/frame.h"
#include "framework/recording_device.h"
#include "graphics/device/d3d_application.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::puppet {
namespace {

using writer_t = tagged_writer_t;

// A part whose animations have fixed lengths; it records what it was asked to play.
class recording_part_t final : public holder_t {
public:
    double variant_length(const name_t& name) const override { return length(name); }
    double length(const name_t& name) const override
    {
        const auto found = lengths.find(std::string(name.view()));
        // A name not in the map has length 0, the same answer as for an animation that does not
        // exist.
        return found != lengths.end() ? found->second : 0.0;
    }
    bool play(const name_t& name, double, bool) override { return start(name); }
    bool play_from(const name_t& name, double, double) override { return start(name); }
    bool play_counted(const name_t& name, double, double, std::int32_t) override { return start(name); }
    void stop() override
    {
        playing = false;
        // Clearing the name lets a test tell a stopped part from one still on its last animation.
        animation.clear();
    }
    void advance(double) override {}

    std::map<std::string, double> lengths{{"basic", 1.0}, {"stand", 2.0}, {"run", 1.0}, {"attack", 1.0}};
    std::string animation;

private:
    bool start(const name_t& name)
    {
        // A refused start leaves the playing state and the recorded name as they were, so the
        // previous animation still shows in the checks.
        if (!lengths.contains(std::string(name.view())))
            return false;
        playing = true;
        animation = name.view();
        return true;
    }
};

void one_step(writer_t& motion, std::int32_t flags, const char* name, std::int32_t count = 0)
{
    auto steps = motion.begin_array();
    auto step = steps.begin_array();
    step.put_int(flags);
    // The count is written just when the flag announces it; one passed without the flag is
    // dropped.
    if (flags & anime_part_t::has_integer)
        step.put_int(count);
    step.put_string(name);
}

test::bytes_t unit_document()
{
    auto root = writer_t::begin_root_object(writer_t::strings_t::interned);
    root.put_string("S");
    auto group = root.begin_object();
    group.put_string("unit");
    auto unit = group.begin_object();
    unit.put_string("BASIC");
    // A motion without events is written as the bare array of steps. One with events, such as RUN
    // below, is an object holding the steps under ".A" and the events under ".E".
    one_step(unit, 8, "basic");
    unit.put_string("STAND");
    one_step(unit, 8, "stand");
    unit.put_string("RUN");
    {
        auto run = unit.begin_object();
        run.put_string(".A");
        one_step(run, 8, "run");
        run.put_string(".E");
        auto events = run.begin_array();
        auto sound = events.begin_array();
        // A sound event: its kind, the time 0.2 at which it is due, the sound's name and the
        // volume 0.5.
        sound.put_int(0);
        sound.put_double(0.2);
        sound.put_string("se001");
        sound.put_double(0.5);
    }
    unit.put_string("ATTACK");
    one_step(unit, 10, "attack", 1);
    unit.put_string("HOLLOW");
    {
        // Events but no steps: a motion that ends as it starts.
        auto hollow = unit.begin_object();
        hollow.put_string(".E");
        auto events = hollow.begin_array();
        auto sound = events.begin_array();
        sound.put_int(0);
        sound.put_double(0.0);
        sound.put_string("se002");
    }
    test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

class PuppetMotions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the puppet is made, because the constructor already starts a motion from
        // it: the first test finds "stand" playing without any advance.
        folder_.write("btPuppet", unit_document());
        auto part = std::make_unique<recording_part_t>();
        // Taken before the move, which empties the unique_ptr. The puppet then owns the part, so
        // this pointer is good just as long as the puppet lives.
        part_ = part.get();
        puppet_ = std::make_unique<implement_t>('S', name_t("unit"), 1.0f, std::move(part));
        saved_sound_ = Links().play_sound;
        Links().play_sound = [this](std::u16string_view name, float volume) {
            // Copies each 16-bit unit into a char, which is enough for the ASCII names in the
            // document.
            sounds_.emplace_back(std::string(name.begin(), name.end()), volume);
        };
    }
    void TearDown() override { Links().play_sound = saved_sound_; }

    void advance(double seconds)
    {
        core::frame_t frame;
        frame.running = true;
        frame.delta = seconds;
        puppet_->advance(frame);
    }

    test::data_folder_t folder_;
    recording_part_t* part_ = nullptr;
    std::unique_ptr<implement_t> puppet_;
    std::function<void(std::u16string_view, float)> saved_sound_;
    std::vector<std::pair<std::string, float>> sounds_;
};

TEST_F(PuppetMotions, StandOverBasicAndRunWhileHeld)
{
    EXPECT_EQ(part_->animation, "stand");
    {
        // The inner scope holds the handle; leaving it withdraws the request, though the part
        // keeps running until the next advance.
        const auto run = puppet_->request_motion(name_t("RUN"), -1, false, nullptr, 111, true, false);
        EXPECT_EQ(part_->animation, "run");  // at once
        // The same request again is the same handle and does not restart the motion.
        part_->animation.clear();
        // Starting a motion would write the name again, so a name that stays empty proves that
        // nothing was restarted.
        EXPECT_EQ(puppet_->request_motion(name_t("RUN"), -1, false, nullptr, 111, true, false), run);
        EXPECT_TRUE(part_->animation.empty());
        // Put back by hand after the clearing above, so the next check sees whether the advance
        // changes to another animation.
        part_->animation = "run";
        advance(1.0 / 60);
        EXPECT_EQ(part_->animation, "run");
    }
    advance(1.0 / 60);
    EXPECT_EQ(part_->animation, "stand");  // at the next sub-step after the handle went
}

// The highest live request plays, the newest among equals, however the requests came in; also
// when a long queue of lower requests stands behind them.
TEST_F(PuppetMotions, TheHighestNewestRequestPlaysInAnyArrivalOrder)
{
    for (const int fillers : {0, 40}) {
        std::vector<std::shared_ptr<passive_t>> held;
        // 7 and 40 share no factor, so i * 7 % 40 takes each value from 0 to 39 once, in mixed
        // order. The fillers get distinct priorities from -1000 to -961, low enough never to play
        // here.
        for (int i = 0; i < fillers; ++i)
            held.push_back(puppet_->request_motion(name_t("BASIC"), -1, false, nullptr, -1000 + (i * 7) % fillers,
                                                   true, false));
        auto run = puppet_->request_motion(name_t("RUN"), -1, false, nullptr, 5, true, false);
        EXPECT_EQ(part_->animation, "run") << fillers;
        auto attack = puppet_->request_motion(name_t("ATTACK"), -1, false, nullptr, 3, true, false);
        EXPECT_EQ(part_->animation, "run") << fillers;  // a lower request came in front of it
        auto stand = puppet_->request_motion(name_t("STAND"), -1, false, nullptr, 5, true, false);
        EXPECT_EQ(part_->animation, "stand") << fillers;  // the newer of two equal ones
        stand.reset();
        // Dropping a handle does not switch the motion by itself; the advance finds the dead
        // request and falls back to RUN, the other one at 5.
        advance(1.0 / 60);
        EXPECT_EQ(part_->animation, "run") << fillers;
        run.reset();
        advance(1.0 / 60);
        EXPECT_EQ(part_->animation, "attack") << fillers;
        attack.reset();
        held.clear();
        advance(1.0 / 60);
        // The test's own STAND went long before, so this one comes from the puppet's default
        // requests.
        EXPECT_EQ(part_->animation, "stand") << fillers;
    }
}

TEST_F(PuppetMotions, SoundEventFiresOnce)
{
    const auto run = puppet_->request_motion(name_t("RUN"), -1, false, nullptr, 111, true, false);
    advance(0.1);
    EXPECT_TRUE(sounds_.empty());
    // Brings the time from 0.1 to 0.25, across the event at 0.2.
    advance(0.15);
    // Another second takes the motion beyond its one-second length while the handle is still held,
    // and the event must not sound again.
    for (int frame = 0; frame < 60; ++frame)
        advance(1.0 / 60);
    ASSERT_EQ(sounds_.size(), 1u);
    EXPECT_EQ(sounds_[0].first, "se001");
    EXPECT_EQ(sounds_[0].second, 0.5f);
}

TEST_F(PuppetMotions, DirectPlayEndsIntoTheQueue)
{
    const auto run = puppet_->request_motion(name_t("RUN"), -1, false, nullptr, 111, true, false);
    // A direct play does not compete by priority: it interrupts RUN at once, although that request
    // stays in the queue.
    const auto result = puppet_->play_motion(name_t("ATTACK"), -1, false, 0.0);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.timing->length, 1.0);
    EXPECT_EQ(part_->animation, "attack");
    // A request made meanwhile waits for the end.
    const auto higher = puppet_->request_motion(name_t("STAND"), -1, false, nullptr, 200, true, false);
    advance(0.5);
    EXPECT_EQ(part_->animation, "attack");
    // 0.5 + 0.6 passes the attack's length of 1. The queue is consulted again and 200 wins over
    // 111.
    advance(0.6);
    EXPECT_EQ(part_->animation, "stand");
}

TEST_F(PuppetMotions, MotionEndingAsItStartsIsDroppedNotRepeated)
{
    // The handle stays held throughout. If the ended motion kept its request, that would be the
    // highest again and would be picked anew at each step instead of leaving "stand" to play.
    const auto hollow = puppet_->request_motion(name_t("HOLLOW"), -1, false, nullptr, 111, true, false);
    EXPECT_EQ(part_->animation, "stand");
    advance(1.0 / 60);
    EXPECT_EQ(part_->animation, "stand");
}

TEST_F(PuppetMotions, MissingAnimationFallsToTheNextRequest)
{
    const auto missing = puppet_->request_motion(name_t("NOWHERE"), -1, false, nullptr, 111, true, false);
    // The document has no such motion, so the choice passes on to the default request within the
    // same call.
    EXPECT_EQ(part_->animation, "stand");
}

TEST_F(PuppetMotions, SpritePuppetWithoutItsFileStandsIdle)
{
    implement_t missing('S', name_t("UNIT\\NOBODY"), 1.0f);
    EXPECT_FALSE(missing.player);
    // The caller still gets a handle to hold, even though nothing can play; the direct play, in
    // contrast, reports its failure.
    EXPECT_FALSE(missing.request_motion(name_t("RUN"), -1, false, nullptr, 111, true, false) == nullptr);
    EXPECT_FALSE(missing.play_motion(name_t("ATTACK"), -1, false, 0.0).ok);
}

TEST_F(PuppetMotions, AlphaSourcesMultiplyWhileHeld)
{
    auto zero = puppet_->add_alpha_source(0.0);
    auto half = puppet_->add_alpha_source(0.5);
    // Adding or releasing a source does not touch alpha until this call, which multiplies those
    // still held: 0 x 0.5 = 0, then 0.5 alone, then 1 when none is left.
    puppet_->update_modifiers();
    EXPECT_EQ(puppet_->alpha, 0.0f);
    zero.reset();
    puppet_->update_modifiers();
    EXPECT_EQ(puppet_->alpha, 0.5f);
    half.reset();
    puppet_->update_modifiers();
    EXPECT_EQ(puppet_->alpha, 1.0f);
}

// Reads the state back from the device, so the test judges what the render hook really set and not
// a flag of the puppet.
std::uint32_t puppet_stage0_colour_op()
{
    std::uint32_t op = 0;
    D3D_Device()->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    return op;
}

TEST_F(PuppetMotions, NewestLiveInversionSourceInvertsTheModelPassesItCovers)
{
    test::recording_device_t device;
    EXPECT_FALSE(puppet_->check_invert());
    auto on = std::make_shared<const bool>(true);
    auto off = std::make_shared<const bool>(false);
    puppet_->add_invert_source(on);
    puppet_->add_invert_source(off);
    // The newest source decides, so off hides the older on until its owner lets it go.
    EXPECT_FALSE(puppet_->check_invert());
    off.reset();
    EXPECT_TRUE(puppet_->check_invert());

    const std::uint32_t plain = puppet_stage0_colour_op();
    ASSERT_NE(plain, static_cast<std::uint32_t>(D3DTOP_SUBTRACT));
    struct pass_case_t {
        std::int32_t pass;
        bool inverted;
    };
    for (const pass_case_t& c : {pass_case_t{1, true}, pass_case_t{3, true}, pass_case_t{8, true},
                                 pass_case_t{11, true}, pass_case_t{4, false}, pass_case_t{7, false},
                                 pass_case_t{12, false}}) {
        EXPECT_FALSE(puppet_->model_render_hook(true, c.pass));
        EXPECT_EQ(puppet_stage0_colour_op() == D3DTOP_SUBTRACT, c.inverted) << c.pass;
        // The closing call has to restore the colour operation, or the inversion would leak into
        // whatever is drawn next.
        puppet_->model_render_hook(false, c.pass);
        EXPECT_EQ(puppet_stage0_colour_op(), plain) << c.pass;
    }
    on.reset();
    EXPECT_FALSE(puppet_->check_invert());
    // Asking also clears out sources whose owners are gone, so dead entries do not pile up.
    EXPECT_TRUE(puppet_->invert_sources.empty());
}

TEST_F(PuppetMotions, RenderCallbackSeesEachDrawingAndMaySkipIt)
{
    std::vector<std::pair<bool, std::int32_t>> seen;
    puppet_->render_callback = [&](const render_pass_t& pass) {
        seen.emplace_back(pass.begin, pass.pass);
        // The callback's true becomes the hook's result and tells the part to skip that drawing.
        return pass.pass == 2;
    };
    EXPECT_FALSE(puppet_->model_render_hook(true, 1));
    EXPECT_FALSE(puppet_->model_render_hook(false, 1));
    EXPECT_TRUE(puppet_->model_render_hook(true, 2));
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::int32_t>>{{true, 1}, {false, 1}, {true, 2}}));
    EXPECT_TRUE(part_->render_hook) << "the puppet hooks its part's drawing";
}

TEST_F(PuppetMotions, FadedOutPuppetIsPlacedOnceMoreThenSkipped)
{
    EXPECT_TRUE(puppet_->prepare_look());
    EXPECT_EQ(puppet_->drawn_alpha, 255u);
    auto hidden = puppet_->add_alpha_source(0.0);
    // The first look at alpha 0 still reports true, so the invisible state is passed on once; the
    // second has nothing new to place and reports false.
    EXPECT_TRUE(puppet_->prepare_look());
    EXPECT_EQ(puppet_->drawn_alpha, 0u);
    EXPECT_FALSE(puppet_->prepare_look());
    hidden.reset();
    EXPECT_TRUE(puppet_->prepare_look());
    EXPECT_EQ(puppet_->drawn_colour, 0xFFFFFFFFu);
}

TEST_F(PuppetMotions, MotionFactorIsTheFrontBiasWhilePlaying)
{
    puppet_->set_front_bias(0.25f, kNaNf);
    EXPECT_EQ(puppet_->front_bias, 0.25f);
    auto offset = std::make_shared<float>(0.5f);
    // The list holds weak references, so offset alone keeps the value alive. While it does, the
    // bias is 0.25 + 0.5 = 0.75.
    puppet_->front_bias_offsets = std::make_unique<std::vector<std::weak_ptr<float>>>(1, offset);
    puppet_->update_front_bias();
    EXPECT_EQ(puppet_->front_bias, 0.75f);
    offset.reset();
    puppet_->update_front_bias();
    EXPECT_EQ(puppet_->front_bias, 0.25f);
    // Once its last entry has expired, the list itself is freed, not just emptied.
    EXPECT_FALSE(puppet_->front_bias_offsets);
}

TEST_F(PuppetMotions, ColourSourcesTakeTheSmallestChannels)
{
    auto first = std::make_shared<colour_source_t>(colour_source_t{1.0f, 0.5f, 1.0f, 1.0f});
    auto second = std::make_shared<colour_source_t>(colour_source_t{0.5f, 1.0f, 1.0f, 0.5f});
    puppet_->add_colour_sources({first, second});
    puppet_->update_modifiers();
    // Field by field the smaller values are 0.5, 0.5, 1 and 0.5; 0.5 packs to 0x80 and the 1 to
    // the 0xFF in the lowest byte.
    EXPECT_EQ(puppet_->colour, 0x808080FFu);
}

TEST_F(PuppetMotions, AccessorySlotsOutsideTheRangeAreIgnored)
{
    const auto result = puppet_->play_motion(name_t("ATTACK"), -1, false, 0.0);
    ASSERT_TRUE(result.ok);
    // Both sides of the range are tried, the first slot past its end included. The huge one would
    // otherwise ask for a list of over a billion entries.
    for (const std::int32_t slot : {-5, -1, implement_t::kMaxAccessorySlots, 1 << 30})
        puppet_->show_accessory(slot, {});
    // Refused slots must not even create the attachments, which come into being with the first
    // valid one.
    EXPECT_FALSE(puppet_->player->attachments);
    puppet_->show_accessory(2, {});
    ASSERT_TRUE(puppet_->player->attachments);
    // The list grows just far enough to hold slot 2, which takes the three entries 0 to 2.
    EXPECT_EQ(puppet_->player->attachments->shown.size(), 3u);
    puppet_->hide_accessory(2);
    EXPECT_FALSE(puppet_->player->attachments->shown[2]);
}

TEST_F(PuppetMotions, SubstepsFollowThePartRateAndAreCapped)
{
    // Notes each time step it is given, so the test can count the sub-steps and see their size;
    // its rate can be changed between advances.
    class fast_part_t final : public holder_t {
    public:
        double variant_length(const name_t&) const override { return 0.0; }
        double length(const name_t&) const override { return 0.0; }
        bool play(const name_t&, double, bool) override { return true; }
        bool play_from(const name_t&, double, double) override { return true; }
        bool play_counted(const name_t&, double, double, std::int32_t) override { return true; }
        void stop() override {}
        std::uint32_t frame_rate() const override { return rate; }
        void advance(double dt) override { steps.push_back(dt); }
        std::uint32_t rate = 60;
        std::vector<double> steps;
    };
    auto part = std::make_unique<fast_part_t>();
    fast_part_t* fast = part.get();
    implement_t puppet('S', name_t("unit"), 1.0f, std::move(part));
    core::frame_t frame;
    frame.running = true;
    frame.delta = 0.04;
    puppet.advance(frame);
    // 0.04 seconds at 60 per second are 2.4 steps, rounded up to 3 equal ones, so no step is
    // longer than the part's own frame.
    ASSERT_EQ(fast->steps.size(), 3u);
    EXPECT_DOUBLE_EQ(fast->steps[0], 0.04 / 3);
    fast->steps.clear();
    frame.delta = 0.01;
    puppet.advance(frame);
    // 0.01 x 60 = 0.6 rounds up to a single step that covers the whole frame.
    EXPECT_EQ(fast->steps, std::vector<double>{0.01});
    fast->steps.clear();
    fast->rate = 1000000;
    frame.delta = 1.0;
    puppet.advance(frame);
    // A million steps would be due here; the cap keeps one frame's work bounded.
    EXPECT_EQ(fast->steps.size(), static_cast<std::size_t>(implement_t::kMaxSubsteps));
}

}  // namespace
}  // namespace rothmel::puppet
