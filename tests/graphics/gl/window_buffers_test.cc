// The back buffer kept in the window's own buffers (rows bottom up) against render targets kept
// in textures (top row first): the same draws give the same pixels on either, the window
// holds the frame before any present, and surfaces that move between the two keep their content.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <functional>
#include <ostream>
#include <string>

#include "gl_fixture.h"

namespace rothmel::test {
namespace {

// Matches the 64 by 64 back buffer that gl_device_test makes. The expected pixel counts and the
// row arithmetic below depend on the two being equal.
constexpr int kBufferSize = 64;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
constexpr D3DCOLOR kRed = 0xFFFF0000;

// Like screen_vertex_t without texture coordinates. The field order has to match D3DFVF_XYZRHW |
// D3DFVF_DIFFUSE.
struct flat_screen_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

// For draws that go through the transforms, with the layout of D3DFVF_XYZ | D3DFVF_DIFFUSE.
struct flat_world_vertex_t {
    float x, y, z;
    D3DCOLOR colour;
};

// Fills the pixels from left and top up to, but not including, right and bottom. Direct3D 9 puts
// pixel centres at whole coordinates, so the half-pixel shift moves the edges between pixels: 4 to
// 20 becomes 3.5 to 19.5 and covers columns 4 to 19. A failed draw ends this helper, not the test
// that called it.
void ScreenQuad(IDirect3DDevice9Ex& d, float left, float top, float right, float bottom, D3DCOLOR colour)
{
    const flat_screen_vertex_t v[4] = {{left - 0.5f, top - 0.5f, 0, 1, colour},
                                  {right - 0.5f, top - 0.5f, 0, 1, colour},
                                  {left - 0.5f, bottom - 0.5f, 0, 1, colour},
                                  {right - 0.5f, bottom - 0.5f, 0, 1, colour}};
    d.SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]), D3D_OK);
}

// With all three matrices set to identity, vertex positions are clip space coordinates already, so
// the viewport alone decides where they land.
void SetIdentity(IDirect3DDevice9Ex& d)
{
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i) {
        identity.m[i][i] = 1.0f;
    }
    d.SetTransform(D3DTS_WORLD, &identity);
    d.SetTransform(D3DTS_VIEW, &identity);
    d.SetTransform(D3DTS_PROJECTION, &identity);
}

// One drawing and the pixels it should turn red. The test clears the target to blue first, and
// red() is asked about every pixel with y counted from the top, whichever target is in use.
struct orientation_case_t {
    std::string name;
    std::function<void(IDirect3DDevice9Ex&)> draw;
    std::function<bool(int x, int y)> red; // which pixels end up red on blue
};

// GoogleTest finds this by its name and the argument's type and prints the case's name. Without it
// a parameter would be shown as raw bytes.
void PrintTo(const orientation_case_t& c, std::ostream* out) { *out << c.name; }

// The shapes are placed off centre, or differ between top and bottom, so that a target with its
// rows the wrong way up gives different pixels.
std::vector<orientation_case_t> OrientationCases()
{
    return {
        {"ScreenQuadInTheTopRows", [](IDirect3DDevice9Ex& d) { ScreenQuad(d, 4, 2, 20, 6, kRed); },
         [](int x, int y) { return x >= 4 && x < 20 && y >= 2 && y < 6; }},
        {"EdgesThroughPixelCentresKeepTheTopAndLeftRows",
         [](IDirect3DDevice9Ex& d) {
             // Without the half-pixel shift every edge passes through pixel centres: the top and
             // left ones keep theirs, the bottom and right ones do not.
             ScreenQuad(d, 4.5f, 2.5f, 20.5f, 6.5f, kRed);
         },
         [](int x, int y) { return x >= 4 && x < 20 && y >= 2 && y < 6; }},
        {"ViewportOffsetMovesTransformedDraws",
         [](IDirect3DDevice9Ex& d) {
             SetIdentity(d);
             // Clip y from 1 to 0 covers the upper half of the viewport's four rows, which start
             // at 8: rows 8 and 9. Clip x from -1 to 1 covers all eight columns, 16 to 23.
             const D3DVIEWPORT9 viewport{16, 8, 8, 4, 0.0f, 1.0f};
             d.SetViewport(&viewport);
             // The upper half of clip space: the viewport's upper two rows.
             const flat_world_vertex_t v[4] = {{-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kRed}, {-1, 0, 0.5f, kRed}, {1, 0, 0.5f, kRed}};
             d.SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
             ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]), D3D_OK);
         },
         [](int x, int y) { return x >= 16 && x < 24 && y >= 8 && y < 10; }},
        {"ScissorLimitsTheDraw",
         [](IDirect3DDevice9Ex& d) {
             // Left, top, right, bottom, with the last two excluded. OpenGL counts scissor rows
             // from the bottom, so in the window this box has to start at 64 - 20 = 44, while in a
             // texture with its top row first it starts at 10.
             const RECT box{4, 10, 12, 20};
             d.SetScissorRect(&box);
             d.SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
             ScreenQuad(d, 0, 0, kBufferSize, kBufferSize, kRed);
         },
         [](int x, int y) { return x >= 4 && x < 12 && y >= 10 && y < 20; }},
        {"ClearedRectangle",
         [](IDirect3DDevice9Ex& d) {
             // The last two numbers are the right and bottom edges, not a width and height: 10
             // columns by 5 rows are cleared.
             const D3DRECT rect{30, 2, 40, 7};
             ASSERT_EQ(d.Clear(1, &rect, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
         },
         [](int x, int y) { return x >= 30 && x < 40 && y >= 2 && y < 7; }},
        {"CullingKeepsClockwiseOnScreen",
         [](IDirect3DDevice9Ex& d) {
             // The default culls counter-clockwise triangles as the screen shows them (y down).
             d.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
             // The slanted edge runs along x + y = 31. Centres exactly on it belong to a right or
             // bottom edge and are left out, so the pixels kept are those with x + y below 31.
             const flat_screen_vertex_t clockwise[3] = {
                 {-0.5f, -0.5f, 0, 1, kRed}, {31.5f, -0.5f, 0, 1, kRed}, {-0.5f, 31.5f, 0, 1, kRed}};
             // Wound the other way and placed in the opposite corner, away from the first
             // triangle. Turning the rows over also reverses the winding, so a target that did not
             // allow for this would show this triangle and drop the other.
             const flat_screen_vertex_t counter[3] = {
                 {63.5f, 63.5f, 0, 1, kRed}, {63.5f, 31.5f, 0, 1, kRed}, {31.5f, 63.5f, 0, 1, kRed}};
             d.SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
             ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof clockwise[0]), D3D_OK);
             ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof counter[0]), D3D_OK);
         },
         [](int x, int y) { return x + y < 31; }},
    };
}

enum class target_kind { back_buffer, texture };

// Adds the parameters to the device fixture, so each combination of target and case starts with a
// new device and default states.
class window_orientation_test
    : public gl_device_test,
      public ::testing::WithParamInterface<std::tuple<target_kind, orientation_case_t>> {};

TEST_P(window_orientation_test, SamePixelsOnEitherTarget)
{
    const auto& [kind, c] = GetParam();
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* target = nullptr;
    if (kind == target_kind::texture) {
        ASSERT_EQ(device_->CreateTexture(kBufferSize, kBufferSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                         &texture),
                  D3D_OK);
        // The surface carries a reference of its own, which is why the target and the texture are
        // released separately at the end.
        texture->GetSurfaceLevel(0, &target);
        ASSERT_EQ(device_->SetRenderTarget(0, target), D3D_OK);
        device_->SetDepthStencilSurface(nullptr);
    } else {
        // This also adds a reference, so the release of target at the end is right for both
        // branches.
        device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &target);
    }
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    // The clear comes before the case's own states. A viewport or scissor set by the case would
    // otherwise limit the blue background too.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    c.draw(*device_);
    const std::vector<D3DCOLOR> pixels = ReadPixels(target);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBufferSize * kBufferSize));
    int wrong = 0;
    for (int y = 0; y < kBufferSize; ++y) {
        for (int x = 0; x < kBufferSize; ++x) {
            const D3DCOLOR expected = c.red(x, y) ? kRed : kBlue;
            const D3DCOLOR got = pixels[static_cast<std::size_t>(y) * kBufferSize + x];
            // The count goes up for every wrong pixel, but the first four alone are described, so
            // an upside-down picture does not flood the output.
            if (got != expected && wrong++ < 4) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    target->Release();
    if (texture != nullptr) {
        texture->Release();
    }
}

// Two targets times six cases make twelve tests. The last argument joins the two names, as in
// BackBufferClearedRectangle; GoogleTest needs the results to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, window_orientation_test,
                         ::testing::Combine(::testing::Values(target_kind::back_buffer, target_kind::texture),
                                            ::testing::ValuesIn(OrientationCases())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == target_kind::back_buffer ? "BackBuffer"
                                                                                                    : "Texture") +
                                    std::get<1>(info.param).name;
                         });

// The frame is drawn into the window's back buffer itself, so presenting copies nothing.
TEST_F(gl_device_test, BackBufferDrawsStraightIntoTheWindow)
{
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    ScreenQuad(*device_, 0, 0, kBufferSize, 4, kRed);
    // Framebuffer 0 is the window itself. Reading it with OpenGL directly, before any present,
    // goes round the device's own reading of the back buffer, which would give the same answer if
    // the frame were still in a texture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint32_t> window(kBufferSize * kBufferSize);
    // This format and type pack a pixel into 32 bits as alpha, red, green, blue from the top, the
    // layout of D3DCOLOR, so the values compare directly.
    glReadPixels(0, 0, kBufferSize, kBufferSize, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, window.data());
    // The window's first row is its bottom one.
    EXPECT_EQ(window[(kBufferSize - 1) * kBufferSize] | 0xFF000000u, kRed);
    // Screen row y is window row 63 - y. Row 60 here is screen row 3, the last red one, and row 59
    // below is screen row 4, the first blue one. The alpha bits are forced on because the window's
    // alpha is not part of the check.
    EXPECT_EQ(window[(kBufferSize - 4) * kBufferSize + 10] | 0xFF000000u, kRed);
    EXPECT_EQ(window[(kBufferSize - 5) * kBufferSize + 10] | 0xFF000000u, kBlue);
    EXPECT_EQ(window[0] | 0xFF000000u, kBlue);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Screenshots are taken between frames: the back buffer still holds the presented frame.
TEST_F(gl_device_test, BackBufferReadAfterPresentShowsThePresentedFrame)
{
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    for (int frame = 0; frame < 3; ++frame) {
        // The last of the three frames alone is red. If the read returned a buffer from an earlier
        // frame, its top rows would be blue.
        const D3DCOLOR colour = frame == 2 ? kRed : kBlue;
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
        ScreenQuad(*device_, 0, 0, kBufferSize, 8, colour);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBufferSize * kBufferSize));
    EXPECT_EQ(pixels[3 * kBufferSize + 3], kRed);
    // Row 30 lies below the quad and shows the black of the clear, so the red above is not a
    // buffer filled with one colour.
    EXPECT_EQ(pixels[30 * kBufferSize + 3], 0xFF000000u);
}

// A window that changes size under the back buffer: the frame moves into a texture, which is
// scaled into the window from then on, and drawing goes on as before.
TEST_F(gl_device_test, WindowResizedUnderTheBackBufferKeepsDrawing)
{
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    // The device does not hand out its window here, so it is found through the OpenGL context
    // current on this thread.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 2 * kBufferSize, kBufferSize);
    // Lets SDL take in the window system's events before the size is read back.
    SDL_PumpEvents();
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // The rest of the test needs a window twice as wide as the back buffer, and a window system
    // may refuse the new size.
    if (w != 2 * kBufferSize) {
        GTEST_SKIP() << "the window system kept the window's size";
    }
    ScreenQuad(*device_, 0, 0, kBufferSize, 8, kRed);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The second frame has its red rows at the bottom instead of the top. Blue at row 3 and red at
    // row 60 then prove that the read shows this frame and not the one before.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    ScreenQuad(*device_, 0, 56, kBufferSize, kBufferSize, kRed);
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    // The back buffer keeps its 64 by 64 size although the window is now 128 wide.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBufferSize * kBufferSize));
    EXPECT_EQ(pixels[3 * kBufferSize + 3], kBlue);
    EXPECT_EQ(pixels[60 * kBufferSize + 3], kRed);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The window shows the frame stretched across its new width (the software renderer keeps
    // the presented frame in its back buffer).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(w) * h);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, shown.data());
    // Column 100 lies outside the original 64 columns, so it can show the frame only if that was
    // stretched: it comes from about column 50. The row is turned over as well; with a height of
    // 64, screen row 60 is window row 3.
    EXPECT_EQ(shown[static_cast<std::size_t>(h - 1 - 60) * w + 100] | 0xFF000000u, kRed);
    EXPECT_EQ(shown[static_cast<std::size_t>(h - 1 - 3) * w + 100] | 0xFF000000u, kBlue);
}

// Written by the CPU, then drawn over: both reach the window and read back upright.
TEST_F(gl_device_test, LockedBackBufferRowsReachTheWindow)
{
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < kBufferSize; ++y) {
        // Pitch is in bytes and may be larger than the row's pixels, so the row address is worked
        // out on a byte pointer before the cast. Row 0 of the locked memory is the top of the
        // picture.
        auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
        std::fill(row, row + kBufferSize, y < 8 ? kRed : kBlue);
    }
    // The draw comes after the unlock, so the written rows have to be in the window's buffer
    // before the green quad goes over the last four.
    back->UnlockRect();
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ScreenQuad(*device_, 0, 60, kBufferSize, kBufferSize, 0xFF00FF00);
    const std::vector<D3DCOLOR> pixels = ReadPixels(back);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBufferSize * kBufferSize));
    EXPECT_EQ(pixels[0], kRed);
    // Rows 7 and 8 are the two sides of the red and blue border, rows 59 and 60 those of the blue
    // and green one. A shift by one row would fail here.
    EXPECT_EQ(pixels[7 * kBufferSize + 5], kRed);
    EXPECT_EQ(pixels[8 * kBufferSize + 5], kBlue);
    EXPECT_EQ(pixels[59 * kBufferSize + 5], kBlue);
    EXPECT_EQ(pixels[60 * kBufferSize + 5], 0xFF00FF00u);
    back->Release();
}

// Copies out of the window's back buffer and into it keep rows the right way up.
TEST_F(gl_device_test, StretchRectFromTheBackBufferIsUpright)
{
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    ScreenQuad(*device_, 0, 0, kBufferSize, 16, kRed);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // The same size as the destination, so nothing is scaled and rows match one to one. Its upper
    // 16 rows are red and the lower 16 blue; turned over, the first copied row would be blue.
    const RECT top{0, 0, 32, 32};
    ASSERT_EQ(device_->StretchRect(back, &top, surface, nullptr, D3DTEXF_POINT), D3D_OK);
    const std::vector<D3DCOLOR> copied = ReadPixels(surface);
    ASSERT_EQ(copied.size(), 32u * 32u);
    EXPECT_EQ(copied[0], kRed);
    EXPECT_EQ(copied[15 * 32], kRed);
    EXPECT_EQ(copied[16 * 32], kBlue);

    // Back into the lower right corner of the window.
    const RECT corner{32, 32, 64, 64};
    ASSERT_EQ(device_->StretchRect(surface, nullptr, back, &corner, D3DTEXF_POINT), D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadPixels(back);
    EXPECT_EQ(pixels[32 * kBufferSize + 40], kRed);
    EXPECT_EQ(pixels[47 * kBufferSize + 40], kRed);
    EXPECT_EQ(pixels[48 * kBufferSize + 40], kBlue);
    EXPECT_EQ(pixels[20 * kBufferSize + 40], kBlue);
    surface->Release();
    back->Release();
    texture->Release();
}

// A depth surface of its own cannot join the window's colour buffer: the back buffer moves
// into a texture with what it holds, and drawing and presenting go on.
TEST_F(gl_device_test, BackBufferWithADepthSurfaceOfItsOwnKeepsItsContent)
{
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    // Drawn before the depth surface is set, so these rows are the content that has to survive the
    // move.
    ScreenQuad(*device_, 0, 0, kBufferSize, 8, kRed);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->CreateDepthStencilSurface(kBufferSize, kBufferSize, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, false, &depth,
                                                 nullptr),
              D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(depth), D3D_OK);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Clears depth alone, leaving the colours as they are. With depth at 1, the quad at z = 0
    // passes the default less-or-equal test.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    ScreenQuad(*device_, 0, 56, kBufferSize, kBufferSize, 0xFF00FF00);
    const std::vector<D3DCOLOR> pixels = BackBufferPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBufferSize * kBufferSize));
    // Red and blue date from before the change of depth surface and green from after it, so one
    // read checks both the kept content and the new drawing.
    EXPECT_EQ(pixels[3 * kBufferSize + 3], kRed);
    EXPECT_EQ(pixels[30 * kBufferSize + 3], kBlue);
    EXPECT_EQ(pixels[60 * kBufferSize + 3], 0xFF00FF00u);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Taken off the device before the test gives up its own reference.
    device_->SetDepthStencilSurface(nullptr);
    depth->Release();
}

} // namespace
} // namespace rothmel::test
