// Effect layers drawn on the OpenGL backend, read back from the picture: layer 5 draws its
// particles at twice their modulated colour, the effect view's fog dims a far billboard toward
// the fog colour, a seeded thunder storm lights the cells it struck and no others, a mirrored
// cut-in shows its picture the other way round, a glaciation's fragments fly outward, a
// spider web's dark disc darkens the ground, and a thrown kunai's pixels move from where it was
// thrown to where it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/random.h"
#include "effect_log_support.h"
#include "effect_mesh_file.h"
#include "effect_test_support.h"
#include "effects/classes/cutin.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/projectile.h"
#include "effects/classes/spider_web.h"
#include "effects/classes/thunder.h"
#include "effects/framework/lightning.h"
#include "effects/framework/billboard.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kSide = 128;

class effects_on_display : public effect_table_test {
protected:
    void SetUp() override
    {
        effect_table_test::SetUp();
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kSide, kSide);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        device_ = d3dApplication->device;
        D3D_SetPerspective(1.0471976f, 1.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        ASSERT_EQ(D3D_CreateTexture(&white_, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
        ASSERT_EQ(white_->ColorFill(nullptr, 0xFFFFFFFFu), D3D_OK);
        device_->SetRenderState(D3DRS_ZENABLE, 0);
        device_->SetRenderState(D3DRS_LIGHTING, 0);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    void TearDown() override
    {
        ::ClearTasks();
        if (white_ != nullptr) white_->Release();
        if (device_ != nullptr) D3D_DestroyApplication();
        effect_table_test::TearDown();
    }

    // A white-textured billboard of the colour, straight ahead at the depth and covering the
    // centre of the screen, drawn alone on the layer of its render type; the centre pixel.
    D3DCOLOR DrawnCentre(std::int32_t renderType, std::uint32_t colour, float depth)
    {
        ::ClearTasks();
        const float half = depth * 0.2f;
        auto* glow = RegisterPrimitive(
            new CBillboard(PrimitiveDesc(D3DXVECTOR3(0.0f, 0.0f, depth), D3DXVECTOR2(half, half), colour), 5.0, renderType));
        EXPECT_NE(glow, nullptr);
        if (glow == nullptr) return 0;
        white_->AddRef();
        glow->Texture = white_;
        glow->DepthTest = false;
        UpdateEffects(0.0);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device_->BeginScene();
        ::DrawEffectLayer(renderType, kAllBits);
        device_->EndScene();
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
        return pixels.size() == kSide * kSide ? pixels[(kSide / 2) * kSide + kSide / 2] : 0;
    }

    static int Green(D3DCOLOR c) { return static_cast<int>((c >> 8) & 0xFF); }

    IDirect3DDevice9Ex* device_ = nullptr;
    D3DTexture* white_ = nullptr;
};

TEST_F(effects_on_display, layer_5_draws_its_particles_twice_as_bright_as_a_plain_layer)
{
    const D3DCOLOR plain = DrawnCentre(9, 0xFF505050u, 30.0f);
    const D3DCOLOR bright = DrawnCentre(5, 0xFF505050u, 30.0f);
    EXPECT_NEAR(Green(plain), 0x50, 3) << std::hex << plain;
    EXPECT_NEAR(Green(bright), 0xA0, 4) << std::hex << bright;
}

TEST_F(effects_on_display, fog_dims_a_far_billboard_and_leaves_a_near_one_bright)
{
    const auto asFloat = [](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    };
    device_->SetRenderState(D3DRS_FOGENABLE, 1);
    device_->SetRenderState(D3DRS_RANGEFOGENABLE, 1);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device_->SetRenderState(D3DRS_FOGSTART, asFloat(10.0f));
    device_->SetRenderState(D3DRS_FOGEND, asFloat(110.0f));
    device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u);
    const D3DCOLOR near = DrawnCentre(9, 0xFFFFFFFFu, 20.0f);
    const D3DCOLOR far = DrawnCentre(9, 0xFFFFFFFFu, 90.0f);
    EXPECT_NEAR(Green(near), 229, 4) << std::hex << near;  // (110 - 20) / 100 of white
    EXPECT_NEAR(Green(far), 51, 4) << std::hex << far;     // (110 - 90) / 100
    device_->SetRenderState(D3DRS_FOGENABLE, 0);
    EXPECT_GT(Green(DrawnCentre(9, 0xFFFFFFFFu, 90.0f)), 250) << "without fog the far billboard is white";
}

// The brightest channel of any pixel within two pixels of a point.
int DisplayBrightestNear(const std::vector<D3DCOLOR>& pixels, float x, float y)
{
    int brightest = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
            if (px < 0 || py < 0 || px >= static_cast<int>(kSide) || py >= static_cast<int>(kSide)) continue;
            const D3DCOLOR c = pixels[static_cast<std::size_t>(py) * kSide + static_cast<std::size_t>(px)];
            brightest = std::max({brightest, static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>((c >> 16) & 0xFF)});
        }
    return brightest;
}

TEST_F(effects_on_display, a_spider_web_darkens_what_lies_under_its_disc)
{
    D3D_SetLookAt(D3DXVECTOR3(0.0f, 42.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    EffectView::Capture();
    auto* web = new efEffect::CSetTrap(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 6.0f);
    for (CPrimitive* piece : web->Particles) {
        if (piece->Texture != nullptr) piece->Texture->Release();
        white_->AddRef();
        piece->Texture = white_;
    }
    // Only the dark disc shows: the web and its ring are made black, which adds nothing.
    for (CPrimitive* piece : {web->Particles[1], web->Particles[2]}) piece->StartDesc.colour = piece->Color = 0u;
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080u, 1.0f, 0);
    device_->BeginScene();
    ::DrawEffectLayer(5, kAllBits);
    device_->EndScene();
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
    ASSERT_EQ(pixels.size(), kSide * kSide);
    const D3DCOLOR under = pixels[(kSide / 2) * kSide + kSide / 2];
    const D3DCOLOR beside = pixels[4 * kSide + 4];
    EXPECT_LT(Green(under), 0x70) << std::hex << under;
    EXPECT_NEAR(Green(beside), 0x80, 3) << std::hex << beside;
}

TEST_F(effects_on_display, a_seeded_thunder_storm_lights_the_cells_it_struck_and_no_others)
{
    const D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f);
    D3D_SetLookAt(D3DXVECTOR3(0.0f, 42.0f, 0.0f), centre, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    EffectView::Capture();
    xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
    auto* storm = new efEffect::CThunder(centre, 0.5f, 0.4f, 0.4f);
    UpdateEffects(0.0);
    UpdateEffects(0.05);
    delete storm;  // five strikes, then let their flashes and balls grow
    UpdateEffects(0.1);
    UpdateEffects(0.1);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device_->BeginScene();
    for (std::int32_t layer = 0; layer < kEffectLayerCount; ++layer) ::DrawEffectLayer(layer, kAllBits);
    device_->EndScene();
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
    ASSERT_EQ(pixels.size(), kSide * kSide);
    bool struck[efEffect::kThunderGridSide][efEffect::kThunderGridSide] = {};
    int strikes = 0;
    for (CEffect* task : TaskTable()) {
        const auto* bolt = dynamic_cast<CLightningVolt*>(task);
        if (bolt == nullptr) continue;
        const int column = static_cast<int>(std::floor(bolt->End.x / 6.0f + 3.0f));
        const int row = static_cast<int>(std::floor(bolt->End.z / 6.0f + 3.0f));
        ASSERT_TRUE(column >= 0 && column < efEffect::kThunderGridSide && row >= 0 && row < efEffect::kThunderGridSide);
        strikes += struck[column][row] ? 0 : 1;
        struck[column][row] = true;
    }
    EXPECT_EQ(strikes, 5);
    EXPECT_FALSE(struck[3][3]) << "the middle cell is never struck";
    for (int column = 0; column < efEffect::kThunderGridSide; ++column)
        for (int row = 0; row < efEffect::kThunderGridSide; ++row) {
            projected_point_t at{};
            const D3DXVECTOR3 cell((static_cast<float>(column) - 2.5f) * 6.0f, 0.0f, (static_cast<float>(row) - 2.5f) * 6.0f);
            ASSERT_TRUE(ProjectPoint(cell, at));
            const int brightest = DisplayBrightestNear(pixels, at.x, at.y);
            if (struck[column][row])
                EXPECT_GT(brightest, 60) << column << "," << row;
            else
                EXPECT_LT(brightest, 10) << column << "," << row;
        }
}

// A cut-in of a picture red on its left and green on its right, drawn plainly or mirrored; the
// colours at a probe left and a probe right of the centre.
std::pair<D3DCOLOR, D3DCOLOR> DrawnCutInProbes(IDirect3DDevice9Ex* device, bool mirrored)
{
    D3DTexture* picture = nullptr;
    EXPECT_EQ(D3D_CreateTexture(&picture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    if (picture == nullptr) return {0, 0};
    const RECT left{0, 0, 2, 4};
    const RECT right{2, 0, 4, 4};
    picture->ColorFill(&left, 0xFFFF0000u);
    picture->ColorFill(&right, 0xFF00FF00u);
    ::ClearTasks();
    D3D_SetViewport(D3DVIEWPORT9{0, 0, kSide, kSide, 0.0f, 1.0f});
    auto* cutIn = new efEffect::CCutIn(7, -1, 0, 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR2(0.1f, 0.1f), 0,
                                       mirrored, false);
    cutIn->Pictures[0] = picture;
    cutIn->PictureScale[0] = {1.0f, 1.0f};
    cutIn->DisplayScale = 1.0f;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    cutIn->Draw();
    device->EndScene();
    cutIn->Pictures[0] = nullptr;
    delete cutIn;
    picture->Release();
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device);
    if (pixels.size() != kSide * kSide) return {0, 0};
    return {pixels[(kSide / 2) * kSide + kSide / 2 - 24], pixels[(kSide / 2) * kSide + kSide / 2 + 24]};
}

TEST_F(effects_on_display, a_mirrored_cut_in_swaps_its_left_and_right)
{
    const auto plain = DrawnCutInProbes(device_, false);
    const auto mirrored = DrawnCutInProbes(device_, true);
    EXPECT_GT((plain.first >> 16) & 0xFF, 128u);
    EXPECT_GT((plain.second >> 8) & 0xFF, 128u);
    EXPECT_GT((mirrored.first >> 8) & 0xFF, 128u);
    EXPECT_GT((mirrored.second >> 16) & 0xFF, 128u);
    EXPECT_LT((mirrored.first >> 16) & 0xFF, 64u);
}

// Whether any pixel within the ring between two radii (pixels) about the screen centre is lit.
bool DisplayRingLit(const std::vector<D3DCOLOR>& pixels, float inner, float outer)
{
    const float centre = static_cast<float>(kSide) / 2.0f;
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = 0; x < kSide; ++x) {
            const float r = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            const D3DCOLOR c = pixels[y * kSide + x];
            if (r >= inner && r < outer && (c & 0xFF) > 24) return true;
        }
    return false;
}

TEST_F(effects_on_display, a_glaciations_fragments_reach_a_farther_ring_later_than_a_nearer_one)
{
    // A late burst, so that the wind and twinkles are gone by then.
    xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
    new efEffect::CGlaciation(D3DXVECTOR3(0.0f, 0.0f, 60.0f), 2.6, 0.0, 0.5f);
    UpdateEffects(0.0);
    constexpr double kStep = 1.0 / 30.0;
    for (int frame = 0; frame < 75; ++frame) UpdateEffects(kStep);
    const auto crystalsStand = [] {
        return std::any_of(TaskTable().begin(), TaskTable().end(),
                           [](CEffect* task) { return dynamic_cast<CEffectModel*>(task) != nullptr; });
    };
    int burstFrame = -1, nearFrame = -1, farFrame = -1;
    for (int frame = 0; frame < 45 && farFrame < 0; ++frame) {
        UpdateEffects(kStep);
        if (crystalsStand()) continue;
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device_->BeginScene();
        for (std::int32_t layer = 0; layer < kEffectLayerCount; ++layer) ::DrawEffectLayer(layer, kAllBits);
        device_->EndScene();
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
        ASSERT_EQ(pixels.size(), kSide * kSide);
        const bool nearLit = DisplayRingLit(pixels, 6.0f, 9.0f), farLit = DisplayRingLit(pixels, 14.0f, 20.0f);
        if (burstFrame < 0) {
            burstFrame = frame;
            EXPECT_FALSE(nearLit || farLit) << "the fragments start where the crystals stood";
        }
        if (nearFrame < 0 && nearLit) nearFrame = frame;
        if (farFrame < 0 && farLit) farFrame = frame;
    }
    ASSERT_GE(burstFrame, 0) << "the crystals burst";
    EXPECT_GT(nearFrame, burstFrame);
    EXPECT_GT(farFrame, nearFrame);
}

// A white blade for the kunai in the object mesh folder: a quad three units long behind the
// model's origin along its y axis, both faces, removed after the test.
class display_kunai_file : public effect_mesh_file_t {
public:
    display_kunai_file()
        : effect_mesh_file_t("display_test_kunai",
                             "Frame blade { Mesh blade_mesh { 4; -1.5;-3;0;, 1.5;-3;0;, 1.5;0;0;, -1.5;0;0;;\n"
                             " 4; 3;0,1,2;, 3;0,2,3;, 3;2,1,0;, 3;3,2,0;;\n"
                             " MeshMaterialList { 1; 4; 0,0,0,0;; Material white { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n")
    {
    }
};

TEST_F(effects_on_display, a_kunais_pixels_move_from_the_source_probe_to_the_target_probe)
{
    ResetEffectLog();  // the file name tables the mesh path is made with
    display_kunai_file file;
    EffectView::Capture();
    const D3DXVECTOR3 from(-15.0f, 0.0f, 60.0f), to(15.0f, 0.0f, 60.0f);
    // Too short a flight to spin: the blade keeps facing the camera.
    auto* kunai = new efEffect::CProjectile(3, from, (from + to) * 0.5f, to, 1.0f, 1.0 / 128.0);
    ASSERT_TRUE(LoadEffectMesh(kunai->Model, u"display_test_kunai", nullptr));
    projected_point_t source{}, target{};
    // The middle of the blade at the throw and at the landing (its lead shrinks from 3 to 0.6).
    ASSERT_TRUE(ProjectPoint(from + D3DXVECTOR3(1.5f, 0.0f, 0.0f), source));
    ASSERT_TRUE(ProjectPoint(to + D3DXVECTOR3(-0.9f, 0.0f, 0.0f), target));
    const auto drawn = [&] {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device_->BeginScene();
        ::DrawEffectLayer(0, kAllBits);
        device_->EndScene();
        return ReadBackBuffer(device_);
    };
    UpdateEffects(0.0);
    const std::vector<D3DCOLOR> thrown = drawn();
    UpdateEffects(1.0 / 128.0);
    const std::vector<D3DCOLOR> landed = drawn();
    ASSERT_EQ(thrown.size(), kSide * kSide);
    ASSERT_EQ(landed.size(), kSide * kSide);
    EXPECT_GT(DisplayBrightestNear(thrown, source.x, source.y), 200);
    EXPECT_LT(DisplayBrightestNear(thrown, target.x, target.y), 10);
    EXPECT_LT(DisplayBrightestNear(landed, source.x, source.y), 10);
    EXPECT_GT(DisplayBrightestNear(landed, target.x, target.y), 200);
}

}  // namespace
}  // namespace rothmel::test
