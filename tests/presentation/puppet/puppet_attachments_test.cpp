// What a puppet carries besides its body: sword trails from motion events, smoke at its points,
// accessories shown while a motion shows them, the shadow under it, and the model body's
// cross-fades and locaters.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "framework/frame.h"
#include "framework/layer3d.h"
#include "graphics/model/d3d_object.h"
#include "presentation/puppet/model_part.h"
#include "presentation/puppet/fixed_point.h"
#include "presentation/puppet/puppet.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::puppet {
namespace {

using writer_t = tagged_writer_t;

// A body with the animation "attack" of one second and the points "root" and "tip".
class attach_part_t final : public holder_t {
public:
    double variant_length(const name_t& name) const override { return length(name); }
    double length(const name_t& name) const override { return name.view() == "attack" || name.view() == "stand" ? 1.0 : 0.0; }
    // Assigns and returns in one: an unknown name has length 0, so the call reports failure and
    // also leaves the part not playing.
    bool play(const name_t& name, double, bool) override { return playing = length(name) > 0.0; }
    bool play_from(const name_t& name, double, double) override { return playing = length(name) > 0.0; }
    bool play_counted(const name_t& name, double, double, std::int32_t) override { return playing = length(name) > 0.0; }
    void stop() override { playing = false; }
    void advance(double) override {}
    // The points stay fixed whatever the puppet does, which lets the tests expect exact positions.
    // Another name gives null, as for a point the body lacks.
    std::unique_ptr<locater_t> make_locater(const std::string& point, const std::weak_ptr<implement_t>&) const override
    {
        if (point == "root")
            return std::make_unique<fixed_point_t>(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        if (point == "tip")
            return std::make_unique<fixed_point_t>(D3DXVECTOR3(0.0f, 10.0f, 0.0f));
        return nullptr;
    }
};

// The first value is the event's kind and goes out as an integer; the rest, slot and point indices
// included, go out as doubles.
void attach_event(writer_t& events, std::initializer_list<double> values)
{
    auto entry = events.begin_array();
    bool first = true;
    for (const double value : values) {
        if (first)
            entry.put_int(static_cast<std::int32_t>(value));
        else
            entry.put_double(value);
        first = false;
    }
}

void attach_steps(writer_t& motion, const char* animation)
{
    motion.put_string(".A");
    auto steps = motion.begin_array();
    auto step = steps.begin_array();
    step.put_int(10);
    step.put_int(1);
    step.put_string(animation);
}

test::bytes_t attach_document()
{
    auto root = writer_t::begin_root_object(writer_t::strings_t::interned);
    root.put_string("m");
    auto group = root.begin_object();
    group.put_string("blade");
    auto unit = group.begin_object();
    unit.put_string(".l");
    {
        auto points = unit.begin_array();
        // The order matters: the trail, the accessory slot and the smoke event name these points
        // by index, root being 0 and tip 1.
        points.put_string("root");
        points.put_string("tip");
    }
    unit.put_string(".r");
    {
        auto locus = unit.begin_array();
        // The trail spans points 0 and 1, from (0, 0, 0) to (0, 10, 0), hence the sample length of
        // 10 expected below.
        locus.put_int(0);
        locus.put_int(1);
    }
    unit.put_string(".a");
    {
        auto slots = unit.begin_array();
        // One entry, so slot 0 sits at the tip and slot 1 has no point to hang an accessory on.
        slots.put_int(1);
    }
    unit.put_string("STAND");
    {
        auto stand = unit.begin_array();
        auto step = stand.begin_array();
        step.put_int(8);
        step.put_string("stand");
    }
    unit.put_string("ATTACK");
    {
        auto attack = unit.begin_object();
        attach_steps(attack, "attack");
        attack.put_string(".E");
        auto events = attack.begin_array();
        attach_event(events, {6, 0.0});              // a trail of the main part, default look
        attach_event(events, {2, 0.1, 1, 0.5});      // a smoke puff at the tip
        attach_event(events, {4, 0.0, 0});           // show the accessory of slot 0
        attach_event(events, {5, 0.5, 0});           // and hide it again
    }
    test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

class PuppetAttachments : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.write("btPuppet", attach_document());
        puppet_ = std::make_shared<implement_t>('M', name_t("blade"), 2.0f, std::make_unique<attach_part_t>());
        puppet_->layer = &layer_;
        saved_puff_ = Links().smoke_puff;
        // The hook is global and captures this fixture, so TearDown must put the saved one back;
        // otherwise a later puff would write into a destroyed object.
        Links().smoke_puff = [this](const float position[3], float size) {
            puffs_.push_back({position[0], position[1], position[2], size});
        };
    }
    void TearDown() override { Links().smoke_puff = saved_puff_; }

    // Runs equal frames one after another. Trail tests need many short ones, since samples build
    // up over time, while event tests can jump past a moment in one frame.
    void advance(double seconds, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            core::frame_t frame;
            frame.running = true;
            frame.delta = seconds;
            puppet_->advance(frame);
        }
    }

    test::data_folder_t folder_;
    // Declared before the puppet, which keeps a pointer to it, so that it is destroyed after the
    // puppet.
    core::has_3d_t layer_;
    std::shared_ptr<implement_t> puppet_;
    std::function<void(const float[3], float)> saved_puff_;
    std::vector<std::array<float, 4>> puffs_;
};

TEST_F(PuppetAttachments, TrailSamplesWhileItsMotionPlaysAndIsDroppedOnceFaded)
{
    ASSERT_TRUE(puppet_->play_motion(name_t("ATTACK"), -1, false, 0.0).ok);
    // 30 frames are half a second, well inside the one-second attack.
    advance(1.0 / 60, 30);
    ASSERT_EQ(puppet_->trails.size(), 1u);
    // Refers into the trail itself, so it must not be used once the puppet drops that trail; the
    // later checks fetch the locus again.
    const locus_t& locus = puppet_->trails[0]->locus;
    EXPECT_GT(locus.samples().size(), 20u);
    EXPECT_FLOAT_EQ(locus.samples().back().length, 10.0f);
    advance(1.0 / 60, 31);  // the motion ends: the trail takes no samples and fades
    // 61 frames make about 1.02 seconds, past the attack's end. The attachments go with the
    // motion, but the trail belongs to the puppet and outlives it until it has faded.
    EXPECT_FALSE(puppet_->player && puppet_->player->attachments);
    ASSERT_EQ(puppet_->trails.size(), 1u);
    const std::size_t taken = puppet_->trails[0]->locus.samples().size();
    advance(1.0 / 60, 10);
    ASSERT_EQ(puppet_->trails.size(), 1u);
    // An unchanged count shows that the trail is still there but no longer sampling.
    EXPECT_EQ(puppet_->trails[0]->locus.samples().size(), taken);
    advance(1.0 / 60, 40);
    EXPECT_TRUE(puppet_->trails.empty());
}

TEST_F(PuppetAttachments, TrailNeedsThe3DLayer)
{
    puppet_->layer = nullptr;
    ASSERT_TRUE(puppet_->play_motion(name_t("ATTACK"), -1, false, 0.0).ok);
    // The trail event is due at time 0, so five frames would be enough for a trail to appear if
    // the layer were set.
    advance(1.0 / 60, 5);
    EXPECT_TRUE(puppet_->trails.empty());
}

TEST_F(PuppetAttachments, SmokeRisesAtThePointScaledByThePuppet)
{
    ASSERT_TRUE(puppet_->play_motion(name_t("ATTACK"), -1, false, 0.0).ok);
    // One step of 0.2 seconds jumps over the event's time of 0.1, which must still fire, and once.
    advance(0.2);
    ASSERT_EQ(puffs_.size(), 1u);
    // The event's size 0.5 times the puppet's scale 2 gives 1; the tip's position is used as the
    // locater reports it, without that scale.
    EXPECT_EQ(puffs_[0], (std::array<float, 4>{0.0f, 10.0f, 0.0f, 1.0f}));
}

TEST_F(PuppetAttachments, AccessoryShowsWhileTheMotionShowsIt)
{
    puppet_->attach_accessory(0, new D3DObject());
    ASSERT_EQ(puppet_->accessories.size(), 1u);
    ASSERT_TRUE(puppet_->accessories[0]);
    puppet_->attach_accessory(1, new D3DObject());  // no point for slot 1: nothing attached
    EXPECT_EQ(puppet_->accessories.size(), 1u);
    // The shown flag is brought up to date by prepare_render, so each check has to follow such a
    // call.
    puppet_->prepare_render(nullptr);
    EXPECT_FALSE(puppet_->accessories[0]->shown);
    ASSERT_TRUE(puppet_->play_motion(name_t("ATTACK"), -1, false, 0.0).ok);
    // The show event is due at time 0 and takes effect as the motion starts, with no advance
    // between.
    puppet_->prepare_render(nullptr);
    EXPECT_TRUE(puppet_->accessories[0]->shown);
    // Carried at the tip of the body, where slot 0's point lies.
    EXPECT_FLOAT_EQ(puppet_->accessories[0]->model->baseMatrix._42, 10.0f);
    // Passes the hide event at 0.5 seconds while the attack itself still has 0.4 to run.
    advance(0.6);
    puppet_->prepare_render(nullptr);
    EXPECT_FALSE(puppet_->accessories[0]->shown);
}

TEST_F(PuppetAttachments, ShadowLiesUnderThePuppetAndGoesWithItsAlpha)
{
    puppet_->set_shadow(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f, 100.0f);
    ASSERT_TRUE(puppet_->shadow);
    puppet_->base_position = D3DXVECTOR3(30.0f, 0.0f, -12.0f);
    puppet_->prepare_render(nullptr);
    const auto& quad = puppet_->shadow->quad();
    // Corners 0 and 3 lie diagonally opposite, so their mean is the centre of the quad, which must
    // follow the base position in x and z.
    EXPECT_FLOAT_EQ((quad[0].x + quad[3].x) / 2, 30.0f);
    EXPECT_FLOAT_EQ((quad[0].z + quad[3].z) / 2, -12.0f);
    EXPECT_GT(puppet_->shadow->color() >> 24, 0u);
    // The handle has to be kept: the source counts while it is held, and a discarded result would
    // leave the puppet opaque.
    auto hidden = puppet_->add_alpha_source(0.0);
    puppet_->prepare_render(nullptr);
    EXPECT_EQ(puppet_->shadow->color() >> 24, 0u);
    // A zero here removes the shadow object altogether instead of keeping an invisible one.
    puppet_->set_shadow(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.0f, 100.0f);
    EXPECT_FALSE(puppet_->shadow);
}

TEST(PuppetModelPart, CrossFadeIsShortAfterABriefAnimation)
{
    struct fade_case_t {
        double new_length, played, rate, fade;
    };
    // NaN means that no fade time is given. A short new animation or a short time played then cuts
    // the fade from 0.25 to 0.09, as 0.1 does in either place; a given time of 0.05 is taken as it
    // is.
    for (const fade_case_t& c : {fade_case_t{1.0, 0.1, kNaN, 0.09}, fade_case_t{1.0, 2.0, kNaN, 0.25},
                                 fade_case_t{0.1, 2.0, kNaN, 0.09}, fade_case_t{1.0, 2.0, 0.05, 0.05}})
        EXPECT_NEAR(model_t::cross_fade(c.new_length, c.played, c.rate), c.fade, 1e-12)
            << c.new_length << " " << c.played << " " << c.rate;
}

TEST(PuppetModelPart, LocaterOfAGonePuppetIsTheOrigin)
{
    D3DFrame bone;
    D3DXMatrixTranslation(&bone.combined, 1.0f, 2.0f, 3.0f);
    // Never assigned, so locking it yields null. The bone is moved off the origin to prove that
    // its matrix is not used without a puppet.
    std::weak_ptr<implement_t> gone;
    const model_locater_t locater(gone, &bone);
    EXPECT_EQ(locater.position(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

TEST(PuppetModelPart, MissingModelGivesABodyThatPlaysNothing)
{
    test::data_folder_t folder;
    // Loading gives a usable part even when the model is not found, so callers can go on without a
    // null check and simply get refusals to play.
    const auto part = model_t::load(name_t("ENEMY\\nobody"), false);
    EXPECT_FALSE(part->model());
    EXPECT_FALSE(part->play(name_t("walk"), kNaN, false));
    EXPECT_EQ(part->frame_rate(), 0u);
}

// Reports to the test through references, which must outlive the probe. The live count rises and
// falls with construction and destruction, so it shows when the part lets its effect go.
class effect_body_probe_t final : public effect_body_t {
public:
    effect_body_probe_t(std::vector<D3DXVECTOR3>& moves, int& live) : moves_(moves), live_(live) { ++live_; }
    ~effect_body_probe_t() override { --live_; }
    void move(const D3DXVECTOR3& at) override { moves_.push_back(at); }
    void set_scale(float) override {}

private:
    std::vector<D3DXVECTOR3>& moves_;
    int& live_;
};

TEST(PuppetEffectPart, EffectGoesWhenHiddenAndStartsAfreshWhenShown)
{
    std::vector<std::int32_t> started;
    std::vector<D3DXVECTOR3> moves;
    int live = 0;
    const auto saved = Links().play_effect;
    // Captures locals by reference, so the saved hook has to be restored before the test returns.
    Links().play_effect = [&](const effect_request_t& request) -> std::unique_ptr<effect_body_t> {
        started.push_back(request.number);
        return std::make_unique<effect_body_probe_t>(moves, live);
    };
    {
        // The inner scope destroys the part while its effect is running; the live count after it
        // proves that the effect went too.
        effect_part_t part(42, false);
        part_pose_t pose;
        pose.position = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
        part.place(pose);
        EXPECT_EQ(started, std::vector<std::int32_t>{42});
        EXPECT_TRUE(part.running());
        part.place(pose);  // the same place: not moved, not started again
        EXPECT_TRUE(moves.empty());
        pose.position.x = 5.0f;
        part.place(pose);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves.back(), D3DXVECTOR3(5.0f, 2.0f, 3.0f));
        // The limit lies between two neighbouring alpha values: 0x10 hides the effect and 0x11
        // shows it.
        pose.colour = 0x10FFFFFFu;
        part.place(pose);
        EXPECT_FALSE(part.running());
        EXPECT_EQ(live, 0);
        // Hidden is not finished: the part stays armed, so the next visible placing asks for the
        // same effect number again.
        EXPECT_TRUE(part.armed());
        pose.colour = 0x11FFFFFFu;
        part.place(pose);
        EXPECT_EQ(started, (std::vector<std::int32_t>{42, 42}));
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
    Links().play_effect = saved;
}

TEST(PuppetEffectPart, CatalogueThatMakesNothingLeavesThePartArmed)
{
    const auto saved = Links().play_effect;
    int asked = 0;
    Links().play_effect = [&](const effect_request_t&) -> std::unique_ptr<effect_body_t> {
        ++asked;
        return nullptr;
    };
    effect_part_t part(3, false);
    part.place(part_pose_t{});
    part.place(part_pose_t{});
    // Since nothing was made, the part has nothing to move and asks the catalogue anew at each
    // placing.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(part.armed());
    Links().play_effect = saved;
}

TEST(PuppetEffectPart, EffectPuppetQueuesNoMotions)
{
    test::data_folder_t folder;
    implement_t puppet(0, name_t(), 1.0f, std::make_unique<effect_part_t>(7, false));
    // Effects have no motions to queue, so not even the default requests that a sprite puppet
    // starts with are made.
    EXPECT_TRUE(puppet.requests.empty());
    EXPECT_FALSE(puppet.player);
}

}  // namespace
}  // namespace rothmel::puppet
