/*
 * Plays numbered rows of the effect catalogue through PlayEffect and checks what each row makes of
 * its request: which class, which size, colour and duration, which sounds. The result of
 * PlayEffect comes in three forms. It is null when the row keeps nothing for the caller, a
 * registered effect that belongs to the task table, or an unregistered one that the caller must
 * delete. Tests look at Registered() before they free a result, and clear the table or run the
 * clock on between rows so that one row's tasks, particles and sounds don't count for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/black_hole.h"
#include "effects/classes/blizzard.h"
#include "effects/classes/combo.h"
#include "effects/classes/fire_shot.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/ground_flame.h"
#include "effects/classes/lightning_volt.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/thrust.h"
#include "effects/classes/upper_hit.h"
#include "effects/framework/lightning.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class catalogue_rows_96_test : public element_effect_test {
protected:
    void SetUp() override
    {
        // The log is emptied before the base set-up, so messages from an earlier test are not
        // counted by CountInLog.
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static EffectRequest Rows96Request(std::int32_t number)
    {
        EffectRequest request;
        request.number = number;
        // Ten units above y = 0 and 30 along z; the fire ball and storm rows are checked against
        // these numbers.
        request.position = D3DXVECTOR3(0.0f, 10.0f, 30.0f);
        request.scale = 2.0f;
        return request;
    }
    // How often the named sound was played so far.
    std::size_t Rows96SoundCount(std::u16string_view name) const
    {
        const std::vector<std::u16string> names = PlayedNames();
        // Whole names are compared, so a name with a letter added, such as ef077b beside ef077, is
        // a different sound.
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(catalogue_rows_96_test, the_glaciation_row_sizes_its_field_by_the_scale)
{
    EffectRequest request = Rows96Request(101);
    request.scale = 10.0f;
    CEffect* result = PlayEffect(request);
    const auto fields = TasksOf<efEffect::CGlaciation>();
    ASSERT_EQ(fields.size(), 1u);
    // The row returns the field itself, not some companion effect made with it.
    EXPECT_EQ(result, fields[0]);
    EXPECT_FLOAT_EQ(fields[0]->Size, 1.3f);
}

TEST_F(catalogue_rows_96_test, the_fire_ball_rows_take_the_angle_as_the_sideways_part_of_their_dive)
{
    const struct {
        std::int32_t number;
        std::uint32_t colour;
    } cases[] = {{110, 0xc8c85032u}, {111, 0xc86464c8u}, {112, 0xc8969632u}, {113, 0xc8643296u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EffectRequest request = Rows96Request(c.number);
        // The angle is used as a sideways amount here, not as a rotation: with 1 sideways and the
        // first parameter's -1 as the vertical part, the ball moves one unit along x for each unit
        // it falls.
        request.angle = 1.0f;
        request.param1 = -1.0f;
        std::unique_ptr<CEffect> kept(PlayEffect(request));
        auto* ball = dynamic_cast<efEffect::CFireBall*>(kept.get());
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->Colour, c.colour);
        EXPECT_FLOAT_EQ(ball->Size, 2.0f);
        // A dive down and to the right at 45 degrees from ten units up lands ten units along x.
        EXPECT_NEAR(ball->Target.x, 10.0f, 1e-3f);
        EXPECT_GT(ball->FlightTime, 0.0);
        // A registered ball is deleted with the table by the ClearTasks below, so the unique_ptr
        // has to let go of it first or it would be deleted twice.
        if (kept->Registered()) (void)kept.release();
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, the_shot_rows_hand_their_shot_to_the_caller)
{
    for (const std::int32_t number : {96, 114, 115, 116, 117, 118, 119, 120, 121, 125, 142, 158}) {
        SCOPED_TRACE(number);
        EffectRequest request = Rows96Request(number);
        request.target = D3DXVECTOR3(0.0f, 0.0f, 50.0f);
        request.param1 = 0.25f;
        CEffect* shot = PlayEffect(request);
        ASSERT_NE(shot, nullptr);
        // An unregistered shot belongs to this test; a registered one must be left to the table.
        if (!shot->Registered()) delete shot;
        RunFrames(0.2);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, the_black_hole_row_passes_the_first_parameter_as_its_duration)
{
    EffectRequest request = Rows96Request(107);
    request.param1 = 0.5f;
    CEffect* hole = PlayEffect(request);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(TasksOf<efEffect::CBlackHole>().size(), 1u);
    // Twice the requested 0.5 s, so a hole that ignored the parameter in favour of a longer time
    // of its own would still be found below.
    RunFrames(1.0);
    EXPECT_TRUE(TasksOf<efEffect::CBlackHole>().empty());
}

TEST_F(catalogue_rows_96_test, rows_play_their_sounds_in_order)
{
    const struct {
        std::int32_t number;
        std::vector<std::u16string> sounds;
    } cases[] = {{107, {u"ef146b", u"ef153", u"ef931", u"ef940", u"ef077b"}},
                 {175, {u"sb020"}},
                 {176, {u"sb020", u"sb023"}},
                 {185, {u"ef044", u"ef073"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        CEffect* kept = PlayEffect(Rows96Request(c.number));
        const std::vector<std::u16string> sounds = PlayedNames();
        // A row may play more than the listed sounds. Only the beginning of the list is compared,
        // in order, and this check keeps std::equal from reading past the end of a shorter one.
        ASSERT_GE(sounds.size(), c.sounds.size());
        EXPECT_TRUE(std::equal(c.sounds.begin(), c.sounds.end(), sounds.begin()));
        if (kept != nullptr && !kept->Registered()) delete kept;
        // Moves the clock on as well as letting the effects play out: rows 175 and 176 both open
        // with sb020, and the second would be dropped as a repeat if it followed at once.
        RunFrames(2.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, the_interface_combos_run_in_the_actor_group_and_put_the_flag_back)
{
    for (const bool found : {false, true}) {
        for (const std::int32_t number : {178, 179}) {
            SCOPED_TRACE(number);
            // The row has to switch to the actor group for its own combo and then restore what it
            // found, so it is tried with the flag both down and up.
            ActorEffectFlag = found;
            played.clear();
            // Combos of earlier rounds may still be running, as the table is not cleared here;
            // each round must add exactly one to them.
            const std::size_t before = TasksOf<efEffect::CCombo>().size();
            EXPECT_EQ(PlayEffect(Rows96Request(number)), nullptr);
            EXPECT_EQ(ActorEffectFlag, found);
            const auto combos = TasksOf<efEffect::CCombo>();
            ASSERT_EQ(combos.size(), before + 1);
            for (const efEffect::CCombo* combo : combos) EXPECT_EQ(combo->UpdateMask, kUpdateActor);
            EXPECT_EQ(Rows96SoundCount(u"ef109"), 1u);
            // Past the sound layer's window for repeats.
            RunFrames(0.1);
        }
    }
    // The flag is a global, so it is put down again before other tests make effects.
    ActorEffectFlag = false;
}

// Repeats of one sound within 0.05 s are dropped by the sound layer, so fans are compared
// through the sounds heard rather than counted one by one.
TEST_F(catalogue_rows_96_test, the_spark_fan_row_plays_one_fan_per_count_and_caps_the_count)
{
    // Plays the row with the given count, runs 2.5 s so that delayed fans are heard too, and
    // returns how often sb024 came through.
    const auto heard = [this](float count) {
        played.clear();
        EffectRequest request = Rows96Request(154);
        request.param1 = count;
        EXPECT_EQ(PlayEffect(request), nullptr);
        RunFrames(2.5);
        ClearTasks();
        return Rows96SoundCount(u"sb024");
    };
    const std::size_t one = heard(1.0f);
    EXPECT_EQ(one, 1u);
    EXPECT_GT(heard(8.0f), one);
    // Zero and NaN both fall back to a single fan.
    EXPECT_EQ(heard(0.0f), one);
    EXPECT_EQ(heard(std::numeric_limits<float>::quiet_NaN()), one);
    // A count of 1e30 is cut to 36 fans. The limit has to be applied to the float, because
    // converting a value that large to an integer is undefined.
    EXPECT_EQ(heard(1e30f), heard(36.0f));
    EXPECT_EQ(CountInLog("could not be started"), 0u);
}

TEST_F(catalogue_rows_96_test, the_ice_needle_row_makes_one_needle_per_five_units_of_scale)
{
    const struct {
        float scale;
        std::uint32_t needles;
    } cases[] = {{10.0f, 2}, {0.0f, 1}, {4.9f, 1}, {1e30f, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EffectRequest request = Rows96Request(190);
        request.scale = c.scale;
        EXPECT_EQ(PlayEffect(request), nullptr);
        const auto rows = TasksOf<efEffect::CIceNeedle2>();
        ASSERT_EQ(rows.size(), 1u);
        // The row makes its needles over time and then leaves the table. Owned by the test, it can
        // still be asked for its total afterwards.
        std::unique_ptr<efEffect::CIceNeedle2> row(OwnedByTest(rows[0]));
        // At most 360 frames, or 6 s, so a row that never ended would fail the count instead of
        // hanging the test.
        for (int frame = 0; frame < 60 * 6 && row->Registered(); ++frame) UpdateEffects(1.0 / 60.0);
        EXPECT_EQ(row->NeedlesMade(), c.needles);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, the_upper_hit_rows_pick_smoke_and_colour_by_their_flags)
{
    const struct {
        std::int32_t number;
        bool smokeForm, orange;
    } cases[] = {{131, true, true}, {133, false, true}, {156, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EffectRequest request = Rows96Request(c.number);
        request.angle = 0.5f;
        CEffect* result = PlayEffect(request);
        auto* hit = dynamic_cast<efEffect::CUpperHitEx*>(result);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->SmokeForm, c.smokeForm);
        EXPECT_EQ(hit->Orange, c.orange);
        EXPECT_FLOAT_EQ(hit->Sideways, 0.5f);
        EXPECT_FLOAT_EQ(hit->Scale, 2.0f);
        // The fields are read before this, since the result may be freed here.
        if (!result->Registered()) delete result;
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, the_lightning_strike_row_hands_over_an_unregistered_volt_as_long_as_the_first_parameter)
{
    EffectRequest request = Rows96Request(103);
    request.param1 = 7.0f;
    // The volt comes back unregistered, so the unique_ptr is its only owner and frees it at the
    // end.
    std::unique_ptr<CEffect> kept(PlayEffect(request));
    auto* volt = dynamic_cast<efEffect::CLightningVolt*>(kept.get());
    ASSERT_NE(volt, nullptr);
    EXPECT_FALSE(volt->Registered());
    // Must stop the test on null, as the next check reads through the pointer. The bounds
    // particle's lifetime is what shows how long the volt is to last: 7 units give 0.14 s.
    ASSERT_NE(volt->BoundsParticle, nullptr);
    // The volt lives a fiftieth of a second per unit of length.
    EXPECT_DOUBLE_EQ(volt->BoundsParticle->Lifetime, 0.02 * 7.0);
}

TEST_F(catalogue_rows_96_test, the_twinkle_rows_take_their_length_from_the_first_parameter_and_return_the_volt)
{
    for (const std::int32_t number : {136, 153}) {
        SCOPED_TRACE(number);
        EffectRequest request = Rows96Request(number);
        request.angle = 0.5f;
        request.param1 = 9.0f;
        CEffect* result = PlayEffect(request);
        auto* volt = dynamic_cast<efEffect::CLightningVolt*>(result);
        ASSERT_NE(volt, nullptr);
        EXPECT_TRUE(volt->Registered());
        // Three units of length per burst.
        EXPECT_EQ(TasksOf<efEffect::CTwinkleBom>().size(), 3u);
        RunFrames(1.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, the_thunder_slash_row_waits_the_second_parameter_before_its_lightning)
{
    EffectRequest request = Rows96Request(151);
    request.param1 = 10.0f;
    request.param2 = 0.5f;
    EXPECT_EQ(PlayEffect(request), nullptr);
    std::size_t runs = 0;
    // The runs are not returned, so they are picked out of the whole table; dynamic_cast gives
    // null for tasks of other classes and those are passed over.
    for (CEffect* task : TaskTable()) {
        if (auto* run = dynamic_cast<CLightningRun*>(task)) {
            // The wait is stored as negative elapsed time, so half a second from the second
            // parameter reads as -0.5.
            EXPECT_DOUBLE_EQ(run->Elapsed, -0.5);
            ++runs;
        }
    }
    // Eight fanned and three rising to the first parameter's height.
    EXPECT_EQ(runs, 11u);
}

TEST_F(catalogue_rows_96_test, the_spark_thrust_rows_thrust_sideways_by_the_angle_and_return_their_own_effect)
{
    EffectRequest request = Rows96Request(137);
    request.angle = -1.0f;
    CEffect* result = PlayEffect(request);
    auto* thrust = dynamic_cast<efEffect::CHitThrust2*>(result);
    ASSERT_NE(thrust, nullptr);
    EXPECT_TRUE(thrust->Registered());
    // Only the sideways part is set: an angle of -1 points the thrust along negative x, with
    // nothing added in y or z.
    EXPECT_EQ(thrust->Direction, D3DXVECTOR3(-1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(thrust->Size, 1.0f);
    EXPECT_FALSE(thrust->Coloured);
    RunFrames(1.0);
    // Empties the table so that the one thrust counted at the end can only come from row 144.
    ClearTasks();

    request.number = 144;
    std::unique_ptr<CEffect> flare(PlayEffect(request));
    // Row 144 starts a thrust as well but returns the flare burst, which is unregistered and
    // therefore freed by the unique_ptr.
    ASSERT_NE(dynamic_cast<efEffect::CFlareBurst*>(flare.get()), nullptr);
    EXPECT_FALSE(flare->Registered());
    EXPECT_EQ(TasksOf<efEffect::CHitThrust2>().size(), 1u);
}

TEST_F(catalogue_rows_96_test, the_two_numbers_of_the_scatter_ring_hit_make_the_same_particles)
{
    const auto picture = [](std::int32_t number) {
        // Both numbers start from the same generator state. Equal sizes in equal order then mean
        // that both rows drew the same random numbers in the same sequence.
        xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
        EXPECT_EQ(PlayEffect(Rows96Request(number)), nullptr);
        std::vector<std::pair<float, float>> sizes;
        for (const CBillboard* p : LiveParticles(5)) sizes.emplace_back(p->StartDesc.width, p->StartDesc.height);
        // Lets the first set die out; its particles would otherwise be listed again with those of
        // the second number.
        RunFrames(3.0);
        return sizes;
    };
    const auto first = picture(12);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(picture(161), first);
}

TEST_F(catalogue_rows_96_test, the_hit_and_impact_sets_pass_the_first_parameter_as_the_angle_of_their_balls)
{
    for (const std::int32_t number : {166, 167, 169, 170, 171}) {
        SCOPED_TRACE(number);
        EffectRequest request = Rows96Request(number);
        request.param1 = 0.75f;
        EXPECT_EQ(PlayEffect(request), nullptr);
        std::size_t turned = 0;
        // The comparison is exact because the parameter is handed through unchanged. Other
        // particles of the set may have rotations of their own, so one match is enough.
        for (const CBillboard* p : LiveParticles(5)) turned += p->StartDesc.rotation == 0.75f ? 1u : 0u;
        EXPECT_GE(turned, 1u);
        // Old balls carry the same 0.75, so they must be gone before the next number is tried or
        // they would count for it.
        RunFrames(3.0);
    }
}

// The sounds come from the routines the rows call; each routine's own set shows that the row
// reached the right one.
TEST_F(catalogue_rows_96_test, the_routine_rows_play_the_sounds_of_their_routines)
{
    const struct {
        std::int32_t number;
        std::vector<std::u16string> sounds;
    } cases[] = {{130, {u"ef061", u"ef933"}},
                 {132, {u"ef061", u"ef933"}},
                 {135, {u"ef061", u"ef933"}},
                 {137, {u"ef061", u"sb006"}},
                 {141, {u"ef104"}},
                 {151, {u"ef153", u"ef931", u"ef061", u"ef933"}},
                 {180, {u"se910", u"ef060", u"ef073"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        CEffect* returned = PlayEffect(Rows96Request(c.number));
        // A registered result ends with the table; only an unregistered one is the test's.
        std::unique_ptr<CEffect> owned(returned != nullptr && !returned->Registered() ? returned : nullptr);
        // Some sounds come with a delay, so the list is read only after a second has passed.
        RunFrames(1.0);
        const std::vector<std::u16string> sounds = PlayedNames();
        // Only presence is checked here, not order, and further sounds are allowed.
        for (const std::u16string& name : c.sounds)
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), name), sounds.end()) << std::string(name.begin(), name.end());
        RunFrames(2.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, every_row_of_the_range_ends_without_a_complaint)
{
    // The rows are started on top of each other without clearing, so the whole range shares one
    // table and one set of particles.
    for (std::int32_t number = 96; number <= 190; ++number) {
        EffectRequest request = Rows96Request(number);
        request.target = D3DXVECTOR3(0.0f, 0.0f, 50.0f);
        request.param1 = 0.5f;
        request.variant = 3;
        // An unregistered result would not be advanced or removed by the table, so it is freed at
        // once, before its first update.
        if (CEffect* kept = PlayEffect(request); kept != nullptr && !kept->Registered()) delete kept;
    }
    RunFrames(12.0);
    std::size_t live = 0;
    // All sixteen particle types are added up, so a particle left behind by any row shows,
    // whichever type it has.
    for (std::int32_t type = 0; type < 16; ++type) live += LiveCount(type);
    EXPECT_EQ(live, 0u);
    EXPECT_EQ(CountInLog("could not be started"), 0u);
}

TEST_F(catalogue_rows_96_test, the_ground_flame_rows_hand_back_an_unregistered_row_counted_by_the_first_parameter)
{
    for (const std::int32_t number : {97, 126, 143}) {
        SCOPED_TRACE(number);
        EffectRequest request = Rows96Request(number);
        // The size of the number gives the count, with the fraction cut off: 3.7 makes 3 steps.
        // The sign is kept apart and goes into the step length.
        request.param1 = -3.7f;
        request.angle = 2.0f;
        std::unique_ptr<CEffect> result(PlayEffect(request));
        auto* flame = dynamic_cast<efEffect::CGroundFlame*>(result.get());
        ASSERT_NE(flame, nullptr);
        EXPECT_FALSE(flame->Registered());
        EXPECT_EQ(flame->StepCount(), 3u);
        // A negative count runs the row the other way.
        EXPECT_FLOAT_EQ(flame->StepLength(), -2.0f);
    }
}

TEST_F(catalogue_rows_96_test, the_storm_row_sounds_first_then_hands_back_a_storm_lasting_the_first_parameter)
{
    EffectRequest request = Rows96Request(100);
    request.param1 = 2.5f;
    std::unique_ptr<CEffect> result(PlayEffect(request));
    auto* storm = dynamic_cast<efEffect::CBlizzard*>(result.get());
    ASSERT_NE(storm, nullptr);
    EXPECT_FALSE(storm->Registered());
    EXPECT_DOUBLE_EQ(storm->Duration, 2.5);
    EXPECT_FLOAT_EQ(storm->RingSize, 2.0f);
    EXPECT_FLOAT_EQ(storm->Spread, 2.0f);
    // The storm is placed one unit nearer along z than the request, 30 - 1 = 29, as NewBlizzard
    // does.
    EXPECT_FLOAT_EQ(storm->Position.z, 29.0f);
    const std::vector<std::u16string> sounds = PlayedNames();
    ASSERT_GE(sounds.size(), 3u);
    // Only the first three sounds are fixed in order; later ones are not compared.
    EXPECT_EQ(std::vector<std::u16string>(sounds.begin(), sounds.begin() + 3),
              (std::vector<std::u16string>{u"ef077b", u"ef117c", u"ef121"}));
}

TEST_F(catalogue_rows_96_test, the_chant_rows_take_the_duration_from_the_second_parameter)
{
    const struct {
        std::int32_t number;
        float second;
        double duration;
    } cases[] = {{129, 0.0f, 1.2}, {129, 0.5f, 0.5}, {332, 2.0f, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EffectRequest request = Rows96Request(c.number);
        request.param1 = 3.0f;
        request.param2 = c.second;
        auto* aria = dynamic_cast<efEffect::CAria*>(PlayEffect(request));
        ASSERT_NE(aria, nullptr);
        EXPECT_DOUBLE_EQ(aria->Duration, c.duration);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_96_test, the_skill_hit_ring_adds_six_hits_to_its_pillar_and_sounds_after_them)
{
    PlayEffect(Rows96Request(184));
    // Six hits around the ring and the pillar in the middle are of the same class, hence seven.
    EXPECT_EQ(TasksOf<efEffect::CSkillHit10>().size(), 7u);
    const std::vector<std::u16string> sounds = PlayedNames();
    ASSERT_GE(sounds.size(), 2u);
    // Compares the end of the list, because the hits may have played sounds of their own before
    // these two.
    EXPECT_EQ(std::vector<std::u16string>(sounds.end() - 2, sounds.end()),
              (std::vector<std::u16string>{u"ef078c", u"ef079"}));
}

TEST_F(catalogue_rows_96_test, the_element_sphere_plays_its_last_two_sounds_four_tenths_late)
{
    EffectRequest request = Rows96Request(128);
    request.variant = 3;
    EXPECT_EQ(PlayEffect(request), nullptr);
    // The whole list is compared, so the two late sounds must not have been played yet, nor any
    // others.
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef048", u"ef075b"}));
    // Half a second passes the delay of 0.4 s. The list keeps growing, so the late sounds appear
    // after the first two.
    RunFrames(0.5);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef048", u"ef075b", u"ef228", u"ef109b"}));
}

}  // namespace
}  // namespace rothmel::test
