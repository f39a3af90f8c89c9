// A sprite body in the scene's layers on the recording device: the cells each layer draws, the
// fade into linear fog, the stencilled fog tint of the opaque texels, and the additive cells at
// a partner placement.
#include "presentation/puppet/sprite_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "framework/camera.h"
#include "framework/recording_device.h"
#include "framework/render_param.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_state.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::puppet {
namespace {

// Laid over the raw bytes of a recorded sprite draw, so field order and the size of 28 bytes must
// match the vertex format the sprite draws with.
struct screen_vertex_t {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

// The tint quad's vertices have no texture coordinates, hence 20 bytes each. Reading them as
// screen_vertex_t would misplace all corners after the first.
struct tint_vertex_t {
    float x, y, z, rhw;
    std::uint32_t colour;
};

// The blends of the test sprite's cells, one cell each, every one a different width.
constexpr std::int32_t kBlends[] = {0, 2, 3, 4};
// The tint keeps the low 24 bits of this colour and replaces the top byte with its own alpha.
constexpr std::uint32_t kFogColour = 0xFF204060u;

// Builds one texture and one cell for each blend. Attach comes before ReleaseSpriteData because
// the sprite goes on using the data after this function lets go of it.
sprite::ISprite* layered_sprite()
{
    auto* data = new sprite::SpriteData;
    for (const std::int32_t blend : kBlends) {
        data->contents.textures.push_back({"cells.png", blend});
        sprite::SpriteCell cell;
        // Index of the texture pushed just above, so a cell takes its blend from its own texture.
        cell.texture = static_cast<std::uint16_t>(data->contents.textures.size() - 1);
        cell.frame = 1;
        // Blends 0, 2, 3 and 4 give widths of 16, 48, 64 and 80, which is what lets blend_of tell
        // the draws apart.
        cell.right = 16 * (blend + 1);
        cell.bottom = 64;
        cell.offsetX = -8;
        cell.offsetY = -64;
        data->contents.cells.push_back(cell);
    }
    sprite::CompileAnimation("STAND", "p1", {}, data->contents);
    auto* made = new sprite::ISprite;
    made->Attach(data);
    sprite::ReleaseSpriteData(data);
    return made;
}

// Stands in for the puppet that owns the part: a test sets the placement or the inversion
// directly, and draw_part asks for them through the interface.
class test_owner_t final : public render_owner_t {
public:
    bool has_placement() const override { return placement.has_value(); }
    // Dereferences the optional, so it may be called only while has_placement() is true. The eye
    // position is ignored because the test supplies the finished pose.
    partner_pose_t partner_placement(const D3DXVECTOR3&) const override { return *placement; }
    bool check_invert() override { return invert; }

    std::optional<partner_pose_t> placement;
    bool invert = false;
};

class SpritePartDraw : public ::testing::Test {
protected:
    // Sets up one camera for all tests, then measures how wide each blend's cell is on screen at
    // the origin. Those widths are the key by which later draws are recognised.
    SpritePartDraw() : part_(layered_sprite(), 0)
    {
        D3D_SetViewport(D3DVIEWPORT9{0, 0, 1280, 720, 0.0f, 1.0f});
        D3D_SetPerspective(0.8f, 1280.0f / 720.0f, 1.0f, 100.0f);
        D3D_SetLookAt(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
        // Must follow the projection and look-at calls and come before viewProj is copied below,
        // or view_ would carry a stale matrix.
        D3D_UpdateViewMatrices();
        view_.eye = D3DXVECTOR3(0, 0, -10);
        view_.viewport = D3DVIEWPORT9{0, 0, 1280, 720, 0.0f, 1.0f};
        view_.view_projection = d3dApplication->viewProj;
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which GoogleTest
        // does not support in a constructor.
        EXPECT_TRUE(part_.play(name_t("STAND"), 1.0, false));
        part_.place(part_pose_t{D3DXVECTOR3(0, 0, 0), 1.0f, 1.0f, 0.0f, 0.0f, 0xFFFFFFFFu});
        for (const std::int32_t blend : kBlends) {
            // Cleared before each measurement so that draw 0 is the one just made.
            device_.log().Clear();
            part_.sprite()->Draw3D(blend);
            widths_[blend] = width(0);
        }
        // Drops the last measuring draw, so tests count their own draws from 0.
        device_.log().Clear();
    }

    // Start and end are floats, but render states are 32-bit integers, so FloatState passes them
    // on as bits. The mode is reset to linear on each call.
    void fog(bool on, float start, float end)
    {
        device_.device()->SetRenderState(D3DRS_FOGENABLE, on ? 1u : 0u);
        device_.device()->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        device_.device()->SetRenderState(D3DRS_FOGSTART, gfx::FloatState(start));
        device_.device()->SetRenderState(D3DRS_FOGEND, gfx::FloatState(end));
        device_.device()->SetRenderState(D3DRS_FOGCOLOR, kFogColour);
    }
    void draw(std::int32_t layer, std::uint32_t alpha = 255)
    {
        render::param_t param;
        param.view = &view_;
        param.layer = layer;
        part_.draw_part(param, alpha, owner_);
    }
    // at() throws when there are fewer draws than expected, which fails the test instead of
    // reading past the log.
    const gfx::recorded_draw_t& recorded(std::size_t at) const { return device_.log().draws.at(at); }
    // Returns a copy, so the result stays valid when the log is cleared or grows. Suits sprite
    // draws only; the tint quad has the shorter vertex.
    std::vector<screen_vertex_t> vertices(std::size_t at) const
    {
        const auto& bytes = recorded(at).vertices;
        const auto* first = reinterpret_cast<const screen_vertex_t*>(bytes.data());
        return {first, first + bytes.size() / sizeof(screen_vertex_t)};
    }
    float width(std::size_t at) const
    {
        float low = 1e9f, high = -1e9f;
        for (const screen_vertex_t& v : vertices(at)) {
            low = std::min(low, v.x);
            high = std::max(high, v.x);
        }
        return high - low;
    }
    // The blend of the cell a draw placed, known by its width.
    std::int32_t blend_of(std::size_t at) const
    {
        // The tolerance is a hundredth of a pixel. The match relies on the sprite standing where
        // the constructor measured it, since another depth or scale changes the width.
        for (const auto& [blend, w] : widths_)
            if (std::fabs(w - width(at)) < 0.01f)
                return blend;
        return -1;
    }
    std::vector<std::int32_t> drawn_blends() const
    {
        std::vector<std::int32_t> blends;
        for (std::size_t at = 0; at < device_.log().draws.size(); ++at)
            blends.push_back(blend_of(at));
        return blends;
    }

    // Declared first, so the device exists before the part is built and is destroyed after it.
    test::recording_device_t device_;
    sprite_part_t part_;
    camera_view_t view_;
    test_owner_t owner_;
    std::map<std::int32_t, float> widths_;
};

// One scene layer, with or without the late pass, and what it should draw. An empty depth_writes
// list leaves the depth state unchecked.
struct layer_case_t {
    const char* label;
    std::int32_t layer;
    bool late;
    std::vector<std::int32_t> blends;       // the cells drawn, in order
    std::vector<std::uint32_t> depth_writes;  // of the draws, when they matter
};

class SpritePartLayers : public SpritePartDraw, public ::testing::WithParamInterface<layer_case_t> {};

// The opaque cell is drawn twice, first writing depth and then not, so blend 0 appears as {0, 0}.
// The late pass moves both draws from layer 1 to layer 5, where they precede the additive cell of
// blend 2.
TEST_P(SpritePartLayers, EachLayerDrawsTheCellsOfItsBlendWithTheDeviceFogOff)
{
    const layer_case_t& c = GetParam();
    part_.set_late_pass(c.late);
    fog(true, 5.0f, 15.0f);  // on, but this body does not fade into it
    draw(c.layer);
    EXPECT_EQ(drawn_blends(), c.blends);
    for (std::size_t at = 0; at < c.depth_writes.size(); ++at)
        EXPECT_EQ(recorded(at).render[D3DRS_ZWRITEENABLE], c.depth_writes[at]) << "draw " << at;
    for (std::size_t at = 0; at < device_.log().draws.size(); ++at) {
        EXPECT_EQ(recorded(at).render[D3DRS_FOGENABLE], 0u) << "draw " << at;
        EXPECT_EQ(recorded(at).render[D3DRS_STENCILENABLE], 0u) << "draw " << at;
    }
    // The draws above ran with fog disabled, so this reads the live device to see that the
    // caller's setting was put back.
    EXPECT_EQ(device_.render_state(D3DRS_FOGENABLE), 1u) << "the fog is back";
    EXPECT_EQ(part_.sprite()->flags & sprite::kSpriteShown, 0u);
}

// Blends 3, 2 and 4 belong to layers 3, 5 and 6. Layers 0 and 4 must leave the log empty.
INSTANTIATE_TEST_SUITE_P(
    Layers, SpritePartLayers,
    ::testing::Values(layer_case_t{"opaque", 1, false, {0, 0}, {1, 0}}, layer_case_t{"opaque_late", 1, true, {}, {}},
                      layer_case_t{"multiplying", 3, false, {3}, {}}, layer_case_t{"additive", 5, false, {2}, {}},
                      layer_case_t{"additive_late", 5, true, {0, 0, 2}, {1, 0}}, layer_case_t{"inverse_multiplying", 6, false, {4}, {}},
                      layer_case_t{"shadows", 0, false, {}, {}}, layer_case_t{"trails", 4, false, {}, {}}),
    [](const ::testing::TestParamInfo<layer_case_t>& info) { return std::string(info.param.label); });

// The two tests are complements: at a reference of 128, an alpha of 129 passes GREATER and an
// alpha of 128 passes LESSEQUAL. No texel is drawn by both passes or missed by both.
TEST_F(SpritePartDraw, TheTwoPassesTestAlphaBothWays)
{
    draw(1, 255);
    ASSERT_EQ(device_.log().draws.size(), 2u);
    EXPECT_EQ(recorded(0).render[D3DRS_ALPHAFUNC], static_cast<std::uint32_t>(D3DCMP_GREATER));
    EXPECT_EQ(recorded(1).render[D3DRS_ALPHAFUNC], static_cast<std::uint32_t>(D3DCMP_LESSEQUAL));
    EXPECT_EQ(recorded(0).render[D3DRS_ALPHAREF], 128u);
    device_.log().Clear();
    // Lowering the puppet's alpha from 255 to 200 raises the reference from 128 to 247, so far
    // fewer texels count as opaque.
    draw(1, 200);
    EXPECT_EQ(recorded(0).render[D3DRS_ALPHAREF], 247u) << "a translucent puppet";
}

struct fade_case_t {
    const char* label;
    float sprite_z;  // the eye stands at z -10
    bool fades;
    float fog_start;
    float fog_end;
    std::int32_t expected_alpha;  // -1: nothing drawn
};

class SpritePartFogFade : public SpritePartDraw, public ::testing::WithParamInterface<fade_case_t> {};

// The remaining share is (end - distance) / (end - start). Halfway, (15 - 10) / 10 = 0.5 turns
// 0xC0 (192) into 0x60 (96); at 12.5 the share is 0.25 and gives 0x30 (48). At distance 20 nothing
// is left, so no draw is made at all.
TEST_P(SpritePartFogFade, TheTranslucentLayersFadeByTheDistanceIntoTheFog)
{
    const fade_case_t& c = GetParam();
    part_.set_fog_fade(c.fades);
    fog(true, c.fog_start, c.fog_end);
    part_.place(part_pose_t{D3DXVECTOR3(0, 0, c.sprite_z), 1.0f, 1.0f, 0.0f, 0.0f, 0xC0FFFFFFu});
    for (const std::int32_t layer : {3, 5}) {
        device_.log().Clear();
        draw(layer);
        if (c.expected_alpha < 0) {
            EXPECT_TRUE(device_.log().draws.empty()) << "layer " << layer;
            continue;
        }
        ASSERT_EQ(device_.log().draws.size(), 1u) << "layer " << layer;
        EXPECT_EQ(vertices(0).front().colour >> 24, static_cast<std::uint32_t>(c.expected_alpha)) << "layer " << layer;
    }
    // The fade is a temporary change of the sprite's colour. It must be undone even when the layer
    // drew nothing, or the next layer would fade from an already faded value.
    EXPECT_EQ(part_.sprite()->colour, 0xC0FFFFFFu) << "its own colour is back";
    device_.log().Clear();
    // Runs for the case past the fog's end too, where layers 3 and 5 are skipped but this one
    // still draws at full 0xC0.
    draw(6);
    ASSERT_EQ(device_.log().draws.size(), 1u);
    EXPECT_EQ(vertices(0).front().colour >> 24, 0xC0u) << "the inverse-multiplying layer does not fade";
}

// Equal start and end make the divisor of the fade zero; that case must leave the alpha alone.
INSTANTIATE_TEST_SUITE_P(
    Distances, SpritePartFogFade,
    ::testing::Values(fade_case_t{"before_the_fog", -6.0f, true, 5.0f, 15.0f, 0xC0},
                      fade_case_t{"halfway", 0.0f, true, 5.0f, 15.0f, 0x60},
                      fade_case_t{"three_quarters", 2.5f, true, 5.0f, 15.0f, 0x30},
                      fade_case_t{"past_the_end", 10.0f, true, 5.0f, 15.0f, -1},
                      fade_case_t{"not_fading", 0.0f, false, 5.0f, 15.0f, 0xC0},
                      fade_case_t{"fog_ending_where_it_starts", 0.0f, true, 15.0f, 15.0f, 0xC0}),
    [](const ::testing::TestParamInfo<fade_case_t>& info) { return std::string(info.param.label); });

TEST_F(SpritePartDraw, FogOffOrNotLinearLeavesTheFadeOut)
{
    part_.set_fog_fade(true);
    part_.place(part_pose_t{D3DXVECTOR3(0, 0, 0), 1.0f, 1.0f, 0.0f, 0.0f, 0xC0FFFFFFu});
    fog(false, 5.0f, 15.0f);
    draw(5);
    fog(true, 5.0f, 15.0f);
    // Has to come after fog(), which would set the mode back to linear.
    device_.device()->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_EXP);
    draw(5);
    ASSERT_EQ(device_.log().draws.size(), 2u);
    EXPECT_EQ(vertices(0).front().colour >> 24, 0xC0u);
    EXPECT_EQ(vertices(1).front().colour >> 24, 0xC0u);
}

// Follows the fogged opaque layer through its steps: clear the stencil, mark the opaque texels,
// blend the soft ones around them, then lay fog over the marked texels with one flat quad. The
// sprite is at distance 10 between 5 and 15, so the fog share is 0.5.
TEST_F(SpritePartDraw, InFogTheOpaqueTexelsAreStencilledAndTintedTowardTheFogColour)
{
    part_.set_fog_fade(true);
    fog(true, 5.0f, 15.0f);  // the sprite stands halfway into it
    draw(1, 255);
    const auto clears = device_.calls({"Clear"});
    ASSERT_EQ(clears.size(), 1u);
    // The 4 is D3DCLEAR_STENCIL, so colour and depth survive, and 1065353216 is the bit pattern of
    // the depth argument 1.0f.
    EXPECT_EQ(clears[0], "Clear 1,4,0,1065353216,0") << "the stencil of one rectangle, to 0";
    ASSERT_EQ(device_.log().draws.size(), 3u);
    EXPECT_EQ(blend_of(0), 0);
    EXPECT_EQ(blend_of(1), 0);
    // The stencil test lets everything through and writes 1, while the alpha test limits that to
    // opaque texels. Without it the whole rectangle would be marked and tinted.
    const auto& marking = recorded(0);
    EXPECT_EQ(marking.render[D3DRS_STENCILENABLE], 1u);
    EXPECT_EQ(marking.render[D3DRS_STENCILFUNC], static_cast<std::uint32_t>(D3DCMP_ALWAYS));
    EXPECT_EQ(marking.render[D3DRS_STENCILPASS], static_cast<std::uint32_t>(D3DSTENCILOP_REPLACE));
    EXPECT_EQ(marking.render[D3DRS_STENCILREF], 1u);
    EXPECT_EQ(marking.render[D3DRS_ZWRITEENABLE], 1u);
    EXPECT_EQ(marking.render[D3DRS_ALPHAFUNC], static_cast<std::uint32_t>(D3DCMP_GREATER));
    // Drawn unfaded: making these texels translucent would show the scene behind them, so their
    // fog comes from the tint quad.
    EXPECT_EQ(vertices(0).front().colour, 0xFFFFFFFFu);
    // NOTEQUAL keeps the soft pass off the marked texels, and KEEP leaves the marks as they are
    // for the quad that follows.
    const auto& blended = recorded(1);
    EXPECT_EQ(blended.render[D3DRS_STENCILFUNC], static_cast<std::uint32_t>(D3DCMP_NOTEQUAL));
    EXPECT_EQ(blended.render[D3DRS_STENCILPASS], static_cast<std::uint32_t>(D3DSTENCILOP_KEEP));
    EXPECT_EQ(blended.render[D3DRS_ZWRITEENABLE], 0u);
    EXPECT_EQ(blended.render[D3DRS_ALPHAFUNC], static_cast<std::uint32_t>(D3DCMP_LESSEQUAL));
    // Half of 255 is 127.5, which rounds up to 0x80.
    EXPECT_EQ(vertices(1).front().colour >> 24, 0x80u) << "faded by half";

    // The stencil alone decides where the quad lands, so the alpha and depth tests are off. Its
    // vertices are already in screen space and untextured.
    const auto& tint = recorded(2);
    EXPECT_EQ(tint.fvf, static_cast<std::uint32_t>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE));
    EXPECT_EQ(tint.render[D3DRS_STENCILFUNC], static_cast<std::uint32_t>(D3DCMP_EQUAL));
    EXPECT_EQ(tint.render[D3DRS_ALPHATESTENABLE], 0u);
    EXPECT_EQ(tint.render[D3DRS_ZENABLE], 0u);
    EXPECT_EQ(tint.render[D3DRS_ALPHABLENDENABLE], 1u);
    const auto* quad = reinterpret_cast<const tint_vertex_t*>(tint.vertices.data());
    // The shift binds tighter than the bitwise or, so this is 0x80 over 0x204060, or 0x80204060.
    EXPECT_EQ(quad[0].colour, (kFogColour & 0xFFFFFFu) | 0x80u << 24) << "half the fog over the opaque texels";
    // The quad covers the sprite's rectangle rounded outward, half a pixel up and left.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const screen_vertex_t& v : vertices(0)) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // Direct3D 9 puts pixel centres on whole coordinates, so edges at half pixels cover whole
    // pixels. A sprite from 635.2 to 700.3 would give a quad from 634.5 to 700.5. Corner 0 is top
    // left and corner 3 bottom right.
    EXPECT_FLOAT_EQ(quad[0].x, std::floor(left) - 0.5f);
    EXPECT_FLOAT_EQ(quad[0].y, std::floor(top) - 0.5f);
    EXPECT_FLOAT_EQ(quad[3].x, std::ceil(right) - 0.5f);
    EXPECT_FLOAT_EQ(quad[3].y, std::ceil(bottom) - 0.5f);

    EXPECT_EQ(device_.render_state(D3DRS_STENCILENABLE), 0u);
    EXPECT_EQ(device_.render_state(D3DRS_FOGENABLE), 1u);
    EXPECT_EQ(device_.render_state(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(part_.sprite()->colour, 0xFFFFFFFFu);
}

// At alpha 0x40 even a solid texel reaches only 0x40, so a reference of 128 would reject them all.
// One below, 0x3F, still lets solid texels pass GREATER. The tint shrinks likewise: half of 64 is
// 32, or 0x20.
TEST_F(SpritePartDraw, AFadedSpriteInFogLowersItsAlphaReferenceBelowItsOwnAlpha)
{
    part_.set_fog_fade(true);
    fog(true, 5.0f, 15.0f);
    part_.place(part_pose_t{D3DXVECTOR3(0, 0, 0), 1.0f, 1.0f, 0.0f, 0.0f, 0x40FFFFFFu});
    draw(1, 0x40);
    ASSERT_EQ(device_.log().draws.size(), 3u);
    EXPECT_EQ(recorded(0).render[D3DRS_ALPHAREF], 0x3Fu);
    const auto* quad = reinterpret_cast<const tint_vertex_t*>(recorded(2).vertices.data());
    EXPECT_EQ(quad[0].colour >> 24, fog_tint_alpha(0xFF, 0.5f, 0x40));
    EXPECT_EQ(fog_tint_alpha(0xFF, 0.5f, 0x40), 0x20u);
}

// At distance 10 the view reaches about 7.5 units to either side, so x = 40 is well outside. No
// rectangle is left to clear, and the passes are skipped with it.
TEST_F(SpritePartDraw, AFoggedSpriteOffTheScreenTouchesNoStencil)
{
    part_.set_fog_fade(true);
    fog(true, 5.0f, 15.0f);
    part_.place(part_pose_t{D3DXVECTOR3(40, 0, 0), 1.0f, 1.0f, 0.0f, 0.0f, 0xFFFFFFFFu});
    draw(1);
    EXPECT_TRUE(device_.calls({"Clear"}).empty());
    EXPECT_TRUE(device_.log().draws.empty());
}

TEST_F(SpritePartDraw, AnInvertedPuppetDrawsBothPassesInverted)
{
    owner_.invert = true;
    draw(1);
    ASSERT_EQ(device_.log().draws.size(), 2u);
    for (std::size_t at = 0; at < 2; ++at)
        EXPECT_EQ(recorded(at).stage[0][D3DTSS_COLOROP], static_cast<std::uint32_t>(D3DTOP_SUBTRACT)) << "draw " << at;
    // Recorded draws hold the state at draw time; the live device is asked here because the
    // question is what remains afterwards.
    std::uint32_t after = 0;
    device_.device()->GetTextureStageState(0, D3DTSS_COLOROP, &after);
    EXPECT_NE(after, static_cast<std::uint32_t>(D3DTOP_SUBTRACT)) << "the inversion ends with the draw";
}

// Draws the additive layer with a partner placement, then sets the same depth and scale on the
// sprite by hand and draws again. Matching corners show that the placement alone decides where the
// cells land.
TEST_F(SpritePartDraw, TheAdditiveCellsDrawAtThePartnerPlacementAndComeBack)
{
    owner_.placement = partner_pose_t{D3DXVECTOR3(0, 0, -4), 0.5f, 0.5f};
    draw(5);
    ASSERT_EQ(device_.log().draws.size(), 1u);
    const std::vector<screen_vertex_t> at_partner = vertices(0);
    sprite::ISprite& sprite = *part_.sprite();
    sprite.z = -4.0f;
    sprite.scaleX = sprite.scaleY = 0.5f;
    sprite.Draw3D(2);
    // Puts the hand-made changes back, as the layer 1 draw below is compared with widths measured
    // at the original placement.
    sprite.z = 0.0f;
    sprite.scaleX = sprite.scaleY = 1.0f;
    const std::vector<screen_vertex_t> expected = vertices(1);
    ASSERT_EQ(at_partner.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(at_partner[i].x, expected[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(at_partner[i].y, expected[i].y) << "corner " << i;
        EXPECT_FLOAT_EQ(at_partner[i].z, expected[i].z) << "corner " << i;
    }
    // Half size at distance 6 instead of 10 gives 0.5 x 10 / 6, about 0.83 of the measured width,
    // which fits none of the four cells.
    EXPECT_EQ(blend_of(0), -1) << "not where its own placement draws it";
    EXPECT_EQ(part_.sprite()->x, 0.0f);
    EXPECT_EQ(part_.sprite()->z, 0.0f);
    EXPECT_EQ(part_.sprite()->scaleX, 1.0f);
    device_.log().Clear();
    draw(1);
    EXPECT_EQ(drawn_blends(), (std::vector<std::int32_t>{0, 0})) << "the opaque cells stay at its own placement";
}


// Uses a real puppet as the owner in place of test_owner_t. prepare_render is called again after
// each change of the pull, since that is where the placement is taken up or dropped.
TEST_F(SpritePartDraw, APuppetDrawnWithAPartnerKeepsItsPlacementAndPullsItByThePartnersPull)
{
    implement_t puppet('S', name_t("partner"), 2.0f, std::make_unique<sprite_part_t>(layered_sprite(), 0));
    ASSERT_TRUE(puppet.main_part->play(name_t("STAND"), 1.0, false));
    puppet.offset = D3DXVECTOR3(0.0f, 0.5f, 0.0f);
    render::param_t param;
    param.view = &view_;
    puppet.prepare_render(&param);
    EXPECT_FALSE(puppet.has_placement()) << "no partner pull";

    puppet.set_front_bias(kNaNf, 1.0f);
    puppet.prepare_render(&param);
    ASSERT_TRUE(puppet.has_placement());
    // Unpulled at (0, 1, 0), 1 above its place; pulled by (1 + 1) x 2 - 1 = 3 toward the eye.
    const partner_pose_t pose = puppet.partner_placement(view_.eye);
    // The eye is at (0, 0, -10) and the puppet at (0, 1, 0), so the distance is about 10.05 and
    // the ratio about 0.70. Position and scale shrink toward the eye by the same ratio, which
    // keeps the size on screen while bringing the cells nearer: z becomes about -2.98 and the
    // scale about 1.40.
    const float distance = std::sqrt(1.0f + 100.0f);
    const float ratio = (distance - 3.0f) / distance;
    EXPECT_NEAR(pose.position.y, 1.0f * ratio, 1e-4f);
    EXPECT_NEAR(pose.position.z, -10.0f + 10.0f * ratio, 1e-4f);
    EXPECT_NEAR(pose.scale_x, 2.0f * ratio, 1e-4f);
    EXPECT_NEAR(pose.scale_y, 2.0f * ratio, 1e-4f);

    param.layer = 1;
    puppet.render(param);
    param.layer = 5;
    puppet.render(param);
    ASSERT_EQ(device_.log().draws.size(), 3u);
    // Layer 1 made draws 0 and 1, so draw 2 is the additive one. Smaller z is nearer.
    EXPECT_LT(vertices(2).front().z, vertices(0).front().z) << "the additive cells nearer the eye than the body";

    puppet.set_front_bias(kNaNf, 0.0f);
    puppet.prepare_render(&param);
    EXPECT_FALSE(puppet.has_placement()) << "dropped with the pull";
}

}  // namespace
}  // namespace rothmel::puppet
