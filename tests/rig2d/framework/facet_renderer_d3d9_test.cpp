// The model renderer on the recording device with the guide: masks drawn into their render
// texture before the drawables they clip, the technique and blend of each kind of drawable,
// hidden and unbound drawables skipped, and the mask buffer sets taken in turn.
#include "graphics/graphics_test_support.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/gfx/d3dx_tex.h"
#include "platform/gfx/effect_source.h"
#include "platform/gfx/resources.h"
#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_renderer_d3d9.h"
#include "rig2d/framework_support.h"
#include "tools/rigtool/rig_build.h"

namespace {

using namespace Rig2D::Facet::Framework;

// Builds the guide character from its JSON source into a mold, a model and a renderer on the
// recording device. A test still has to call Prepare and, to see draws, AttachTexture.
class RendererTest : public rothmel::test::application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        rig2d_testing::StartFramework();
        std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json", std::ios::binary);
        picojson::value source;
        // ParseJsonText returns its error text, so an empty string means success.
        ASSERT_EQ(ParseJsonText("guide", std::string{std::istreambuf_iterator<char>(in), {}}, source), "");
        // Kept in a member, so the bytes the mold is created from last as long as the mold and the
        // model.
        image_ = rigtool::BuildCharacter(source, 4, false).mold;
        mold_ = FacetMold::Create(image_.data(), image_.size, true);
        ASSERT_NE(mold_, nullptr);
        model_ = mold_->CreateModel();
        ASSERT_EQ(D3DXCreateTexture(device(), 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_), D3D_OK);
        // Prepare depends on the device given here, so this has to come first. Tests that need
        // another device or set count call it again before Prepare.
        FacetRenderer_D3D9::SetDeviceAndMaskSets(1, device());
        renderer_ = FrameworkNew<FacetRenderer_D3D9>();
    }
    void TearDown() override
    {
        // The order runs from user to used: the renderer, the shared renderer resources, the
        // model, its mold, and last the application with the device. TearDown also runs after a
        // failed ASSERT in SetUp, so some members may still be null.
        FacetRenderer::Destroy(renderer_);
        FacetRenderer_D3D9::ReleaseShared();
        if (texture_)
            texture_->Release();
        if (mold_)
            mold_->DiscardModel(model_);
        FacetMold::Discard(mold_);
        application_test::TearDown();
    }

    void Draw()
    {
        // Each frame starts with an empty log, so draws[0] is the first draw of the latest frame.
        log().Clear();
        device()->BeginScene();
        FacetRenderer_D3D9::BeginFrame(device(), 64, 64);
        renderer_->Render();
        FacetRenderer_D3D9::FinishFrame(device());
        device()->EndScene();
    }

    // The fragment stage of each recorded draw, in order.
    std::vector<std::string> Stages() const
    {
        // A draw without a pass adds an empty string, which keeps the indexes in step with the
        // recorded draws.
        std::vector<std::string> stages;
        for (const auto& draw : setup_.log->draws)
            stages.push_back(draw.call.pass ? draw.call.pass->fragmentName : "");
        return stages;
    }

    rigtool::MoldImage image_;
    FacetMold* mold_ = nullptr;
    FacetModel* model_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    FacetRenderer_D3D9* renderer_ = nullptr;
};

TEST_F(RendererTest, MasksAreDrawnFirstAndClipTheIrises)
{
    renderer_->Prepare(model_, 1);
    renderer_->AttachTexture(0, texture_);
    Draw();
    const std::vector<std::string> stages = Stages();
    // Two eye whites into the mask texture, then every visible drawable: the raised arm and hand
    // start hidden.
    ASSERT_EQ(stages.size(), 2u + 19u);
    EXPECT_EQ(stages[0], "PixelSetupMask");
    EXPECT_EQ(stages[1], "PixelSetupMask");
    // Draws 0 and 1 are the masks, so draw 2 is the first one into the frame itself and must have
    // a different target.
    IDirect3DSurface9* maskSurface = setup_.log->draws[0].renderTargets[0];
    EXPECT_NE(maskSurface, setup_.log->draws[2].renderTargets[0]);
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "PixelMasked"), 2);
    // 17 normal and 2 masked draws make up the 19 that follow the masks.
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "PixelNormal"), 17);
    for (const auto& draw : setup_.log->draws) {
        if (draw.call.pass && draw.call.pass->fragmentName == "PixelMasked") {
            // Texture stage 1 carries the mask, so a masked draw without it would have nothing to
            // clip against.
            EXPECT_NE(draw.textures[1], nullptr);
        }
    }
}

TEST_F(RendererTest, BlendModesFollowTheDrawable)
{
    renderer_->Prepare(model_, 1);
    renderer_->AttachTexture(0, texture_);
    Draw();
    const std::int32_t glow = model_->DrawableSlot(InternName("LanternGlow"));
    ASSERT_GE(glow, 0);
    // Blend mode 1 is the additive one. This makes sure the model really holds such a drawable
    // before its draw is counted.
    ASSERT_EQ(model_->DrawableBlending(glow), 1);
    int additive = 0, normal = 0, masks = 0;
    for (const auto& draw : setup_.log->draws) {
        const auto& r = draw.render;
        // Additive drawing adds colour in full but leaves the target's alpha as it is, with source
        // alpha times zero and target alpha times one.
        if (r[D3DRS_SRCBLEND] == D3DBLEND_ONE && r[D3DRS_DESTBLEND] == D3DBLEND_ONE && r[D3DRS_SRCBLENDALPHA] == D3DBLEND_ZERO
            && r[D3DRS_DESTBLENDALPHA] == D3DBLEND_ONE)
            ++additive;
        else if (r[D3DRS_SRCBLEND] == D3DBLEND_ONE && r[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA)
            ++normal;
        else if (r[D3DRS_SRCBLEND] == D3DBLEND_ZERO && r[D3DRS_DESTBLEND] == D3DBLEND_INVSRCCOLOR)
            ++masks;
    }
    EXPECT_EQ(additive, 1);
    // The two masked irises use the normal blend too, so 1 + 18 + 2 covers the same 21 draws as
    // the mask test.
    EXPECT_EQ(normal, 18);
    EXPECT_EQ(masks, 2);
}

TEST_F(RendererTest, WithoutATextureNothingIsDrawnAndAZeroMaskCountBecomesOne)
{
    // A mask count of 0 is logged and raised to 1, so frame 0 of set 0 must have a target
    // afterwards.
    renderer_->Prepare(model_, 0);
    EXPECT_NE(rig2d_testing::FrameworkLogText().find("The number of render textures must be an integer greater than or equal to 1"),
              std::string::npos);
    EXPECT_TRUE(renderer_->MaskFrameAt(0, 0).HasTarget());
    // No texture was attached, so even the mask draws are left out.
    Draw();
    EXPECT_TRUE(setup_.log->draws.empty());
}

TEST_F(RendererTest, MaskSetsAreTakenInTurn)
{
    // With two sets, each frame draws its masks into the other set's surface, and the index goes
    // 0, 1, 0.
    FacetRenderer_D3D9::SetDeviceAndMaskSets(2, device());
    renderer_->Prepare(model_, 1);
    renderer_->AttachTexture(0, texture_);
    EXPECT_EQ(renderer_->MaskSetIndex(), 0);
    Draw();
    IDirect3DSurface9* first = setup_.log->draws[0].renderTargets[0];
    EXPECT_EQ(renderer_->MaskSetIndex(), 1);
    Draw();
    // The first draw of a frame is a mask, so its target is the mask surface of the set in use.
    EXPECT_NE(setup_.log->draws[0].renderTargets[0], first);
    EXPECT_EQ(renderer_->MaskSetIndex(), 0);
}

TEST_F(RendererTest, PreparingWithoutADeviceIsLoggedAndDrawsNothing)
{
    FacetRenderer_D3D9::SetDeviceAndMaskSets(1, nullptr);
    renderer_->Prepare(model_, 1);
    EXPECT_NE(rig2d_testing::FrameworkLogText().find("[FCT][E]Device has not been set."), std::string::npos);
    // Prepare gives up before taking the model, so the renderer holds none.
    EXPECT_EQ(renderer_->Model(), nullptr);
}

}  // namespace
