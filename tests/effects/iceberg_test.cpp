#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "base/file_names.h"
#include "effect_log_support.h"
#include "effects/classes/iceberg.h"
#include "effects/framework/effect_camera_curve.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/vertex_manager.h"
#include "element_effect_support.h"
#include "graphics/field/model.h"
#include "graphics/model/allocate_hierarchy.h"
#include "graphics/model/d3d_object.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kIcebergAt(0.0f, 0.0f, 30.0f);
const D3DXVECTOR3 kIcebergScale(0.7f, 0.25f, 0.7f);
constexpr float kIcebergSize = 0.35f;

// A spire 60 high whose frame rises from 60 below to its place over one second.
const char kIcebergSpire[] =
    "AnimTicksPerSecond { 30; }\n"
    "Frame spire { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
    " Mesh spire_mesh { 3; -10;0;0;, 10;0;0;, 0;60;0;; 1; 3;0,1,2;;\n"
    "  MeshMaterialList { 1; 1; 0;; Material ice { 0.6;0.8;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n"
    "AnimationSet rise { Animation { {spire} AnimationKey { 2; 2; 0;3;0,-60,0;;, 30;3;0,0,0;;; } } }\n";

std::filesystem::path IcebergModelPath()
{
    std::string path;
    for (char16_t c : CreateFileName(26, u"ice04")) path.push_back(c == u'\\' ? '/' : static_cast<char>(c));
    return path;
}

class iceberg_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    void TearDown() override
    {
        element_effect_test::TearDown();
        std::filesystem::remove(IcebergModelPath());
    }

    static void WriteSpire()
    {
        std::filesystem::create_directories(IcebergModelPath().parent_path());
        std::ofstream(IcebergModelPath(), std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << kIcebergSpire;
    }

    static efEffect::CIceberg* NewIceberg() { return new efEffect::CIceberg(kIcebergAt, kIcebergScale, kIcebergSize); }

    // Moves the iceberg to just before a moment and runs one frame across it.
    static void CrossAt(efEffect::CIceberg& iceberg, double moment)
    {
        iceberg.Elapsed = moment - 0.005;
        UpdateEffects(0.01);
    }

    const played_sound_t* Played(const std::u16string& name) const
    {
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) return &sound;
        return nullptr;
    }
};

TEST_F(iceberg_test, the_iceberg_holds_the_camera_curve_while_it_lives_and_fades_the_field_back_when_it_goes)
{
    WriteSpire();
    efEffect::CIceberg* iceberg = NewIceberg();
    EXPECT_EQ(EffectCameraCurve::Instance().users, 1);
    ASSERT_NE(iceberg->Model.Model(), nullptr);
    EXPECT_NE(Played(u"ef077b"), nullptr);
    UpdateEffects(0.0);
    iceberg->Elapsed = 6.7;
    UpdateEffects(0.05);
    EXPECT_EQ(TasksOf<efEffect::CIceberg>().size(), 1u);
    EXPECT_TRUE(TasksOf<efEffect::CFieldFade>().empty());
    UpdateEffects(0.05);
    EXPECT_TRUE(TasksOf<efEffect::CIceberg>().empty());
    EXPECT_EQ(EffectCameraCurve::Instance().users, 0);
    const auto fades = TasksOf<efEffect::CFieldFade>();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_DOUBLE_EQ(fades[0]->Duration, 1.0);
    EXPECT_FLOAT_EQ(fades[0]->Values[1], 1.0f);
}

TEST_F(iceberg_test, the_model_stands_scaled_at_the_target_in_the_first_pose_of_its_rise)
{
    WriteSpire();
    efEffect::CIceberg* iceberg = NewIceberg();
    CModel* model = iceberg->Model.Model();
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(model->placement._11, kIcebergScale.x);
    EXPECT_FLOAT_EQ(model->placement._22, kIcebergScale.y);
    EXPECT_FLOAT_EQ(model->placement._43, kIcebergAt.z);
    EXPECT_FLOAT_EQ(model->placement._41, 0.0f);
    const D3DXFRAME* spire = D3DXFrameFind(model->object->frameRoot, "spire");
    ASSERT_NE(spire, nullptr);
    EXPECT_NEAR(spire->TransformationMatrix._42, -60.0f, 1e-3);
    EXPECT_FLOAT_EQ(iceberg->Model.BoxMax.y, 60.0f);
}

TEST_F(iceberg_test, its_model_runs_material_callbacks_until_six_point_two_seconds)
{
    WriteSpire();
    efEffect::CIceberg* iceberg = NewIceberg();
    CModel* model = iceberg->Model.Model();
    ASSERT_NE(model, nullptr);
    UpdateEffects(0.0);
    iceberg->Elapsed = 6.1;
    UpdateEffects(0.05);
    EXPECT_NE(model->flags & kModelAdvanced, 0);
    UpdateEffects(0.1);
    EXPECT_EQ(model->flags & kModelAdvanced, 0);
    // A second iceberg on the same shared model runs them again.
    NewIceberg();
    EXPECT_NE(model->flags & kModelAdvanced, 0);
}

TEST_F(iceberg_test, clearing_the_effects_leaves_no_camera_user_and_no_field_fade_behind)
{
    WriteSpire();
    new probe_task_t(16, kUpdateOrdinary, 0.0, kRegisterSlot);
    NewIceberg();
    new probe_task_t(16, kUpdateOrdinary, 0.0, kRegisterSlot);
    NewIceberg();
    EXPECT_EQ(EffectCameraCurve::Instance().users, 2);
    ::ClearTasks();
    EXPECT_EQ(EffectCameraCurve::Instance().users, 0);
    EXPECT_TRUE(TaskTable().empty());
    EXPECT_EQ(LayerTaskCount(16), 0);
}

TEST_F(iceberg_test, without_its_model_the_iceberg_ends_at_its_first_update_logged_once)
{
    // A process of its own: the missing file is remembered for the rest of the process.
    EXPECT_EXIT(
        {
            std::filesystem::remove(IcebergModelPath());
            NewIceberg();
            NewIceberg();
            const bool registered = TasksOf<efEffect::CIceberg>().size() == 2u && Played(u"ef077b") != nullptr;
            UpdateEffects(1.0 / 60.0);
            const bool ended = TasksOf<efEffect::CIceberg>().empty() && EffectCameraCurve::Instance().users == 0;
            ::ClearTasks();
            std::exit(registered && ended && CountInLog("could not be loaded") == 1u ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(iceberg_test, sizes_of_nothing_or_not_a_number_run_the_whole_timeline_to_its_end)
{
    WriteSpire();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct row_t {
        D3DXVECTOR3 scale;
        float size;
    };
    for (const row_t& row : {row_t{{0.0f, 0.0f, 0.0f}, 0.0f}, row_t{{nan, nan, nan}, nan}, row_t{{inf, -inf, inf}, -inf},
                             row_t{{1e30f, 1e30f, 1e30f}, 3e38f}}) {
        ::ClearTasks();
        new efEffect::CIceberg(kIcebergAt, row.scale, row.size);
        RunFrames(7.0, 0.1);
        EXPECT_TRUE(TasksOf<efEffect::CIceberg>().empty()) << row.size;
        EXPECT_EQ(EffectCameraCurve::Instance().users, 0) << row.size;
    }
}

TEST_F(iceberg_test, sparkles_and_chips_fall_from_a_point_rising_from_below_the_ground_to_the_top)
{
    WriteSpire();
    efEffect::CIceberg* iceberg = NewIceberg();
    UpdateEffects(0.0);
    UpdateEffects(0.01);
    const float height = 60.0f * kIcebergScale.y;
    for (CBillboard* bit : LiveParticles(5)) EXPECT_LT(bit->Position.y, kIcebergAt.y - 10.0f * kIcebergSize + 11.0f);
    EXPECT_EQ(LiveParticles(5).size(), 3u);
    delete VertexMgrFor(5);
    iceberg->Elapsed = 1.265;
    UpdateEffects(0.01);
    // The tick at 1.265 s stands a hair under the top; each bit lies within 10 k of it.
    const auto bits = LiveParticles(5);
    ASSERT_EQ(bits.size(), 3u);
    for (CBillboard* bit : bits) EXPECT_NEAR(bit->Position.y, kIcebergAt.y + height, 14.0f);
}

TEST_F(iceberg_test, the_shatter_throws_streaks_and_shards_toward_the_viewer_and_plays_one_sound_quieter)
{
    WriteSpire();
    efEffect::CIceberg* iceberg = NewIceberg();
    UpdateEffects(0.0);
    iceberg->Elapsed = 4.7;
    UpdateEffects(0.1);
    delete VertexMgrFor(5);
    played.clear();
    CrossAt(*iceberg, 4.9);
    std::size_t streaks = 0, shards = 0;
    for (CBillboard* bit : LiveParticles(5)) {
        if (dynamic_cast<CBBAfter*>(bit) != nullptr) {
            ++streaks;
        } else if (bit->StartDesc.uv[2] - bit->StartDesc.uv[0] == 0.5f) {
            ++shards;
            // The quarter at the lower left is never shown.
            EXPECT_FALSE(bit->StartDesc.uv[0] == 0.0f && bit->StartDesc.uv[1] == 0.5f);
        } else {
            continue;
        }
        // The camera looks down +z from the origin: the burst opens toward it.
        EXPECT_LE(bit->Channels[kChannelPosition].a[2], kIcebergAt.z + 1e-3f);
    }
    EXPECT_EQ(streaks, 64u);
    EXPECT_EQ(shards, 64u);
    const played_sound_t* quiet = Played(u"ef382");
    const played_sound_t* full = Played(u"ef376");
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_LT(quiet->attenuation, full->attenuation);
}

TEST_F(iceberg_test, the_crown_sounds_at_two_seconds_and_the_rumble_stops_after_three_point_seven)
{
    WriteSpire();
    efEffect::CIceberg* iceberg = NewIceberg();
    UpdateEffects(0.0);
    iceberg->Elapsed = 1.9;
    UpdateEffects(0.05);
    played.clear();
    CrossAt(*iceberg, 2.0);
    for (const char16_t* name : {u"ef051", u"ef093", u"ef095"}) EXPECT_NE(Played(name), nullptr) << "crown";
    played.clear();
    iceberg->Elapsed = 3.6;
    UpdateEffects(0.2);
    EXPECT_NE(Played(u"ef005"), nullptr);
    played.clear();
    UpdateEffects(0.2);
    EXPECT_EQ(Played(u"ef005"), nullptr);
}

}  // namespace
}  // namespace rothmel::test
