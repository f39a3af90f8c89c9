/*
 * Drives the stone shower CCatastrophe and the tornado CTempest through their timelines and checks
 * the stones, bolts, fades, sounds and camera hold they produce. The fixture writes small text
 * model files where the effect loader looks for them, and removes them afterwards. Tests that need
 * a working tornado must call WriteFunnel before constructing it, since the model is loaded in the
 * constructor. To reach a late moment, a test usually runs one update of zero length, writes
 * Elapsed directly, then takes a short step across the threshold. The camera curve's user count is
 * shared by both effects and must return to zero however they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "effect_log_support.h"
#include "effects/classes/catastrophe.h"
#include "effects/classes/special_fire.h"
#include "effects/framework/effect_camera_curve.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/screen_effects.h"
#include "element_effect_support.h"
#include "graphics/field/model.h"
#include "graphics/model/allocate_hierarchy.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"

namespace rothmel::test {
namespace {

// No coordinate is zero, so a result that forgets to add the target position shows up in the
// comparisons.
const D3DXVECTOR3 kCatastropheAt(10.0f, 2.0f, 40.0f);

// A funnel wall of four vertices, two on the ground and two 10 high, 8 wide and 6 deep, with
// vertex colours of full alpha.
const char kCatastropheFunnel[] =
    "Frame funnel { Mesh funnel_mesh { 4; -4;0;-3;, 4;0;3;, -4;10;3;, 4;10;-3;; 2; 3;0,1,2;, 3;1,3,2;;\n"
    " MeshVertexColors { 4; 0;1;1;1;1;, 1;1;1;1;1;, 2;1;1;1;1;, 3;1;1;1;1;; }\n"
    " MeshMaterialList { 1; 2; 0,0;; Material wind { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";
const char kCatastropheStone[] =
    "Frame stone { Mesh stone_mesh { 3; -1;0;0;, 1;1;0;, 0;2;1;; 1; 3;0,1,2;;\n"
    " MeshMaterialList { 1; 1; 0;; Material rock { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";

// Turns the program's own file name into a path the test can write to. Backslashes become slashes,
// and the cast narrows each UTF-16 unit to one char, so names here must stay within ASCII.
std::filesystem::path CatastropheFilePath(std::int32_t kind, const char16_t* name)
{
    std::u16string path = CreateFileName(kind, name);
    if (const auto marker = path.find(kLocalizeMarker); marker != std::u16string::npos)
        path.erase(marker, kLocalizeMarker.size());  // the neutral place
    std::string out;
    for (char16_t c : path) out.push_back(c == u'\\' ? '/' : static_cast<char>(c));
    return out;
}

class catastrophe_test : public element_effect_test {
protected:
    void SetUp() override
    {
        // The log and the record of missing files are both cleared first, because one test counts
        // the load failures logged for an absent model. The two stone models are written for every
        // test, but the funnel is not, so its absence can be tested too.
        ResetEffectLog();
        ForgetMissingEffectFiles();
        element_effect_test::SetUp();
        Write(CatastropheFilePath(20, u"effect\\space_stone01"), kCatastropheStone);
        Write(CatastropheFilePath(20, u"effect\\space_stone02"), kCatastropheStone);
    }
    void TearDown() override
    {
        element_effect_test::TearDown();
        // Only the files are removed; directories created by Write stay. Removing a path that was
        // written twice does no harm, as the second call just returns false.
        for (const std::filesystem::path& path : written_) std::filesystem::remove(path);
        ForgetMissingEffectFiles();
    }

    void Write(const std::filesystem::path& path, const char* body)
    {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before an effect tries to read the file.
        std::ofstream(path, std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << body;
        written_.push_back(path);
    }
    void WriteFunnel() { Write(CatastropheFilePath(26, u"eftest_tornad"), kCatastropheFunnel); }

    std::size_t TimesPlayed(const std::u16string& name) const
    {
        std::size_t n = 0;
        // The added dot ties the end of the name to the extension: asking for "ef147" does not
        // count a file called "ef147b".
        for (const played_sound_t& sound : played)
            if (sound.path.find(name + u".") != std::u16string::npos) ++n;
        return n;
    }

    // The alpha of each vertex of the funnel, in file order.
    static std::vector<std::uint32_t> FunnelAlphas(const EffectFieldModel& model)
    {
        D3DFrame* frame = model.Model()->object->frameRoot;
        // The mesh may hang on the root frame itself or on its first child, so both places are
        // tried.
        D3DMesh* container = frame->Container() != nullptr ? frame->Container() : frame->FirstChild()->Container();
        ID3DXMesh* mesh = container->MeshData.pMesh;
        const std::int32_t colour = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0);
        std::vector<std::uint32_t> out;
        void* data = nullptr;
        // Without a colour element, or when the lock fails, the result is empty. Callers compare
        // the size or the whole list, so that shows up as a failed test.
        if (colour < 0 || FAILED(mesh->LockVertexBuffer(0, &data))) return out;
        for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v) {
            std::uint32_t c = 0;
            // A vertex is found by stride and the colour by its offset inside it. A D3DCOLOR keeps
            // alpha in its top byte, hence the shift by 24.
            std::memcpy(&c, static_cast<std::uint8_t*>(data) + v * mesh->GetNumBytesPerVertex() + colour, 4);
            out.push_back(c >> 24);
        }
        mesh->UnlockVertexBuffer();
        return out;
    }

private:
    std::vector<std::filesystem::path> written_;
};

TEST_F(catastrophe_test, a_frame_over_two_and_four_seconds_plays_the_rumble_once)
{
    struct catastrophe_rumble_t {
        double from;
        double dt;
        std::size_t rumbles;
    };
    const catastrophe_rumble_t cases[] = {
        {1.9, 2.2, 1},   // over 2.0 and 4.0 at once
        {1.95, 0.1, 1},  // over 2.0
        {3.95, 0.1, 1},  // over 4.0
        {4.4, 1.7, 1},   // begun before 4.5, over 6.0
        {4.5, 1.7, 0},   // begun at 4.5: no more rumbles
        {2.05, 1.9, 0},  // between two multiples
    };
    for (const catastrophe_rumble_t& c : cases) {
        ::ClearTasks();
        // Sounds are cleared along with the tasks, so a rumble from one case cannot be counted in
        // the next.
        played.clear();
        auto* shower = new efEffect::CCatastrophe(kCatastropheAt, 1.0f);
        UpdateEffects(0.0);
        // Elapsed is set after the zero-length update, so the measured frame runs from exactly
        // c.from to c.from + c.dt. In the first case that is 1.9 to 4.1, which crosses two
        // multiples of 2 yet must give a single rumble.
        shower->Elapsed = c.from;
        UpdateEffects(c.dt);
        EXPECT_EQ(TimesPlayed(u"ef077b"), c.rumbles) << c.from << " + " << c.dt;
        EXPECT_EQ(TimesPlayed(u"ef147"), c.rumbles) << c.from << " + " << c.dt;
        EXPECT_EQ(TimesPlayed(u"ef148"), c.rumbles) << c.from << " + " << c.dt;
    }
}

TEST_F(catastrophe_test, stones_rise_every_three_hundredths_from_below_a_disc_around_the_target)
{
    constexpr float size = 2.0f;
    new efEffect::CCatastrophe(kCatastropheAt, size);
    UpdateEffects(0.0);
    RunFrames(0.5);
    const auto stones = TasksOf<efEffect::CCatasStone>();
    // Ticks at 0.03, 0.06 and so on up to 0.48 make sixteen; the next, at 0.51, lies beyond the
    // half second. No stone lasts less than 2.4 s, so none has left the table yet and the count
    // equals the number made.
    EXPECT_EQ(stones.size(), 16u);  // 0.03 s to 0.48 s
    for (const efEffect::CCatasStone* stone : stones) {
        const float k = stone->Scale.x;
        EXPECT_GE(k, 1.2f * size);
        EXPECT_LT(k, 1.8f * size);
        EXPECT_EQ(stone->Scale.z, k);
        EXPECT_GE(stone->Scale.y, 0.7f * k - 1e-4f);
        EXPECT_LT(stone->Scale.y, 1.4f * k + 1e-4f);
        // The start depth follows the stone's height scale, so taller stones begin deeper. With
        // Scale.y at 3 the drop is 67.5, which puts the start at y = -65.5 and makes Fall 180.
        const float drop = 22.5f * stone->Scale.y;
        EXPECT_NEAR(stone->StartPosition.y, kCatastropheAt.y - drop, 1e-3);
        EXPECT_NEAR(stone->Fall, drop + 112.5f, 1e-3);
        EXPECT_LE(std::hypot(stone->StartPosition.x - kCatastropheAt.x, stone->StartPosition.z - kCatastropheAt.z),
                  45.0f * size + 1e-3f);
        EXPECT_GE(stone->Duration, 2.4);
        EXPECT_LT(stone->Duration, 3.6);
    }
}

TEST_F(catastrophe_test, blasts_run_from_fifty_five_hundredths_until_six_seconds)
{
    auto* shower = new efEffect::CCatastrophe(kCatastropheAt, 1.0f);
    UpdateEffects(0.0);
    // The steps end at 0.54 and 0.64, on either side of the first blast.
    shower->Elapsed = 0.44;
    UpdateEffects(0.1);
    EXPECT_EQ(shower->BlastCount, 0);
    UpdateEffects(0.1);
    EXPECT_EQ(shower->BlastCount, 1);
    // Jumping from 0.64 to 5.85 must add a single blast at 5.95, not a backlog for the skipped
    // seconds. The last step ends at 6.05, past the limit, and adds none.
    shower->Elapsed = 5.85;
    UpdateEffects(0.1);
    EXPECT_EQ(shower->BlastCount, 2);
    UpdateEffects(0.1);
    EXPECT_EQ(shower->BlastCount, 2);
}

TEST_F(catastrophe_test, the_shower_holds_the_camera_curve_until_it_ends_then_fades_the_field_back)
{
    auto* shower = new efEffect::CCatastrophe(kCatastropheAt, 1.0f);
    // The hold on the camera curve is taken by the constructor, before any update has run.
    EXPECT_EQ(EffectCameraCurve::Instance().users, 1);
    EXPECT_EQ(shower->Resources.textures.size(), 0u);  // no "explo_16" here: it runs without
    UpdateEffects(0.0);
    // The steps end at 7.45, where the shower still runs, and at 7.55, where it must be gone, have
    // released the camera and have left one fade behind.
    shower->Elapsed = 7.4;
    UpdateEffects(0.05);
    EXPECT_EQ(TasksOf<efEffect::CCatastrophe>().size(), 1u);
    EXPECT_TRUE(TasksOf<efEffect::CFieldFade>().empty());
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CCatastrophe>().empty());
    EXPECT_EQ(EffectCameraCurve::Instance().users, 0);
    const auto fades = TasksOf<efEffect::CFieldFade>();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]->Duration, 1.0);
    // The tornado's fade carries 0 in this same slot; the shower's carries 1, since it brings the
    // field back.
    EXPECT_EQ(fades[0]->Values[1], 1.0f);
}

TEST_F(catastrophe_test, clearing_the_effects_mid_storm_leaves_no_task_and_no_camera_user)
{
    WriteFunnel();
    new efEffect::CCatastrophe(kCatastropheAt, 1.0f);
    new efEffect::CTempest(kCatastropheAt, 1.0f);
    UpdateEffects(0.0);
    RunFrames(2.0);
    // One user comes from each effect, and at 2 s neither is near its own end. Clearing the table
    // must therefore release the camera as the tasks are destroyed, not just when they finish
    // normally.
    EXPECT_EQ(EffectCameraCurve::Instance().users, 2);
    ::ClearTasks();
    EXPECT_EQ(EffectCameraCurve::Instance().users, 0);
    EXPECT_TRUE(TaskTable().empty());
}

TEST_F(catastrophe_test, a_tornado_without_its_model_ends_at_its_first_update_logged_once)
{
    new efEffect::CTempest(kCatastropheAt, 1.0f);
    new efEffect::CTempest(kCatastropheAt, 1.0f);
    // Both tornadoes count as camera users although their model failed to load, so the first
    // update has to give the hold back as it ends them. The opening sound, which a tornado with a
    // model plays on construction, must be absent.
    EXPECT_EQ(EffectCameraCurve::Instance().users, 2);
    EXPECT_EQ(TimesPlayed(u"ef077b"), 0u);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<efEffect::CTempest>().empty());
    EXPECT_EQ(EffectCameraCurve::Instance().users, 0);
    EXPECT_EQ(CountInLog("could not be loaded"), 1u);
}

TEST_F(catastrophe_test, a_tornado_measures_its_placed_funnel_and_starts_it_transparent)
{
    WriteFunnel();
    auto* tornado = new efEffect::CTempest(kCatastropheAt, 0.5f);
    ASSERT_NE(tornado->Model.Model(), nullptr);
    EXPECT_FLOAT_EQ(tornado->Radius, 2.5f);  // diagonal 10 of 8 by 6, halved, times 0.5
    EXPECT_FLOAT_EQ(tornado->Height, 5.0f);
    // D3DX matrices use row vectors: scale sits on the diagonal and translation in the fourth row,
    // so _41 and _43 are x and z.
    const D3DXMATRIX& placed = tornado->Model.Model()->placement;
    EXPECT_FLOAT_EQ(placed._11, 0.5f);
    EXPECT_FLOAT_EQ(placed._22, 0.5f);
    EXPECT_FLOAT_EQ(placed._41, kCatastropheAt.x);
    EXPECT_FLOAT_EQ(placed._43, kCatastropheAt.z);
    // The file gives all four vertices full alpha, so zeros here prove the constructor has cleared
    // them. Otherwise the whole funnel would flash up before the wipe begins.
    EXPECT_EQ(FunnelAlphas(tornado->Model), (std::vector<std::uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(TimesPlayed(u"ef077b"), 1u);
}

TEST_F(catastrophe_test, the_funnel_is_wiped_in_from_its_top_and_out_from_its_bottom)
{
    WriteFunnel();
    struct catastrophe_wipe_t {
        double at;
        std::uint32_t bottom;
        std::uint32_t top;
    };
    // Bottom alpha a - 2, top a; a = 1.5 t for t = e - 0.8 below 2, 1.5 (6.2 - t) from 5 on.
    const catastrophe_wipe_t cases[] = {
        {0.5, 0, 0},       // nothing before 0.8 s
        {1.3, 0, 191},     // a = 0.75
        {2.3, 63, 255},    // a = 2.25
        {2.7, 216, 255},   // a = 2.85
        {4.0, 255, 255},   // held
        {6.3, 63, 255},    // a = 2.25 on the way out
        {6.9, 0, 255},     // a = 1.35
    };
    for (const catastrophe_wipe_t& c : cases) {
        ::ClearTasks();
        auto* tornado = new efEffect::CTempest(kCatastropheAt, 1.0f);
        UpdateEffects(0.0);
        // Elapsed stops 0.01 short, so that the following update lands on c.at and computes the
        // alphas for that moment.
        tornado->Elapsed = c.at - 0.01;
        UpdateEffects(0.01);
        const std::vector<std::uint32_t> alphas = FunnelAlphas(tornado->Model);
        ASSERT_EQ(alphas.size(), 4u);
        // Vertices 0 and 1 stand on the ground, 2 and 3 at the top. At 2.3 s, t is 1.5 and a is
        // 2.25, so the ground gets 0.25, about 63 of 255, while the top is capped at 255. The
        // tolerance of 1 accepts rounding as well as truncation.
        EXPECT_NEAR(static_cast<double>(alphas[0]), c.bottom, 1.0) << c.at;
        EXPECT_NEAR(static_cast<double>(alphas[1]), c.bottom, 1.0) << c.at;
        EXPECT_NEAR(static_cast<double>(alphas[2]), c.top, 1.0) << c.at;
        EXPECT_NEAR(static_cast<double>(alphas[3]), c.top, 1.0) << c.at;
    }
}

TEST_F(catastrophe_test, the_tornado_fades_the_field_at_one_and_a_half_seconds_and_ends_at_seven)
{
    WriteFunnel();
    auto* tornado = new efEffect::CTempest(kCatastropheAt, 1.0f);
    UpdateEffects(0.0);
    // Steps to 1.49 and 1.51 bracket the fade; further down, 6.99 and 7.01 bracket the end in the
    // same way.
    tornado->Elapsed = 1.45;
    UpdateEffects(0.04);
    EXPECT_TRUE(TasksOf<efEffect::CFieldFade>().empty());
    UpdateEffects(0.02);
    const auto fades = TasksOf<efEffect::CFieldFade>();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]->Values[1], 0.0f);
    tornado->Elapsed = 6.95;
    UpdateEffects(0.04);
    EXPECT_EQ(TasksOf<efEffect::CTempest>().size(), 1u);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CTempest>().empty());
    EXPECT_EQ(EffectCameraCurve::Instance().users, 0);
}

TEST_F(catastrophe_test, lightning_runs_down_inside_the_funnel_while_unscaled_stones_rain_around_it)
{
    WriteFunnel();
    constexpr float size = 3.0f;
    auto* tornado = new efEffect::CTempest(kCatastropheAt, size);
    UpdateEffects(0.0);
    tornado->Elapsed = 2.19;
    UpdateEffects(0.02);  // t = 1.41: the first lightning tick
    const auto bolts = TasksOf<CLightningVolt>();
    ASSERT_EQ(bolts.size(), 2u);
    // These repeat the measured funnel times the size: radius 15 and height 30. Bolts must then
    // land between 1.5 and 10.5 from the axis, running from y = 32 through 17 down to 2.
    const float radius = 5.0f * size, height = 10.0f * size;
    for (const CLightningVolt* bolt : bolts) {
        const float reach = std::hypot(bolt->End.x - kCatastropheAt.x, bolt->End.z - kCatastropheAt.z);
        EXPECT_GE(reach, 0.1f * radius - 1e-3f);
        EXPECT_LE(reach, 0.7f * radius + 1e-3f);
        EXPECT_FLOAT_EQ(bolt->Start.y, kCatastropheAt.y + height);
        EXPECT_FLOAT_EQ(bolt->Middle.y, kCatastropheAt.y + 0.5f * height);
        EXPECT_FLOAT_EQ(bolt->End.y, kCatastropheAt.y);
    }
    EXPECT_EQ(bolts[0]->Width, 1.0f);
    EXPECT_EQ(bolts[1]->Width, 0.5f);
    const auto stones = TasksOf<efEffect::CCatasStone>();
    ASSERT_EQ(stones.size(), 1u);
    const float ring = std::hypot(stones[0]->StartPosition.x - kCatastropheAt.x, stones[0]->StartPosition.z - kCatastropheAt.z);
    // The size of 3 must not reach the stones: the ring stays at 80 and the scale between 0.6 and
    // 0.9. A stone with Scale.y of 0.7 has a Fall of 148.
    EXPECT_LE(ring, 80.0f + 1e-3f);
    EXPECT_GE(stones[0]->Scale.x, 0.6f);
    EXPECT_LT(stones[0]->Scale.x, 0.9f);
    EXPECT_NEAR(stones[0]->Fall, 40.0f * stones[0]->Scale.y + 120.0f, 1e-3);
    // Only the tornado's clock jumps; the tasks already made age by just 0.1 s. The bolts go from
    // two to four while the stone count stays at one.
    tornado->Elapsed = 4.35;
    UpdateEffects(0.1);  // t = 3.55: lightning goes on, the stones have stopped
    EXPECT_EQ(TasksOf<efEffect::CCatasStone>().size(), 1u);
    EXPECT_EQ(TasksOf<CLightningVolt>().size(), 4u);
}

TEST_F(catastrophe_test, the_tornado_sounds_at_its_start_and_three_later_moments)
{
    WriteFunnel();
    new efEffect::CTempest(kCatastropheAt, 1.0f);
    UpdateEffects(0.0);
    // The constructor has already played "ef077b", so the list is emptied here and the counts
    // below cover later sounds only. They are cumulative: "ef940b" reaches 2 by 4.85 s, and
    // "ef077b" reaches 2 by 5.85 s.
    played.clear();
    RunFrames(0.75);
    EXPECT_TRUE(played.empty());
    RunFrames(0.1);
    EXPECT_EQ(TimesPlayed(u"ef117b"), 1u);
    EXPECT_EQ(TimesPlayed(u"ef940b"), 1u);
    RunFrames(4.0);  // to 4.85 s
    EXPECT_EQ(TimesPlayed(u"ef077b"), 1u);
    EXPECT_EQ(TimesPlayed(u"ef940b"), 2u);
    RunFrames(1.0);
    EXPECT_EQ(TimesPlayed(u"ef077b"), 2u);
}

}  // namespace
}  // namespace rothmel::test
