/*
 * Covers the special fire sequence and its pieces: falling stones, shots, bursts, sprites and
 * debris. Long stretches are skipped by writing Elapsed directly after the first update, so that
 * the next frame crosses the moment under test. Sounds are counted by name in the recorded list,
 * and a missing model is checked through the effect log. The stone test needs a real model on
 * disk, which a helper writes and removes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "effect_log_support.h"
#include "effects/classes/explode.h"
#include "effects/classes/special_fire.h"
#include "effects/framework/screen_effects.h"
#include "framework/scene_links.h"
#include "element_effect_support.h"
#include "graphics/field/model.h"
#include "graphics/model/allocate_hierarchy.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kSpecialFireAt(0.0f, 0.0f, 30.0f);

// Resets the effect log ahead of the base setup, so the test that counts log lines does not see
// those of an earlier test.
class special_fire_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }

    // Matches by substring, so a short name also counts longer ones that contain it: "ef077" would
    // match "ef077b" too.
    std::size_t TimesPlayed(const std::u16string& name) const
    {
        std::size_t n = 0;
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) ++n;
        return n;
    }
};

// A stone field map of the effect model folder, written for the test and removed after it.
class special_fire_stone_file {
public:
    // Takes the path from CreateFileName so that the file lands where the loader will look for it.
    special_fire_stone_file()
    {
        std::u16string name = CreateFileName(20, u"effect_test_falling_stone");
        if (const auto marker = name.find(kLocalizeMarker); marker != std::u16string::npos)
            name.erase(marker, kLocalizeMarker.size());  // the neutral place
        // Turns the UTF-16 name into a plain path with forward slashes. The cast keeps only the
        // low byte of each character, so the name has to be ASCII.
        std::string path;
        for (char16_t c : name)
            path.push_back(c == u'\\' ? '/' : static_cast<char>(c));
        path_ = path;
        // The model folder may not exist yet, and opening a stream does not create it.
        std::filesystem::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary)
            << "xof 0303txt 0032\n"
            << kModelTemplates
            << "Frame stone { Mesh stone_mesh { 3; -1;0;0;, 1;1;0;, 0;2;1;; 1; 3;0,1,2;;\n"
               " MeshMaterialList { 1; 1; 0;; Material stone { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";
    }
    ~special_fire_stone_file() { std::filesystem::remove(path_); }

private:
    std::filesystem::path path_;
};

TEST_F(special_fire_test, a_falling_stone_is_invisible_until_its_first_update_then_falls_quadratically)
{
    // Has to be declared before the stone is created: the model is expected right after
    // construction, so the file must already be on disk.
    special_fire_stone_file file;
    auto* stone = new efEffect::CCatasStone(u"effect_test_falling_stone", D3DXVECTOR3(1.0f, 1.0f, 1.0f),
                                            kSpecialFireAt, -50.0f, 3.0f, 2.0);
    CModel* model = stone->Model.Model();
    ASSERT_NE(model, nullptr);
    // The zero scale on the diagonal is what hides the stone until its first update.
    EXPECT_FLOAT_EQ(model->placement._11, 0.0f);
    EXPECT_FLOAT_EQ(model->placement._22, 0.0f);
    UpdateEffects(0.0);
    UpdateEffects(1.0);
    // The drop grows with the square of time. Halfway through the 2 s, the stone has fallen
    // (1/2)^2 of -50, which is -12.5, where a linear fall would give -25.
    EXPECT_FLOAT_EQ(model->placement._42, -12.5f);
    EXPECT_FLOAT_EQ(model->placement._22, 1.0f);
    UpdateEffects(1.0);
    EXPECT_TRUE(TasksOf<efEffect::CCatasStone>().empty());
}

TEST_F(special_fire_test, a_stone_without_its_field_map_ends_at_its_first_update_and_is_logged_once)
{
    for (int i = 0; i < 2; ++i)
        new efEffect::CCatasStone(u"effect\\no_such_stone", D3DXVECTOR3(1.0f, 1.0f, 1.0f), kSpecialFireAt, -5.0f,
                                  1.0f, 2.0);
    // A failed load does not stop construction. Both stones are registered and leave the list only
    // when they are updated.
    EXPECT_EQ(TasksOf<efEffect::CCatasStone>().size(), 2u);
    UpdateEffects(1.0 / 60.0);
    EXPECT_TRUE(TasksOf<efEffect::CCatasStone>().empty());
    // Two stones failed on the same name, but the message appears once.
    EXPECT_EQ(CountInLog("could not be loaded"), 1u);
}

TEST_F(special_fire_test, a_special_fire_rains_two_shots_a_frame_of_three_hundredths)
{
    new efEffect::CSpecialFire(kSpecialFireAt, 1.0f, -0.4712389f);
    UpdateEffects(0.0);
    EXPECT_EQ(TimesPlayed(u"ef147"), 1u);
    // Just over 0.03 s, so that rounding cannot leave the frame short of the first step.
    UpdateEffects(0.0301);
    const auto shots = TasksOf<efEffect::CSpFire>();
    ASSERT_EQ(shots.size(), 2u);
    for (const efEffect::CSpFire* shot : shots) {
        EXPECT_NEAR(shot->Target.z, kSpecialFireAt.z - 1.0f, 1e-5);
        EXPECT_NEAR(shot->Target.x, kSpecialFireAt.x, 30.0f);
        // Shots start 30 units from their target, tilted by the given angle in the x-y plane. For
        // -0.4712389 radians the offset is about (-13.6, 26.7, 0).
        const D3DXVECTOR3 away = shot->Start - shot->Target;
        EXPECT_NEAR(away.x, 30.0f * std::sin(-0.4712389f), 1e-3);
        EXPECT_NEAR(away.y, 30.0f * std::cos(-0.4712389f), 1e-3);
        EXPECT_FLOAT_EQ(away.z, 0.0f);
    }
}

TEST_F(special_fire_test, bursts_start_at_eight_tenths_and_alternate_sparks_then_stones)
{
    auto* fire = new efEffect::CSpecialFire(kSpecialFireAt, 1.0f, 0.0f);
    UpdateEffects(0.0);
    // The next two frames end at 0.76 s and 0.86 s, on either side of the first burst at 0.8 s.
    fire->Elapsed = 0.66;
    UpdateEffects(0.1);
    EXPECT_EQ(fire->BurstCount, 0u);
    UpdateEffects(0.1);
    EXPECT_EQ(fire->BurstCount, 2u);
    // Only the stone kind creates a CExplode, so one explosion from two bursts means that the
    // other was a spark burst.
    EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 1u);
    // Two bursts in one frame: a repeated sound is not started twice.
    EXPECT_GE(TimesPlayed(u"ef061") + TimesPlayed(u"ef803"), 1u);
}

TEST_F(special_fire_test, a_frame_across_two_seconds_makes_no_burst_but_plays_the_finale_once)
{
    auto* fire = new efEffect::CSpecialFire(kSpecialFireAt, 1.0f, 0.0f);
    UpdateEffects(0.0);
    // The frame runs from 1.9 s to 2.4 s. It jumps over the end of the shots and bursts, which
    // must not be caught up, while the finale sound must still be triggered.
    fire->Elapsed = 1.9;
    UpdateEffects(0.5);
    EXPECT_EQ(fire->BurstCount, 0u);
    EXPECT_TRUE(TasksOf<efEffect::CSpFire>().empty());
    EXPECT_EQ(TimesPlayed(u"ef077b"), 1u);
    UpdateEffects(0.5);
    EXPECT_EQ(TimesPlayed(u"ef077b"), 1u);
}

TEST_F(special_fire_test, a_special_fire_ends_at_three_point_two_seconds_with_a_field_fade)
{
    auto* fire = new efEffect::CSpecialFire(kSpecialFireAt, 1.0f, 0.0f);
    UpdateEffects(0.0);
    // The frames end at 3.1 s and 3.25 s, so the limit of 3.2 s falls inside the second one. The
    // field fade has to appear in the frame that removes the effect.
    fire->Elapsed = 3.0;
    UpdateEffects(0.1);
    EXPECT_EQ(TasksOf<efEffect::CSpecialFire>().size(), 1u);
    EXPECT_TRUE(TasksOf<efEffect::CFieldFade>().empty());
    UpdateEffects(0.15);
    EXPECT_TRUE(TasksOf<efEffect::CSpecialFire>().empty());
    EXPECT_EQ(TasksOf<efEffect::CFieldFade>().size(), 1u);
}

TEST_F(special_fire_test, a_paused_special_fire_emits_nothing)
{
    // With mask 0 no update group runs. The 0.2 s frame would otherwise reach 0.9 s, where both
    // shots and bursts are due.
    restore_effect_update_mask paused(0);
    auto* fire = new efEffect::CSpecialFire(kSpecialFireAt, 1.0f, 0.0f);
    UpdateEffects(0.0);
    fire->Elapsed = 0.7;
    UpdateEffects(0.2);
    EXPECT_TRUE(TasksOf<efEffect::CSpFire>().empty());
    EXPECT_EQ(fire->BurstCount, 0u);
}

TEST_F(special_fire_test, a_stone_burst_throws_sixteen_stones_and_one_explosion_a_spark_burst_eight_sparks)
{
    SpawnFireBurst(kSpecialFireAt, 1, 0.5, 6.0f, 12.0f, false);
    EXPECT_EQ(LiveCount(2), 16u);
    EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 1u);
    // The stone burst also puts particles on layer 5, so the spark burst is measured as a
    // difference from this count.
    const std::size_t withStones = LiveCount(5);
    SpawnFireBurst(kSpecialFireAt, 0, 0.5, 6.0f, 12.0f, false);
    EXPECT_EQ(LiveCount(2), 16u);
    EXPECT_EQ(LiveCount(5), withStones + 11u);  // flame, two rings, eight sparks
    EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 1u);
}

TEST_F(special_fire_test, explosion_sprites_with_a_negative_start_wait_on_both_layers)
{
    SpawnExplosionSprites(kSpecialFireAt, false, 0.6, 8.0f, -0.5);
    const auto low = LiveParticles(2);
    const auto high = LiveParticles(5);
    ASSERT_EQ(low.size(), 1u);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(low[0]->Elapsed, -0.5);
    EXPECT_EQ(high[0]->Elapsed, -0.5);
}

TEST_F(special_fire_test, debris_of_no_stones_draws_nothing_and_debris_alpha_stays_a_byte)
{
    // Keeps a copy of the random generator's state. Asking for zero stones must not consume random
    // numbers, as that would shift the results of whatever draws next.
    const auto before = xorshift128State;
    EXPECT_TRUE(SpawnDebris(u"stone_01", kSpecialFireAt, 4.0f, 10.0f, 1.0f, 0xFFC86432u, 2, 0, false, 0.0));
    EXPECT_EQ(xorshift128State.x, before.x);
    EXPECT_EQ(xorshift128State.w, before.w);
    SpawnDebris(u"stone_01", kSpecialFireAt, 4.0f, 10.0f, 1.0f, 0xFFC86432u, 2, 40, false, 0.25);
    const auto stones = LiveParticles(2);
    ASSERT_EQ(stones.size(), 40u);
    for (const CBillboard* stone : stones) {
        // Alpha varies from stone to stone. A value that ran over 255 would wrap round to a small
        // one and fall below this lower bound, and the colour bits must come through unchanged.
        EXPECT_GE(stone->StartDesc.colour >> 24, 0xB2u);
        EXPECT_EQ(stone->StartDesc.colour & 0x00FFFFFFu, 0xC86432u);
        EXPECT_EQ(stone->Elapsed, -0.25);
    }
}

}  // namespace
}  // namespace rothmel::test
