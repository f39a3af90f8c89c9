// Stacked menu groups on the OpenGL backend under a virtual display: the lower group is hidden
// under the upper group's frame through the stencil buffer; without stencil they overdraw.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_fixture.h"
#include "tests/ui/grid_menu_support.h"
#include "ui/box_widgets.h"
#include "ui/menu_state_guards.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 160;

class menus_on_display : public grid_bench_t {
protected:
    // A skip or a failed assertion in here only leaves this function. The tests therefore look at
    // opened_ afterwards and return themselves.
    void Open(D3DFORMAT depthStencil)
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kWidth, kHeight);
        params.AutoDepthStencilFormat = depthStencil;
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            // opened_ is still false at this point, so TearDown would not destroy the application;
            // it has to happen here.
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        opened_ = true;
        D3D_Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        letterboxRect = {0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
        const std::vector<std::uint32_t> clear(32 * 32, 0);
        // Only frame0 has colour: blue with alpha 0xC0, about three quarters opaque. The other
        // three pictures are fully transparent.
        write_picture("frame0", 32, 32, std::vector<std::uint32_t>(32 * 32, 0xC00000FFu));
        for (const char* name : {"frame1", "frame2", "frame3"}) write_picture(name, 32, 32, clear);
    }
    void TearDown() override
    {
        // The menus are let go while the application and its device still exist.
        lower_.reset();
        upper_.reset();
        if (opened_) D3D_DestroyApplication();
    }

    // A lower menu filled red under a translucent blue frame of an upper group that overlaps it.
    void DrawStackedMenus()
    {
        // This menu covers x 20 to 180 and y 20 to 120, the upper one x 120 to 280 and y 50 to
        // 140. They share x 120 to 180 and y 50 to 120, which contains the probe at (150, 90);
        // (60, 40) lies in the lower menu alone.
        lower_ = menu2::CMenu2::Create({20, 20}, {160, 100});
        lower_->cursor_enabled = false;
        lower_->SetFrameShown(false);
        lower_->after_draw = [](menu2::CMenu2& self, bool maskPass) {
            // The red box belongs to the visible picture only and stays out of the mask pass.
            if (maskPass) return;
            widget::solid_box_t box({self.position().x, self.position().y, self.position().x + self.view_size().x,
                                     self.position().y + self.view_size().y},
                                    0xFFFF0000, 1.0);
            draw::context_t context;
            context.init_root(GetIdentityBone());
            box.prepare(context);
            box.draw(context);
        };
        upper_ = menu2::CMenu2::Create({120, 50}, {160, 90});
        upper_->cursor_enabled = false;
        menu2::CWidgets::Instance().NewPriority(upper_.get());
        menu2::CWidgets::Instance().Refresh();
        ASSERT_FALSE(lower_->IsActive());
        ASSERT_TRUE(upper_->IsActive());
        menu2::DrawStep();
    }

    D3DCOLOR Pixel(std::uint32_t x, std::uint32_t y) const
    {
        // Rows follow each other without gaps, so (150, 90) is index 90 * 320 + 150 = 28950. Each
        // call reads the whole back buffer again.
        return ReadBackBuffer(D3D_Device())[static_cast<std::size_t>(y) * kWidth + x];
    }

    data_folder_t data_;
    bool opened_ = false;
    std::shared_ptr<menu2::CMenu2> lower_;
    std::shared_ptr<menu2::CMenu2> upper_;
};

TEST_F(menus_on_display, TheLowerGroupIsMaskedUnderTheUpperFrame)
{
    Open(D3DFMT_D24S8);
    if (!opened_) return;
    DrawStackedMenus();
    EXPECT_EQ((Pixel(60, 40) >> 16) & 0xFF, 0xFFu) << "the lower menu shows where nothing covers it";
    const D3DCOLOR overlap = Pixel(150, 90);
    // Red sits in bits 16 to 23 and blue in the lowest byte. Almost no red may shine through the
    // translucent frame here.
    EXPECT_LT((overlap >> 16) & 0xFF, 0x10u) << std::hex << overlap;
    EXPECT_GT(overlap & 0xFF, 0x80u) << std::hex << overlap;
}

TEST_F(menus_on_display, WithoutStencilTheGroupsOverdraw)
{
    // D16 has no stencil bits, so nothing can hide the lower group.
    Open(D3DFMT_D16);
    if (!opened_) return;
    DrawStackedMenus();
    const D3DCOLOR overlap = Pixel(150, 90);
    // Blending alpha 0xC0 over full red leaves 255 - 192 = 63, or 0x3F, which is above the 0x30
    // limit; blue comes to about 0xC0.
    EXPECT_GT((overlap >> 16) & 0xFF, 0x30u) << std::hex << overlap;
    EXPECT_GT(overlap & 0xFF, 0x80u) << std::hex << overlap;
}

}  // namespace
}  // namespace rothmel::test
