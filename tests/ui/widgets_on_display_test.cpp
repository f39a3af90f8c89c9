// The drawing widgets on the OpenGL backend under a virtual display: exact pixels read back.
#include <gtest/gtest.h>

#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_fixture.h"
#include "ui/box_widgets.h"
#include "ui/menu_state_guards.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kWidth = 128;
constexpr std::uint32_t kHeight = 64;
constexpr D3DCOLOR kBackground = 0xFF000040;

class widgets_on_display : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        context_.bone = GetIdentityBone();
        D3D_Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    }
    void TearDown() override { D3D_DestroyApplication(); }

    D3DCOLOR pixel(const std::vector<D3DCOLOR>& pixels, std::uint32_t x, std::uint32_t y) const
    {
        return pixels[static_cast<std::size_t>(y) * kWidth + x];
    }

    draw::context_t context_;
};

TEST_F(widgets_on_display, AGaugeAtHalfFillsExactlyHalfItsRectangle)
{
    widget::solid_gauge_t gauge({8, 8, 108, 40}, widget::kRight, 0xFF00FF00, 1.0);
    gauge.set_value(0.5);
    {
        menu2::Menu2DStateGuard states(false);
        gauge.prepare(context_);
        gauge.draw(context_);
    }
    const std::vector<D3DCOLOR> pixels = ReadBackBuffer(D3D_Device());
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    std::uint32_t filled = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const bool inside = x >= 8 && x < 58 && y >= 8 && y < 40;
            EXPECT_EQ(pixel(pixels, x, y), inside ? 0xFF00FF00u : kBackground) << x << "," << y;
            filled += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(filled, 50u * 32u);
}

}  // namespace
}  // namespace rothmel::test
