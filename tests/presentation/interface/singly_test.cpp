/*
 * Checks one-shot effects, from their table records to the requests that start them.
 * singly_entries turns a record, a source and targets into places and scales, and play_singly
 * wraps that in a command which starts the effects once the queue runs it. An effect_recorder_t
 * collects the requests and sound levels, and the size of the core's keeper shows what is still
 * alive. The sound level, the settings and the random state are globals, so the tests that change
 * them set them again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "presentation/interface/effect_recorder.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/interface_fixture.h"
#include "app/settings_values.h"
#include "base/random.h"
#include "sound/volume_law.h"
#include "presentation/interface/singly.h"
#include "presentation/puppet/effect_part.h"

namespace rothmel::Interface::interface_test {
namespace {

// NaN marks a value as unset. Zero would not do, since it is a real height, as the flash record
// below uses it.
singlyinf_t singly_record(std::int32_t id, std::int32_t effect)
{
    singlyinf_t record = test::blank<singlyinf_t>();
    record.id = id;
    record.effect_no = effect;
    record.height = kNaNf;
    record.size = kNaNf;
    record.height_factor = kNaNf;
    record.size_factor = kNaNf;
    record.lift = 0.0f;
    return record;
}

// One cell as a pair of opposite corners: (6, 0) gives the corners (6, 0) and (7, 1).
stratum::both_edge_t singly_cell(std::int32_t x, std::int32_t z)
{
    return {{x, z}, {x + 1, z + 1}};
}

class OneShotEffects : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        singlyinf_t sized = singly_record(10, 600);
        sized.height = 2.0f;
        sized.size = 1.5f;
        singlyinf_t flash = singly_record(50, kSinglyFlash);
        flash.height = 0.0f;
        singlyinf_t muted = singly_record(60, 600);
        muted.sound_flags = 0x01;
        singlyinf_t half = singly_record(61, 600);
        half.sound_flags = 0x02;
        singlyinf_t both = singly_record(62, 600);
        both.sound_flags = 0x03;
        // The table needs the folder of the base fixture, so it is written after the base SetUp
        // and before a test looks up a record.
        folder_.write("btSingly", test::fld1_of(std::vector<singlyinf_t>{sized, flash, muted, half, both,
                                                                          singly_record(80, kSinglyItem)}));
        recorder_ = std::make_unique<effect_recorder_t>();
    }
    void TearDown() override
    {
        recorder_.reset();
        InterfaceFixture::TearDown();
    }
    // A frame of zero length runs the queue without ageing what it starts.
    void run(const std::shared_ptr<callback_t>& command)
    {
        implement_->back->push(command);
        frame(0.0);
    }

    std::unique_ptr<effect_recorder_t> recorder_;
};

TEST_F(OneShotEffects, AnUnsetRecordPlacesEffectsBesideTheTargetTowardTheSource)
{
    const singlyinf_t record = singly_record(1, 600);
    const auto source = singly_cell(0, 0), target = singly_cell(6, 0);
    const D3DXVECTOR3 at = stratum::rect_world_position(target);
    const D3DXVECTOR3 from = stratum::rect_world_position(source);
    // The place is drawn at random, so a single draw would prove little about the bounds; fifty
    // draws test distance, height and angle together.
    for (int i = 0; i < 50; ++i) {
        const auto entries = singly_entries(record, source, {}, {target}, nullptr);
        ASSERT_EQ(entries.size(), 1u);
        const singly_entry_t& e = entries[0];
        EXPECT_NEAR(std::hypot(e.at.x - at.x, e.at.z - at.z), 1.75f, 1e-4f);
        EXPECT_GE(e.at.y, 1.0f);
        EXPECT_LT(e.at.y, 6.0f);
        EXPECT_FLOAT_EQ(e.scale, 1.0f);
        // Within 95 degrees of the direction back toward the source.
        const float toward = (e.at.x - at.x) * (from.x - at.x) + (e.at.z - at.z) * (from.z - at.z);
        // The dot product divided by both lengths is the cosine of the angle between the effect
        // and the source, seen from the target. The limit of 1.6580628 radians is 95 degrees with
        // a cosine of about -0.087, and because the cosine falls as the angle grows, a smaller
        // angle means a greater value.
        const float cosine = toward / (1.75f * std::hypot(from.x - at.x, from.z - at.z));
        EXPECT_GE(cosine, std::cos(1.6580628f) - 1e-4f);
    }
}

TEST_F(OneShotEffects, FactorsUseTheTargetsVolume)
{
    singlyinf_t record = singly_record(1, 600);
    record.height_factor = 0.5f;
    record.size_factor = 2.0f;
    const auto target = singly_cell(3, 3);
    // Fills in the volume for both units but reports success only for unit 7. Unit 8 must
    // therefore ignore the height of 3 and take the defaults: 0.5 * 7.5 = 3.75, against 0.5 * 3 =
    // 1.5 for unit 7.
    const volume_function_t volume = [](rs_volume_t& v, unit_id_t unit) {
        v = {kNaNf, 3.0f};
        return unit == 7;
    };
    const auto entries = singly_entries(record, target, {7, 8}, {target, target}, volume);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0].at.y, 1.5f);
    EXPECT_FLOAT_EQ(entries[0].scale, 5.0f) << "a NaN size counts as 2.5";
    EXPECT_FLOAT_EQ(entries[1].at.y, 3.75f) << "no volume: the default height 7.5";
    EXPECT_FLOAT_EQ(entries[1].scale, 5.0f);
}

TEST_F(OneShotEffects, TheCommandStartsOneEffectPerTargetThatLivesUntilItEnds)
{
    const std::size_t kept = core_->keeper.size();
    run(play_singly(*implement_, 10, singly_cell(0, 0), {}, {singly_cell(1, 1), singly_cell(2, 2)}, nullptr));
    ASSERT_EQ(recorder_->requests.size(), 2u);
    EXPECT_EQ(recorder_->requests[0].number, 600);
    EXPECT_FLOAT_EQ(recorder_->requests[0].scale, 1.5f);
    EXPECT_FLOAT_EQ(recorder_->requests[0].position.y, 2.0f);
    // The two effects share one entry in the keeper, unlike flashes, which take one per target.
    EXPECT_EQ(core_->keeper.size(), kept + 1);
    *recorder_->done = true;
    frame(0.1);
    EXPECT_EQ(core_->keeper.size(), kept);
}

TEST_F(OneShotEffects, AFlashRecordFlashesOncePerTarget)
{
    const std::size_t kept = core_->keeper.size();
    run(play_singly(*implement_, 50, singly_cell(0, 0), {}, {singly_cell(1, 1), singly_cell(2, 2), singly_cell(3, 3)},
                    nullptr));
    EXPECT_TRUE(recorder_->requests.empty());
    EXPECT_EQ(core_->keeper.size(), kept + 3) << "three overlapping flashes";
}

TEST_F(OneShotEffects, MissingRecordsItemsAndNoTargetsStartNothing)
{
    const std::size_t kept = core_->keeper.size();
    // Three separate reasons to start nothing: id 99 has no record, record 10 gets no target, and
    // record 80 is of the item kind.
    run(play_singly(*implement_, 99, singly_cell(0, 0), {}, {singly_cell(1, 1)}, nullptr));
    run(play_singly(*implement_, 10, singly_cell(0, 0), {}, {}, nullptr));
    run(play_singly(*implement_, 80, singly_cell(0, 0), {}, {singly_cell(1, 1)}, nullptr));
    EXPECT_TRUE(recorder_->requests.empty());
    EXPECT_EQ(core_->keeper.size(), kept);
}

TEST_F(OneShotEffects, OnUnitsPlaysOncePerEntryInOrderAndNothingForNone)
{
    // Record 10 has its own height and size and lands on the centre of the cells, so exact
    // positions can be compared; an unset record would scatter. The two cells differ in x and z,
    // which exposes a swapped order.
    const std::vector<singly_target_t> targets{{4, singly_cell(5, 1)}, {9, singly_cell(2, 6)}};
    implement_->back->push(facade_->singly_on_units(10, singly_cell(0, 0), targets));
    frame(0.0);
    ASSERT_EQ(recorder_->requests.size(), 2u);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const D3DXVECTOR3 at = stratum::rect_world_position(targets[i].cells);
        EXPECT_FLOAT_EQ(recorder_->requests[i].position.x, at.x) << i;
        EXPECT_FLOAT_EQ(recorder_->requests[i].position.z, at.z) << i;
    }
    implement_->back->push(facade_->singly_on_units(10, singly_cell(0, 0), {}));
    frame(0.0);
    EXPECT_EQ(recorder_->requests.size(), 2u);
}

TEST_F(OneShotEffects, SoundFlagsMuteOrHalveTheOpeningSoundsOnly)
{
    mainSettings.MasterVolume = 100;
    mainSettings.SoundVolume = 100;
    const std::int32_t saved = soundEffectLevel;
    // A level that none of the cases produces, so a lowered level left behind cannot pass for the
    // restored one.
    soundEffectLevel = 9000;
    struct case_t {
        std::int32_t id;
        std::int32_t level;  // while the effects start and settle
    };
    // With both flags set, as in record 62, muting wins over halving.
    for (const case_t& c : {case_t{60, 0}, case_t{61, VolumeToAttenuation(0.5)}, case_t{62, 0}}) {
        recorder_->start_levels.clear();
        recorder_->updates.clear();
        recorder_->update_levels.clear();
        run(play_singly(*implement_, c.id, singly_cell(0, 0), {}, {singly_cell(1, 1), singly_cell(2, 2)}, nullptr));
        EXPECT_EQ(recorder_->start_levels, (std::vector<std::int32_t>{c.level, c.level})) << c.id;
        // The flagged records get an extra update of zero length while the level is still lowered,
        // so a sound that begins in the first update is covered as well. Without it that update
        // would come after the level is back.
        ASSERT_EQ(recorder_->updates, std::vector<double>{0.0}) << "one settling update of no time";
        EXPECT_EQ(recorder_->update_levels.front(), c.level);
        EXPECT_EQ(soundEffectLevel, 9000) << "the player's level is back";
    }
    recorder_->updates.clear();
    run(play_singly(*implement_, 10, singly_cell(0, 0), {}, {singly_cell(1, 1)}, nullptr));
    EXPECT_EQ(recorder_->start_levels.back(), 9000);
    EXPECT_TRUE(recorder_->updates.empty()) << "plain records take their first update in the frame's pass";
    soundEffectLevel = saved;
    mainSettings = MainSettings();
}

TEST(OneShotHelpers, OrbitOffsetAndKeyDifference)
{
    const D3DXVECTOR3 ahead = orbit_offset(0.0f, 0.0f, 2.0f);
    EXPECT_NEAR(ahead.z, 2.0f, 1e-6f);
    const D3DXVECTOR3 right = orbit_offset(1.5707964f, 0.0f, 2.0f);
    EXPECT_NEAR(right.x, 2.0f, 1e-6f);
    // A positive second angle points downward, hence the minus sign.
    const D3DXVECTOR3 down = orbit_offset(0.0f, 0.5f, 1.0f);
    EXPECT_NEAR(down.y, -std::sin(0.5f), 1e-6f);
    std::uint32_t a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 3, 4};
    EXPECT_FALSE(key16_differs(a, b));
    // Only the last of the four words differs, which a comparison that stops early would miss.
    b[3] = 5;
    EXPECT_TRUE(key16_differs(a, b));
}

TEST(OneShotHelpers, TheTopEngineOutputReachesTheRangesEnd)
{
    const xorshift128_state_t saved = xorshift128State;
    // With x = 0 the next output is w ^ (w >> 19): 0xffffe000 gives 0xffffffff.
    xorshift128State = {0, 0, 0, 0xFFFFE000u};
    // A copy, because drawing from the global state would advance it and the call below would no
    // longer meet the top output.
    xorshift128_state_t probe = xorshift128State;
    ASSERT_EQ(NextRandom(probe), 0xFFFFFFFFu);
    EXPECT_EQ(random_float_in_range({0.0f, 1.0f}), 1.0f);
    xorshift128State = saved;
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
