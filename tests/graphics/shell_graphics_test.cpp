// The shell's frame services on planes and dialog mode: overlay planes drawn in list order with
// their own blending, and dialog mode handed to the device; and what start-up sets through them.
#include "graphics_test_support.h"

#include <clocale>
#include <locale>

#include "graphics/device/image_cache.h"
#include "graphics/device/path_key.h"
#include "graphics/device/plane.h"
#include "graphics/device/shell_graphics.h"

namespace rothmel::test {
namespace {

// These tests call the frame and start-up services through the table that SetUp fills in, and
// judge them by what the recording device logged or by the globals they set. MakePlane creates
// planes and keeps them in planes_, and TearDown releases them before the base class takes the
// application down. The drawing service is given no planes: it finds them itself, so creating one
// is enough to have it considered.
class shell_graphics_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        InstallGraphicsServices(g_);
    }

    void TearDown() override
    {
        for (D3DPlane* plane : planes_) {
            plane->Release();
        }
        application_test::TearDown();
    }

    D3DPlane* MakePlane(bool overlay)
    {
        auto* plane = new D3DPlane();
        EXPECT_EQ(plane->CreateTexture(4, 4, 0, D3DFMT_A8R8G8B8, 0, true), D3D_OK);
        if (overlay) {
            // Or-ed in, so flags the plane already has are kept.
            plane->flags |= kPlaneOverlay;
        }
        planes_.push_back(plane);
        return plane;
    }

    app::graphics_services_t g_;
    std::vector<D3DPlane*> planes_;
};

TEST_F(shell_graphics_test, OverlayPlanesDrawInListOrderWithTheirOwnBlending)
{
    D3DPlane* first = MakePlane(true);
    // A plain plane between the two overlays. It must be passed over, which leaves two draws, the
    // first and the third plane.
    MakePlane(false);
    D3DPlane* third = MakePlane(true);
    // Just this plane departs from the usual source blend, so the two draws show whether a plane's
    // blending leaks into the next.
    third->srcBlend = D3DBLEND_ONE;
    // Blending starts switched off, so finding it on in the draws shows that the service enabled
    // it.
    device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    log().Clear();
    g_.draw_overlay_planes();
    ASSERT_EQ(log().draws.size(), 2u);
    EXPECT_EQ(log().draws[0].textures[0], first->texture->texture);
    EXPECT_EQ(log().draws[1].textures[0], third->texture->texture);
    for (const auto& draw : log().draws) {
        EXPECT_EQ(draw.render[D3DRS_ALPHABLENDENABLE], 1u);
        EXPECT_EQ(draw.render[D3DRS_DESTBLEND], std::uint32_t(D3DBLEND_INVSRCALPHA));
    }
    EXPECT_EQ(log().draws[0].render[D3DRS_SRCBLEND], std::uint32_t(D3DBLEND_SRCALPHA));
    EXPECT_EQ(log().draws[1].render[D3DRS_SRCBLEND], std::uint32_t(D3DBLEND_ONE));
}

TEST_F(shell_graphics_test, WithoutOverlayPlanesNothingIsDrawn)
{
    MakePlane(false);
    log().Clear();
    g_.draw_overlay_planes();
    EXPECT_TRUE(log().draws.empty());
}

TEST_F(shell_graphics_test, DialogModeReachesTheDevice)
{
    g_.set_dialog_box_mode(true);
    g_.set_dialog_box_mode(false);
    const auto calls = log().Calls({"SetDialogBoxMode"});
    ASSERT_EQ(calls.size(), 2u);
    // The flag reaches the device as a number, 1 for true and 0 for false, in the order of the
    // calls.
    EXPECT_EQ(calls[0].args, std::vector<std::uint64_t>{1});
    EXPECT_EQ(calls[1].args, std::vector<std::uint64_t>{0});
}

TEST_F(shell_graphics_test, ARefusedDialogModeIsTheAnswer)
{
    // The failure is used up by one call: the first answer is the device's error, and the same
    // request then succeeds.
    log().FailNext("SetDialogBoxMode", D3DERR_INVALIDCALL);
    EXPECT_EQ(g_.set_dialog_box_mode(true), D3DERR_INVALIDCALL);
    EXPECT_EQ(g_.set_dialog_box_mode(true), S_OK);
}

TEST_F(shell_graphics_test, WithoutADeviceTheFrameServicesDoNothing)
{
    D3D_DestroyApplication();
    g_.draw_overlay_planes();
    // A missing device counts as success here, and the counts below show that nothing was sent.
    EXPECT_EQ(g_.set_dialog_box_mode(true), S_OK);
    EXPECT_TRUE(log().draws.empty());
    EXPECT_EQ(log().Count("SetDialogBoxMode"), 0u);
}

// What start-up sets through the services: the locale by which texture and image keys fold, and
// the image cache with its budget and switch.
TEST_F(shell_graphics_test, StartUpSetsTheKeysLocaleAndTheImageCache)
{
    g_.apply_process_locale("ENU_USA.1252", "ENU_USA.UTF8");
    // Folding the umlaut depends on the locale just applied; the plain C locale would leave it as
    // it is.
    EXPECT_EQ(MakeTextureKey(u"Bmp\\\u00C4PFEL.PNG"), u"bmp\\\u00E4pfel.png");
    // The locale belongs to the process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());

    for (const bool enabled : {true, false}) {
        // The second pass has to switch off what the first switched on. The budget is checked in
        // both passes, so it must lie between 128 and 512 MiB even with the cache disabled.
        g_.init_image_cache(enabled);
        EXPECT_EQ(D3D_UseImageCache, enabled ? 1 : 0);
        const std::uint64_t budget = D3D_ImageCacheStats().budget;
        EXPECT_GE(budget, 128ull << 20);
        EXPECT_LE(budget, 512ull << 20);
    }
}

} // namespace
} // namespace rothmel::test
