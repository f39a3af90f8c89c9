// The Direct3D application object: creation through the device library's entry points, the
// device and its report, resets with callbacks, the view caches and colour fills.
#include "graphics_test_support.h"

#include <cmath>

#include "graphics/device/texture.h"

namespace rothmel::test {
namespace {

// Entry points that count their calls and fail on demand.
struct fake_module_t {
    // The entry points are plain functions without a context argument, so their counters and
    // failure switches are static and have to be set again for each case.
    static inline int calls9Ex = 0;
    static inline int calls9On12 = 0;
    static inline bool fail9Ex = false;
    static inline bool fail9On12 = false;

    static HRESULT Create9Ex(std::uint32_t sdk, IDirect3D9Ex** d3d)
    {
        // The call is counted before the failure is decided, so a failed attempt shows in the
        // counter too.
        ++calls9Ex;
        return fail9Ex ? E_FAIL : Direct3DCreate9Ex(sdk, d3d);
    }
    static HRESULT Create9On12(std::uint32_t sdk, D3D9ON12_ARGS* args, std::uint32_t count, IDirect3D9Ex** d3d)
    {
        ++calls9On12;
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(args->Enable9On12, 1);
        // Success leads to the same Direct3DCreate9Ex as in the other entry point, so only the
        // counters tell which one made the object.
        return fail9On12 ? E_FAIL : Direct3DCreate9Ex(sdk, d3d);
    }
};

// Each row says which entry points exist and which fail, then gives the result and the calls
// expected. With the export present, 9-on-12 preferred and failing, both counters reach 1 and the
// result is still 1; without a failure the second entry point is not called at all.
TEST(d3d_application, CreationTriesTheEntryPointsInTheChosenOrder)
{
    const gfx::recording_setup_t setup = gfx::UseRecordingBackend();
    struct case_t {
        bool exported;
        bool prefer;
        bool fail9Ex;
        bool fail9On12;
        int result;
        int calls9Ex;
        int calls9On12;
    };
    const case_t cases[] = {
        {false, true, false, false, 1, 1, 0},  // without the export the preference has no effect
        {false, false, true, false, 0, 1, 0},
        {true, false, false, false, 1, 1, 0},
        {true, false, true, false, 1, 1, 1},   // failing 9Ex falls back to 9-on-12
        {true, false, true, true, 0, 1, 1},    // and gives up after it
        {true, true, false, false, 1, 0, 1},
        {true, true, false, true, 1, 1, 1},    // failing 9-on-12 falls back to 9Ex
        {true, true, true, true, 0, 1, 1},
    };
    for (const case_t& c : cases) {
        // A null second pointer stands for a device library that lacks the 9-on-12 export.
        const d3d9_module_t module{&fake_module_t::Create9Ex, c.exported ? &fake_module_t::Create9On12 : nullptr};
        D3D_SetD3D9Module(&module);
        fake_module_t::calls9Ex = fake_module_t::calls9On12 = 0;
        fake_module_t::fail9Ex = c.fail9Ex;
        fake_module_t::fail9On12 = c.fail9On12;
        EXPECT_EQ(D3D_CreateApplication(c.prefer), c.result);
        EXPECT_EQ(fake_module_t::calls9Ex, c.calls9Ex);
        EXPECT_EQ(fake_module_t::calls9On12, c.calls9On12);
        EXPECT_EQ(d3dApplication != nullptr, c.result == 1);
        // This also runs after a failed creation, and it leaves the global pointer null for the
        // next case.
        D3D_DestroyApplication();
    }
    // The last module was local to the loop, so its address is withdrawn here.
    D3D_SetD3D9Module(nullptr);
    gfx::SetBackendFactory({});
}

TEST(d3d_application, TheDeviceReportNamesTheVertexProcessing)
{
    struct case_t {
        bool hardwareTransform;
        std::uint32_t vertexShader;
        const char* behaviour;
    };
    const case_t cases[] = {
        {true, D3DVS_VERSION(3, 0), "Behavior: Hardware vp"},
        {true, D3DVS_VERSION(1, 1), "Behavior: Software vp"},
        {false, D3DVS_VERSION(3, 0), "Behavior: Software vp"},
    };
    for (const case_t& c : cases) {
        ResetDebugLog();
        const gfx::recording_setup_t setup = gfx::UseRecordingBackend();
        // The hook is set before the application is created, so the capabilities it reads are
        // already changed. The lambda refers to the loop's case, and the backend factory is
        // replaced before the iteration ends.
        setup.options->adjustCaps = [&](D3DCAPS9& caps) {
            if (!c.hardwareTransform) {
                caps.DevCaps &= ~D3DDEVCAPS_HWTRANSFORMANDLIGHT;
            }
            caps.VertexShaderVersion = c.vertexShader;
        };
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(80, 60);
        ASSERT_EQ(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL), D3D_OK);
        const std::string text = DebugLogText();
        EXPECT_NE(text.find(c.behaviour), std::string::npos) << text;
        EXPECT_NE(text.find("Device Type: HAL"), std::string::npos);
        EXPECT_NE(text.find("Desktop: 1920x1080x32(60Hz)"), std::string::npos);
        EXPECT_NE(text.find("Changed windowed mode: 80x60x32:60Hz"), std::string::npos) << text;
        EXPECT_NE(text.find("Back Buffer:  80x60(X8R8G8B8)"), std::string::npos);
        EXPECT_NE(text.find("Depth Buffer: 80x60(D24S8)"), std::string::npos);
        EXPECT_EQ(d3dApplication->viewport.Width, 80u);
        EXPECT_EQ(d3dApplication->checkFlags, 3u);
        D3D_DestroyApplication();
        gfx::SetBackendFactory({});
    }
}

// DXT5 has a name but reports 0 bits, as a block-compressed format has no separate storage per
// pixel. A value outside the table, such as 999, gives the same answer as D3DFMT_UNKNOWN.
TEST(d3d_application, FormatNamesAndBits)
{
    struct case_t {
        D3DFORMAT format;
        const char* name;
        std::uint32_t bits;
    };
    const case_t cases[] = {
        {D3DFMT_UNKNOWN, "Unknown", 0},         {D3DFMT_DXT5, "DXT5", 0},
        {D3DFMT_A8R8G8B8, "A8R8G8B8", 32},      {D3DFMT_R5G6B5, "R5G6B5", 16},
        {D3DFMT_INDEX16, "INDEX16", 16},        {D3DFMT_G8R8_G8B8, "G8R8_G8B8", 32},
        {D3DFMT_A16B16G16R16F, "A16B16G16R16F", 64}, {static_cast<D3DFORMAT>(999), "Unknown", 0},
    };
    for (const case_t& c : cases) {
        // The start value 77 matches no expected size, so an expected 0 must have been written by
        // the call.
        std::uint32_t bits = 77;
        EXPECT_STREQ(D3D_FormatName(c.format, &bits), c.name);
        EXPECT_EQ(bits, c.bits) << c.name;
    }
}

struct callback_log_t {
    std::vector<std::string> calls;
};

// Logs "phase,success". Phase 0 comes before the device reset, when success is still 0; phase 1
// comes after it and carries the outcome.
void Callback(int phase, int success, void* context)
{
    static_cast<callback_log_t*>(context)->calls.push_back(std::to_string(phase) + "," + std::to_string(success));
}

// Shares the log with Callback; the prefix keeps the two apart, so the order between them can be
// checked.
void OtherCallback(int phase, int, void* context)
{
    static_cast<callback_log_t*>(context)->calls.push_back("other " + std::to_string(phase));
}

TEST_F(application_test, ResetCallsTheCallbacksAroundTheReset)
{
    callback_log_t calls;
    D3D_AddResetCallback(Callback, &calls);
    D3D_AddResetCallback(OtherCallback, &calls);
    // The same function and context can be registered twice. Each registration is called and needs
    // its own removal, which is why the third removal below returns 0.
    D3D_AddResetCallback(Callback, &calls);
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    // Both phases run in the order of registration; the second phase does not reverse it.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"0,0", "other 0", "0,0", "1,1", "other 1", "1,1"}));
    EXPECT_EQ(D3D_RemoveResetCallback(Callback, &calls), 1);
    EXPECT_EQ(D3D_RemoveResetCallback(Callback, &calls), 1);
    EXPECT_EQ(D3D_RemoveResetCallback(Callback, &calls), 0);
    EXPECT_EQ(D3D_RemoveResetCallback(OtherCallback, &calls), 1);
}

// A lost device ends the reset before phase 0, so the callbacks hear nothing and the device's own
// Reset is not called.
TEST_F(application_test, ALostDeviceIsNotReset)
{
    callback_log_t calls;
    D3D_AddResetCallback(Callback, &calls);
    setup_.options->deviceLost = true;
    ResetDebugLog();
    EXPECT_EQ(d3dApplication->Reset(nullptr), D3DERR_DEVICELOST);
    EXPECT_TRUE(calls.calls.empty());
    EXPECT_EQ(log().Count("Reset"), 0u);
    EXPECT_NE(DebugLogText().find("D3DApplication::Reset: D3DERR_DEVICELOST"), std::string::npos);
    // The registration holds the address of a local variable, so it has to go before the test
    // returns.
    D3D_RemoveResetCallback(Callback, &calls);
}

TEST_F(application_test, AFailedResetTellsTheCallbacks)
{
    callback_log_t calls;
    D3D_AddResetCallback(Callback, &calls);
    // Here the device's own Reset fails, after phase 0 has run. The callbacks therefore still get
    // phase 1, with success 0, to match the phase they have already seen.
    log().FailNext("Reset", D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(d3dApplication->Reset(nullptr), D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"0,0", "1,0"}));
    D3D_RemoveResetCallback(Callback, &calls);
}

TEST_F(application_test, ResetTakesNewPresentParameters)
{
    D3DPRESENT_PARAMETERS params = SmallWindowParams(128, 32);
    ASSERT_EQ(d3dApplication->Reset(&params), D3D_OK);
    EXPECT_EQ(d3dApplication->presentParams.BackBufferWidth, 128u);
    IDirect3DSurface9* back = nullptr;
    // GetBackBuffer adds a reference to the surface it returns, hence the Release below. Its width
    // shows that the buffer itself changed, not just the stored parameters.
    device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    EXPECT_EQ(back->width(), 128u);
    back->Release();
}

TEST_F(application_test, ColorFillWithoutRectangleCoversTheBackBufferOnPixelCentres)
{
    // The fill takes its z from this global, which is put back to 0 so later draws are not
    // affected.
    D3D_ScreenDepth = 0.25f;
    ASSERT_EQ(D3D_ColorFill(nullptr, 0x80FF0000), D3D_OK);
    D3D_ScreenDepth = 0.0f;
    ASSERT_EQ(log().draws.size(), 1u);
    const gfx::recorded_draw_t& draw = log().draws[0];
    // 0x44 is D3DFVF_XYZRHW with D3DFVF_DIFFUSE: a position already in screen space and a colour.
    // The local vertex_t mirrors that layout.
    EXPECT_EQ(draw.fvf, 0x44u);
    EXPECT_EQ(draw.call.primitive, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draw.textures[0], nullptr);
    struct vertex_t {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    ASSERT_EQ(draw.vertices.size(), 4 * sizeof(vertex_t));
    const auto* v = reinterpret_cast<const vertex_t*>(draw.vertices.data());
    // Direct3D 9 puts pixel centres on whole coordinates, so covering the 64-pixel back buffer
    // exactly takes a quad from -0.5 to 63.5.
    EXPECT_EQ(v[0].x, -0.5f);
    EXPECT_EQ(v[0].y, -0.5f);
    EXPECT_EQ(v[3].x, 63.5f);
    EXPECT_EQ(v[3].y, 63.5f);
    EXPECT_EQ(v[1].z, 0.25f);
    EXPECT_EQ(v[2].colour, 0x80FF0000u);

    // A given rectangle is used as it stands, without the half-pixel shift: left 2 stays 2.0 and
    // bottom 20 stays 20.0.
    const RECT rect{2, 3, 10, 20};
    ASSERT_EQ(D3D_ColorFillRect(&rect, 0xFF00FF00), D3D_OK);
    v = reinterpret_cast<const vertex_t*>(log().draws[1].vertices.data());
    EXPECT_EQ(v[0].x, 2.0f);
    EXPECT_EQ(v[3].y, 20.0f);
}

TEST_F(application_test, ViewCachesAndDerivedMatrices)
{
    // The viewport is 64 by 32, which agrees with the aspect ratio 2.0 of the projection below.
    ASSERT_EQ(D3D_SetViewport({0, 0, 64, 32, 0.0f, 1.0f}), D3D_OK);
    ASSERT_EQ(D3D_SetPerspective(D3DX_PI / 2, 2.0f, 1.0f, 100.0f), D3D_OK);
    ASSERT_EQ(D3D_SetLookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}), D3D_OK);
    D3D_UpdateViewMatrices();
    const D3DApplication& app = *d3dApplication;
    EXPECT_EQ(app.fov, D3DX_PI / 2);
    EXPECT_NEAR(app.viewDir.z, 1.0f, 1e-6f);
    // One unit at depth 1 spans half the view's width: 32 pixels over two units.
    EXPECT_NEAR(app.pixelScale, 16.0f, 1e-3f);
    D3DXVECTOR3 screen;
    const D3DXVECTOR3 target(0, 0, 0);
    D3DXVec3TransformCoord(&screen, &target, &app.toScreen);
    // The camera looks straight at the origin, so that point lands in the middle of the viewport:
    // 64 / 2 = 32 and 32 / 2 = 16.
    EXPECT_NEAR(screen.x, 32.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 16.0f, 1e-3f);
    // This is a pointer used as a flag: non-null means fromScreen holds a usable inverse.
    ASSERT_NE(app.fromScreenValid, nullptr);
    D3DXVECTOR3 back;
    D3DXVec3TransformCoord(&back, &screen, &app.fromScreen);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);
    D3DMATRIX device;
    this->device()->GetTransform(D3DTS_VIEW, &device);
    EXPECT_EQ(D3DXMATRIX(device), app.view);

    D3DXMATRIX flat;
    // Scaling depth by 0 makes the projection singular, so no inverse exists. The flag has to turn
    // null, and pixelScale must still come out finite.
    D3DXMatrixScaling(&flat, 1, 1, 0);
    D3D_SetTransform(D3DTS_PROJECTION, &flat);
    D3D_UpdateViewMatrices();
    EXPECT_EQ(d3dApplication->fromScreenValid, nullptr);
    EXPECT_TRUE(std::isfinite(d3dApplication->pixelScale));
}

TEST_F(application_test, RenderTargetSwitchKeepsTheCachedViewport)
{
    D3DTexture* target = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&target, 32, 32, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT), D3D_OK);
    // Direct3D 9 sets the viewport to the whole target when render target 0 changes. Reading back
    // 4 and 16 instead of 0 and 32 shows that the cached viewport was applied again.
    D3D_SetViewport({4, 4, 16, 16, 0.0f, 1.0f});
    ASSERT_EQ(D3D_SetRenderTarget(target), D3D_OK);
    D3DVIEWPORT9 viewport;
    device()->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 4u);
    EXPECT_EQ(viewport.Width, 16u);
    // Null selects the back buffer again, recognised by its width of 64 against the texture's 32.
    ASSERT_EQ(D3D_SetRenderTarget(nullptr), D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    device()->GetRenderTarget(0, &surface);
    EXPECT_EQ(surface->width(), 64u);
    surface->Release();
    target->Release();
}

TEST(d3d_application, WithoutApplicationEveryOperationFails)
{
    ASSERT_EQ(d3dApplication, nullptr);
    // A non-null start value shows that a failed load clears the caller's pointer.
    D3DTexture* texture = reinterpret_cast<D3DTexture*>(1);
    EXPECT_EQ(D3D_LoadTexture(&texture, u"a.png", 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), E_FAIL);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(D3D_CreateTexture(&texture, 4, 4, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), E_FAIL);
    EXPECT_EQ(D3D_ColorFill(nullptr, 0), E_FAIL);
    EXPECT_EQ(D3D_SetRenderTarget(nullptr), E_FAIL);
    EXPECT_EQ(D3DApp::SetDevice(nullptr, D3DDEVTYPE_HAL), E_FAIL);
}

} // namespace
} // namespace rothmel::test
