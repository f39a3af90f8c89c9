/*
 * Blurs what the back buffer already shows under a rectangle. draw copies that area into a render
 * target and draws it back as nine shifted, translucent quads, so it has to run after the content
 * to be blurred and before anything meant to stay sharp on top. Living bokeh_t objects share one
 * shared_t with the texture; ensure_texture makes or enlarges it, and a device reset drops it for
 * the next draw to rebuild. draw_bokeh keeps the object in a slot of the caller's.
 */
#include "ui/bokeh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/startup.h"
#include "base/debug_log.h"
#include "ui/device_guards.h"

namespace rothmel::menu2 {
namespace {

constexpr std::uint32_t kBlurFvf = 0x144;  // position with rhw, diffuse, one texture pair
constexpr int kTaps = 9;
constexpr int kTapVertices = 6;
// The square target starts at this side and doubles until it covers the request. If creation fails
// it is halved, and below kSmallestSide the attempt is given up.
constexpr std::int32_t kFirstSide = 512;
constexpr std::int32_t kSmallestSide = 32;

struct vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
// The size is passed as the stride and has to match kBlurFvf: 16 bytes of position, 4 of colour
// and 8 of texture coordinates.
static_assert(sizeof(vertex_t) == 28);

struct tap_t {
    float dx, dy;
    D3DCOLOR colour;
};

// Filled once, from the screen scale at the first draw that gets this far.
const std::array<tap_t, kTaps>& Taps()
{
    // The order counts, as each tap blends over those before it and the strongest comes first. At
    // a scale of 2 the offsets are 2.5 and 5 pixels.
    static const std::array<tap_t, kTaps> taps = [] {
        const float s = static_cast<float>(uiScale);
        const float n = 1.25f * s;
        const float f = 2.5f * s;
        return std::array<tap_t, kTaps>{{{0, 0, 0xFFB2B2B2u},
                                         {-n, -n, 0x3FFFFFFFu},
                                         {+n, -n, 0x3FFFFFFFu},
                                         {-n, +n, 0x3FFFFFFFu},
                                         {+n, +n, 0x3FFFFFFFu},
                                         {0, -f, 0x1FFFFFFFu},
                                         {0, +f, 0x1FFFFFFFu},
                                         {-f, 0, 0x1FFFFFFFu},
                                         {+f, 0, 0x1FFFFFFFu}}};
    }();
    return taps;
}

// The first answer is kept for good, so d3dApplication has to be set before the first call.
bool HasScissorTest()
{
    static const bool scissor =
        d3dApplication != nullptr && (d3dApplication->caps.RasterCaps & D3DPRASTERCAPS_SCISSORTEST) != 0;
    return scissor;
}

// Weak, so the texture goes away with the last bokeh_t that uses it.
std::weak_ptr<bokeh_t::shared_t>& SharedInstance()
{
    static std::weak_ptr<bokeh_t::shared_t> instance;
    return instance;
}

template <class Com>
struct com_releaser_t {
    void operator()(Com* object) const
    {
        if (object != nullptr) object->Release();
    }
};
template <class Com>
using com_ptr = std::unique_ptr<Com, com_releaser_t<Com>>;

// The negated test also turns a NaN opacity into 0. Alpha 0x3F at opacity 0.5 is 31.5 and gives
// 31; results of 255 or more are capped, so they cannot spill over the colour's top byte.
std::uint32_t TapAlpha(D3DCOLOR colour, float opacity)
{
    const float alpha = static_cast<float>(colour >> 24) * opacity;
    if (!(alpha > 0)) return 0;
    return alpha >= 255 ? 255 : static_cast<std::uint32_t>(alpha);
}

// The texture of stage 0 for the blur's draw; a failed set is logged and drawing goes on.
class blur_texture_guard_t {
public:
    blur_texture_guard_t(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture) : device_(device)
    {
        saved_.key = 0;
        saved_.save(device_);
        const HRESULT hr = device_->SetTexture(0, texture);
        if (FAILED(hr)) DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(hr));
    }
    ~blur_texture_guard_t() { saved_.restore(device_); }
    blur_texture_guard_t(const blur_texture_guard_t&) = delete;
    blur_texture_guard_t& operator=(const blur_texture_guard_t&) = delete;

private:
    IDirect3DDevice9* device_;
    device_state::record_t<device_state::stage_texture> saved_;
};

HRESULT DrawTaps(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, const std::array<vertex_t, kTaps * kTapVertices>& vertices,
                 const RECT& clamped)
{
    scoped_filter_t filter(D3DTEXF_LINEAR);
    scoped_address_u_t addressU(D3DTADDRESS_CLAMP);
    scoped_address_v_t addressV(D3DTADDRESS_CLAMP);
    scoped_cull_mode_t cull(D3DCULL_NONE);
    scoped_lighting_off_t lighting;
    scoped_z_enable_t zEnable(0);
    scoped_z_write_off_t zWrite;
    scoped_z_func_t zFunc(D3DCMP_ALWAYS);
    scoped_src_blend_alpha_t srcBlend;
    scoped_dest_blend_t destBlend(D3DBLEND_INVSRCALPHA);
    scoped_blend_op_add_t blendOp;
    scoped_alpha_blend_on_t alphaBlend;
    scoped_alpha_test_t alphaTest(0);
    scoped_scissor_test_t scissor(HasScissorTest() ? 1 : 0);
    scoped_fvf_t fvf(kBlurFvf);
    blur_texture_guard_t textureGuard(device, texture);

    // Nothing clips the quads on this path; draw has shrunk the copied area beforehand to keep
    // them inside the panel.
    if (!HasScissorTest()) {
        return device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, kTaps * 2, vertices.data(), sizeof(vertex_t));
    }
    RECT savedRect{};
    // The old rectangle is put back only if it could be read, as savedRect would otherwise be an
    // empty one.
    const bool read = SUCCEEDED(device->GetScissorRect(&savedRect));
    device->SetScissorRect(&clamped);
    const HRESULT hr = device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, kTaps * 2, vertices.data(), sizeof(vertex_t));
    if (read) device->SetScissorRect(&savedRect);
    return hr;
}

}  // namespace

// The callback holds this address, so the object must stay where it is; the destructor unregisters
// the same pair.
bokeh_t::shared_t::shared_t() { D3D_AddResetCallback(&shared_t::on_device_reset, this); }

bokeh_t::shared_t::~shared_t() { D3D_RemoveResetCallback(&shared_t::on_device_reset, this); }

void bokeh_t::shared_t::on_device_reset(int, int, void* context)
{
    auto* shared = static_cast<shared_t*>(context);
    shared->texture.reset();
    shared->recreate = true;
    shared->width = 0;
    shared->height = 0;
}

bokeh_t::bokeh_t() : shared_(SharedInstance().lock())
{
    if (shared_) return;
    shared_ = std::make_shared<shared_t>();
    SharedInstance() = shared_;
}

bool bokeh_t::ensure_texture(std::int32_t halfWidth, std::int32_t halfHeight)
{
    shared_t& shared = *shared_;
    // width and height remember the largest request, while the real surface decides. Half sizes of
    // 600 by 100 make a side of 1024; a later 300 by 200 still fits and keeps it, but 1100 forces
    // a new one of 2048.
    if (!shared.recreate && (shared.width < halfWidth || shared.height < halfHeight)) {
        shared.width = std::max(shared.width, halfWidth);
        shared.height = std::max(shared.height, halfHeight);
        if (shared.texture && (static_cast<std::int32_t>(shared.texture->surfaceWidth) < halfWidth ||
                               static_cast<std::int32_t>(shared.texture->surfaceHeight) < halfHeight)) {
            shared.recreate = true;
        }
    }
    if (shared.recreate) {
        shared.texture.reset();
        // Cleared before the attempt, so a failed creation is not repeated at each draw; a device
        // reset sets it again.
        shared.recreate = false;
        shared.width = halfWidth;
        shared.height = halfHeight;
        std::int32_t side = kFirstSide;
        while (side < std::max(halfWidth, halfHeight)) side *= 2;
        std::shared_ptr<D3DTexture> made(new D3DTexture(), smart_ptr::releaser_t{});
        for (; side >= kSmallestSide; side /= 2) {
            const auto d = static_cast<std::uint32_t>(side);
            if (SUCCEEDED(made->Create(d, d, D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT)) &&
                made->Texture2D() != nullptr) {
                break;
            }
        }
        if (side < kSmallestSide) return false;
        D3D_SetName(made.get(), u"Bokeh");
        shared.texture = std::move(made);
    }
    return shared.texture != nullptr;
}

bool bokeh_t::draw(const RECT& rect, float opacity)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return false;
    IDirect3DSurface9* rawBack = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &rawBack))) return false;
    // GetBackBuffer adds a reference, which this holder releases on each of the returns below.
    const com_ptr<IDirect3DSurface9> back(rawBack);
    D3DSURFACE_DESC backDesc{};
    if (FAILED(back->GetDesc(&backDesc))) return false;
    const auto W = static_cast<std::int32_t>(backDesc.Width);
    const auto H = static_cast<std::int32_t>(backDesc.Height);

    const RECT clamped{std::max<std::int32_t>(rect.left, 0), std::max<std::int32_t>(rect.top, 0), std::min<std::int32_t>(rect.right, W),
                       std::min<std::int32_t>(rect.bottom, H)};
    // A rectangle wholly outside the back buffer clamps to a zero or negative size and is turned
    // away here, as is one only a pixel wide or high.
    const std::int32_t halfWidth = (clamped.right - clamped.left) / 2;
    const std::int32_t halfHeight = (clamped.bottom - clamped.top) / 2;
    if (halfWidth <= 0 || halfHeight <= 0) return false;
    if (!ensure_texture(halfWidth, halfHeight)) return false;

    IDirect3DTexture9* texture = shared_->texture->Texture2D();
    IDirect3DSurface9* rawLevel = nullptr;
    if (texture == nullptr || FAILED(texture->GetSurfaceLevel(0, &rawLevel))) return false;
    const com_ptr<IDirect3DSurface9> level(rawLevel);
    D3DSURFACE_DESC levelDesc{};
    if (FAILED(level->GetDesc(&levelDesc))) return false;
    const auto TW = static_cast<std::int32_t>(levelDesc.Width);
    const auto TH = static_cast<std::int32_t>(levelDesc.Height);

    // With a scissor test the copy reaches past the panel so the offset taps have something to
    // show at its edges; without one it stays inside, so they cannot spill out.
    const double s = uiScale;
    // At a scale of 1 this is 4 or -4. Both exceed the farthest tap offset of 2.5, so the shifted
    // quads either cover the panel's edges or stay within them.
    const auto margin = static_cast<std::int32_t>(HasScissorTest() ? std::ceil(4 * s) : std::floor(-4 * s));
    const RECT source{std::max<std::int32_t>(rect.left - margin, 0), std::max<std::int32_t>(rect.top - margin, 0),
                      std::min<std::int32_t>(rect.right + margin, W), std::min<std::int32_t>(rect.bottom + margin, H)};
    // The copy shrinks only if it does not fit: a panel 600 wide asks for 300 and may get a side
    // of 512, so the 608 pixels with margins are squeezed into 512 and the quad stretches them
    // back.
    const std::int32_t copyWidth = std::min<std::int32_t>(source.right - source.left, TW);
    const std::int32_t copyHeight = std::min<std::int32_t>(source.bottom - source.top, TH);
    const RECT target{0, 0, copyWidth, copyHeight};
    if (FAILED(device->StretchRect(back.get(), &source, level.get(), &target, D3DTEXF_LINEAR))) return false;

    // Direct3D 9 has pixel centres at whole coordinates, so the half-pixel shift lines texels up
    // with pixels.
    const float left = static_cast<float>(source.left) - 0.5f;
    const float top = static_cast<float>(source.top) - 0.5f;
    const float right = static_cast<float>(source.right) - 0.5f;
    const float bottom = static_cast<float>(source.bottom) - 0.5f;
    // Only the copied corner of the target is sampled: 608 of 1024 texels give u = 0.59375.
    const float u = static_cast<float>(copyWidth) / static_cast<float>(TW);
    const float v = static_cast<float>(copyHeight) / static_cast<float>(TH);
    const std::array<vertex_t, kTapVertices> quad{{{left, top, 0, 1, 0, 0, 0},
                                                    {right, top, 0, 1, 0, u, 0},
                                                    {right, bottom, 0, 1, 0, u, v},
                                                    {left, top, 0, 1, 0, 0, 0},
                                                    {right, bottom, 0, 1, 0, u, v},
                                                    {left, bottom, 0, 1, 0, 0, v}}};
    std::array<vertex_t, kTaps * kTapVertices> vertices{};
    const auto& taps = Taps();
    for (int t = 0; t < kTaps; ++t) {
        // Opacity scales the alpha byte alone; the tap's colour stays as it is.
        const D3DCOLOR colour = (TapAlpha(taps[t].colour, opacity) << 24) | (taps[t].colour & 0x00FFFFFFu);
        for (int i = 0; i < kTapVertices; ++i) {
            vertex_t vertex = quad[i];
            vertex.x += taps[t].dx;
            vertex.y += taps[t].dy;
            vertex.colour = colour;
            vertices[t * kTapVertices + i] = vertex;
        }
    }
    return SUCCEEDED(DrawTaps(device, texture, vertices, clamped));
}

void draw_bokeh(std::shared_ptr<CVirtual>& slot, const RECT& rect, float opacity)
{
    // An empty slot, or one holding another type, gets a new blur. Keeping the slot between frames
    // keeps the shared texture alive, which would otherwise be made again each time.
    auto blur = std::dynamic_pointer_cast<bokeh_t>(slot);
    if (!blur) {
        blur = std::make_shared<bokeh_t>();
        slot = blur;
    }
    blur->draw(rect, opacity);
}

}  // namespace rothmel::menu2
