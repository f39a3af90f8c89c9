/*
 * Builds, places and draws screen-space quads, and fills off-screen surfaces from image files. A
 * plane holds its geometry twice: the untransformed vertices in `vertices`, and a Direct3D vertex
 * buffer that UpdateVB computes from them. Every picture path except the surface one ends in
 * CreateVB, which fills both. Changes to placement or colour take effect through the moved,
 * recoloured and refaded flags: Draw calls UpdateVB when one is set, and UpdateVB clears them.
 * Planes enter a shared list on construction and leave it on destruction, and the callback loop
 * and the surface release and restore functions walk that list.
 */
#include "graphics/device/plane.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/resource_lock.h"

using namespace rothmel::graphics;
using rothmel::gfx::SafeRelease;

namespace {

constexpr std::uint32_t kFvf1 = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1; // 0x144, 28 bytes
constexpr std::uint32_t kFvf2 = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2; // 0x244, 36 bytes
constexpr float kPi = 3.14159274f;

// The member order is the order Direct3D prescribes for the FVF flags, so it cannot be rearranged.
// The second layout must begin with the same members, because UpdateVB reaches position and colour
// of both through this type.
struct vertex1_t {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};

struct vertex2_t {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v, u2, v2;
};

// Returns 0 for any other format, which CreateVB turns into E_INVALIDARG.
std::uint32_t StrideOf(std::uint32_t fvf)
{
    return fvf == kFvf1 ? sizeof(vertex1_t) : fvf == kFvf2 ? sizeof(vertex2_t) : 0;
}

// The usable surface format along the same fallback chain as textures.
bool SurfaceFormat(D3DFORMAT& format, HRESULT& result)
{
    // The loop ends because every format leads to R5G6B5. For example A8R8G8B8 falls to A4R4G4B4,
    // then X8R8G8B8, then R5G6B5; if that is refused too, `result` holds the last error and
    // `format` stays R5G6B5.
    for (;;) {
        result = d3dApplication->d3d->CheckDeviceFormat(d3dApplication->adapter, D3DDEVTYPE_HAL,
                                                        d3dApplication->presentParams.BackBufferFormat, 0,
                                                        D3DRTYPE_SURFACE, format);
        if (SUCCEEDED(result)) {
            return true;
        }
        if (format == D3DFMT_A8R8G8B8) {
            format = D3DFMT_A4R4G4B4;
        } else if (format == D3DFMT_X8R8G8B8) {
            format = D3DFMT_R5G6B5;
        } else if (format == D3DFMT_R5G6B5) {
            return false;
        } else {
            format = D3DFMT_X8R8G8B8;
        }
    }
}

} // namespace

std::vector<D3DPlane*>& D3D_PlaneList()
{
    // Built on first use, so a plane constructed during static initialisation still finds a list.
    static std::vector<D3DPlane*> list;
    return list;
}

D3DPlane::D3DPlane()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    D3D_PlaneList().push_back(this);
}

D3DPlane::~D3DPlane()
{
    // Held for the whole teardown, so code walking the list under the lock cannot meet a
    // half-released plane.
    d3d_resource_guard_t guard(D3D_ResourceLock());
    ReleaseSurfaces();
    ReleaseTextureRef(texture);
    ReleaseVB();
    name.reset();
    std::vector<D3DPlane*>& list = D3D_PlaneList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::int32_t D3DPlane::Release()
{
    // The release half publishes this thread's writes, and the acquire half lets the last holder
    // see everyone else's before deleting. The count is kept in a local because the object may be
    // gone by the return.
    const std::int32_t left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

const char16_t* D3DPlane::DisplayName() const { return NameOrNoName(name ? name->c_str() : nullptr); }

void D3DPlane::ReleaseTexture()
{
    ReleaseTextureRef(texture);
    flags &= ~kPlaneFromTexture;
}

void D3DPlane::ReleaseSurfaces()
{
    SafeRelease(surface);
    SafeRelease(surfaceCopy);
    flags &= ~kPlaneOwnsSurfaces;
}

// Drops the source vertices along with the buffer. Afterwards Draw succeeds without drawing, and
// AddSecondTexCoords fails until CreateVB has run again.
HRESULT D3DPlane::ReleaseVB()
{
    SafeRelease(vertexBuffer);
    vertices.clear();
    flags &= ~kPlaneOwnsVertexBuffer;
    return D3D_OK;
}

// `data` must hold `count` times the stride in bytes and must not point into this plane's own
// `vertices`, which are cleared before the copy is made. The old geometry goes first, so a failure
// leaves the plane with none. The unnamed parameter is ignored.
HRESULT D3DPlane::CreateVB(D3DPRIMITIVETYPE type, std::uint32_t, std::uint32_t vertexFormat, const void* data,
                           std::uint32_t count, std::uint32_t usage, D3DPOOL pool)
{
    ReleaseVB();
    const std::uint32_t stride = StrideOf(vertexFormat);
    if (stride == 0) {
        DebugPrintf("%s: invalid fvf format.", "D3DPlane::CreateVB");
        LogObjectResult("", E_INVALIDARG, DisplayName());
        return E_INVALIDARG;
    }
    IDirect3DDevice9Ex* device = D3D_Device();
    HRESULT hr = device != nullptr ? D3D_OK : E_FAIL;
    if (SUCCEEDED(hr)) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // The untransformed copy is kept so that each UpdateVB starts from the original positions;
        // transforming the buffer in place would add up every earlier move.
        vertices.assign(bytes, bytes + static_cast<std::size_t>(count) * stride);
        hr = device->CreateVertexBuffer(count * stride, usage, vertexFormat, pool, &vertexBuffer);
    }
    if (FAILED(hr)) {
        vertices.clear();
        LogObjectResult("", hr, DisplayName());
        return hr;
    }
    flags |= kPlaneOwnsVertexBuffer;
    primitiveType = type;
    fvf = vertexFormat;
    vertexStride = stride;
    vertexCount = count;
    // The new buffer has no contents yet, so a full update has to write every field and not just
    // the flagged ones.
    return UpdateVB(true);
}

// With D3DX row vectors each `m *= step` applies after the steps before it: pivot to the origin,
// flips, scale, rotation, position. With pivot (10, 0), scale (2, 1), angle 0 and position (100,
// 50), the point (30, 5) becomes (20, 5), then (40, 5), then (140, 55). Changing the order would
// make the plane turn or scale about another point.
HRESULT D3DPlane::UpdateVB(bool full)
{
    if (vertexBuffer == nullptr) {
        return E_FAIL;
    }
    D3DXMATRIX m;
    D3DXMATRIX step;
    D3DXMatrixTranslation(&m, -pivot.x, -pivot.y, 0);
    // A negative scale is split into a half turn here and its absolute value in the scaling below.
    // Source points have z 0, so the half turn about Y negates x and leaves z at 0 apart from
    // rounding.
    if (scale.x < 0) {
        m *= *D3DXMatrixRotationY(&step, kPi);
    }
    if (scale.y < 0) {
        m *= *D3DXMatrixRotationX(&step, kPi);
    }
    m *= *D3DXMatrixScaling(&step, std::fabs(scale.x), std::fabs(scale.y), 1.0f);
    m *= *D3DXMatrixRotationZ(&step, angle);
    m *= *D3DXMatrixTranslation(&step, position.x, position.y, position.z);

    // Starting inverted lets the first vertex set all four bounds.
    bounds[0] = bounds[1] = FLT_MAX;
    bounds[2] = bounds[3] = -FLT_MAX;
    std::uint8_t* out = nullptr;
    HRESULT hr = vertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&out), 0);
    // The change flags are still set on this exit, so the next Draw tries the update again.
    if (FAILED(hr)) {
        LogObjectResult("", hr, DisplayName());
        return hr;
    }
    const bool move = full || (flags & kPlaneMoved) != 0;
    const bool centres = (flags & kPlanePixelCentres) != 0;
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        auto* d = reinterpret_cast<vertex1_t*>(out + static_cast<std::size_t>(i) * vertexStride);
        const auto* s = reinterpret_cast<const vertex1_t*>(vertices.data() + static_cast<std::size_t>(i) * vertexStride);
        // Copies 16 bytes for the 28-byte layout and 24 for the 36-byte one. It also puts back the
        // stored vertex colour, so the colour flags below must be applied after it.
        if (full) {
            // rhw, colour and texture coordinates: everything after z.
            std::memcpy(&d->rhw, &s->rhw, vertexStride - 3 * sizeof(float));
        }
        if (move) {
            // Quad corners lie at -0.5 and size - 0.5. The offset moves them to whole coordinates
            // for the transform and back afterwards. With pivot and position 0 and scale 2,
            // corners -0.5 and 99.5 become -0.5 and 199.5; without the offset they would become -1
            // and 199.
            const float offset = centres ? 0.5f : 0.0f;
            const D3DXVECTOR3 point(s->x + offset, s->y + offset, 0.0f);
            D3DXVECTOR4 r;
            D3DXVec3Transform(&r, &point, &m);
            d->x = r.x - offset;
            d->y = r.y - offset;
            d->z = std::clamp(r.z, 0.0f, 1.0f);
        }
        // Fading wins over recolouring when both are set, and takes only the alpha from `colour`.
        // With `colour` 0x80FF0000 and a white opaque vertex it gives 0x80FFFFFF, where
        // recolouring gives 0x80FF0000.
        if ((flags & kPlaneRefaded) != 0) {
            d->diffuse = (colour & 0xFF000000u) | (s->diffuse & 0x00FFFFFFu);
        } else if ((flags & kPlaneRecoloured) != 0) {
            d->diffuse = colour;
        }
        // When nothing moved, this reads positions that an earlier update left in the buffer, so
        // the buffer has to be readable.
        bounds[0] = std::min(bounds[0], d->x);
        bounds[1] = std::min(bounds[1], d->y);
        bounds[2] = std::max(bounds[2], d->x);
        bounds[3] = std::max(bounds[3], d->y);
    }
    hr = vertexBuffer->Unlock();
    if (FAILED(hr)) {
        LogObjectResult("", hr, DisplayName());
    }
    flags &= ~(kPlaneMoved | kPlaneRecoloured | kPlaneRefaded);
    return hr;
}

// The texture surface can be larger than the image, so the coordinates stop where the image does:
// 800x600 on a 1024x1024 surface gives u = 0.78125 and v = 0.5859375. Without a texture, or with a
// surface size of 0, they run to 1.
HRESULT D3DPlane::BuildQuad(std::uint32_t w, std::uint32_t h, bool mirrored)
{
    const float u = texture != nullptr && texture->surfaceWidth != 0
                        ? static_cast<float>(w) / static_cast<float>(texture->surfaceWidth)
                        : 1.0f;
    const float v = texture != nullptr && texture->surfaceHeight != 0
                        ? static_cast<float>(h) / static_cast<float>(texture->surfaceHeight)
                        : 1.0f;
    const float u0 = mirrored ? u : 0.0f;
    const float u1 = mirrored ? 0.0f : u;
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift makes texels
    // fall exactly on pixels. The corners go top left, top right, bottom left, bottom right, as a
    // triangle strip needs.
    const vertex1_t quad[4] = {
        {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, u0, 0},
        {fw - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, u1, 0},
        {-0.5f, fh - 0.5f, 0, 1, 0xFFFFFFFF, u0, v},
        {fw - 0.5f, fh - 0.5f, 0, 1, 0xFFFFFFFF, u1, v},
    };
    return CreateVB(D3DPT_TRIANGLESTRIP, 0, kFvf1, quad, 4, 0, D3DPOOL_SYSTEMMEM);
}

// The second set starts as a copy of the first. A plane that already has two sets is left alone,
// so repeated calls do no harm.
HRESULT D3DPlane::AddSecondTexCoords()
{
    if (vertices.empty()) {
        LogObjectResult("", E_FAIL, DisplayName());
        return E_FAIL;
    }
    if (fvf == kFvf2) {
        return D3D_OK;
    }
    if (fvf != kFvf1) {
        LogObjectResult("", E_FAIL, DisplayName());
        return E_FAIL;
    }
    // Built in a separate vector because CreateVB clears `vertices` before it copies its input.
    std::vector<vertex2_t> doubled(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        vertex1_t s;
        std::memcpy(&s, vertices.data() + static_cast<std::size_t>(i) * sizeof(vertex1_t), sizeof s);
        doubled[i] = {s.x, s.y, s.z, s.rhw, s.diffuse, s.u, s.v, s.u, s.v};
    }
    // Usage and pool must be read now, since CreateVB releases the old buffer.
    std::uint32_t usage = 0;
    D3DPOOL pool = D3DPOOL_SYSTEMMEM;
    D3DVERTEXBUFFER_DESC desc;
    if (vertexBuffer != nullptr && SUCCEEDED(vertexBuffer->GetDesc(&desc))) {
        usage = desc.Usage;
        pool = desc.Pool;
    }
    return CreateVB(primitiveType, 0, kFvf2, doubled.data(), vertexCount, usage, pool);
}

HRESULT D3DPlane::CreateSurfaces(std::uint32_t w, std::uint32_t h, D3DFORMAT format, D3DPOOL pool,
                                 const char16_t* forLog)
{
    ReleaseSurfaces();
    IDirect3DDevice9Ex* device = D3D_Device();
    HRESULT hr = device != nullptr ? device->CreateOffscreenPlainSurface(w, h, format, pool, &surface) : E_FAIL;
    // A default-pool surface gets a system-memory twin: LoadSurface decodes into it, UpdateSurface
    // uploads from it, and D3D_RestorePlaneSurfaces refills from it after a reset.
    if (SUCCEEDED(hr) && pool == D3DPOOL_DEFAULT) {
        hr = device->CreateOffscreenPlainSurface(w, h, format, D3DPOOL_SYSTEMMEM, &surfaceCopy);
    }
    if (FAILED(hr)) {
        ReleaseSurfaces();
        LogObjectResult("", hr, PathOrNill(forLog));
        return hr;
    }
    flags |= kPlaneOwnsSurfaces;
    width = w;
    height = h;
    surfacePool = pool;
    return D3D_OK;
}

// Surfaces are created only when the plane has none; otherwise the image goes unscaled into the
// existing ones, and `format` and `pool` are not used. A file that cannot be read or decoded also
// drops surfaces from an earlier load.
HRESULT D3DPlane::LoadSurface(const char16_t* path, D3DFORMAT format, D3DPOOL pool)
{
    std::uint32_t size = 0;
    const local_bytes_t data = path != nullptr ? LoadFile(path, &size) : nullptr;
    HRESULT hr = data != nullptr ? D3D_OK : E_FAIL;
    if (SUCCEEDED(hr) && surface == nullptr) {
        D3DXIMAGE_INFO info{};
        hr = D3DXGetImageInfoFromFileInMemory(data.get(), size, &info);
        D3DFORMAT chosen = format != D3DFMT_UNKNOWN ? format : info.Format;
        // SurfaceFormat may replace `chosen` and writes its outcome to `hr`. Off-screen plain
        // surfaces cannot be created in the managed pool, so that request becomes the default pool
        // with its system-memory copy.
        if (SUCCEEDED(hr) && SurfaceFormat(chosen, hr)) {
            // A failed creation is reported as the failure it is (it is logged there).
            const HRESULT made = CreateSurfaces(info.Width, info.Height, chosen,
                                                pool == D3DPOOL_MANAGED ? D3DPOOL_DEFAULT : pool, path);
            if (FAILED(made)) {
                return made;
            }
        }
    }
    if (SUCCEEDED(hr)) {
        IDirect3DSurface9* target = surfaceCopy != nullptr ? surfaceCopy : surface;
        hr = D3DXLoadSurfaceFromFileInMemory(target, palette, nullptr, data.get(), size, nullptr, D3DX_FILTER_NONE, 0,
                                             nullptr);
        if (SUCCEEDED(hr) && surfaceCopy != nullptr) {
            const HRESULT copied = D3D_Device()->UpdateSurface(surfaceCopy, nullptr, surface, nullptr);
            if (FAILED(copied)) {
                LogObjectResult("", copied, PathOrNill(path));
                return copied;
            }
        }
    }
    if (FAILED(hr)) {
        ReleaseSurfaces();
        LogObjectResult("", hr, PathOrNill(path));
        return hr;
    }
    // Only an unnamed plane takes the file name, so a name set earlier survives loading.
    if (!name && path != nullptr) {
        name = PathFindFileNameW(path);
    }
    return D3D_OK;
}

// The old texture and vertices go before the load, so after a failure the plane draws nothing
// instead of its previous picture.
HRESULT D3DPlane::LoadTexture(const char16_t* path, std::uint32_t loadFlags, std::uint32_t usage, D3DFORMAT format,
                              D3DPOOL pool)
{
    ReleaseTexture();
    ReleaseVB();
    HRESULT hr = D3D_LoadTexture(&texture, path, loadFlags, usage, format, pool);
    if (FAILED(hr)) {
        LogObjectResult("", hr, PathOrNill(path));
        return hr;
    }
    if (!name && path != nullptr) {
        name = PathFindFileNameW(path);
    }
    const bool mirrored = (loadFlags & kPlaneMirrored) != 0;
    // Every load sets or clears the mirror flag, and a later CreateTexture builds its quad by the
    // value left here.
    flags = mirrored ? (flags | kPlaneMirrored) : (flags & ~kPlaneMirrored);
    hr = BuildQuad(texture->imageWidth, texture->imageHeight, mirrored);
    if (SUCCEEDED(hr)) {
        width = texture->imageWidth;
        height = texture->imageHeight;
        surfacePool = pool;
    }
    return hr;
}

// The texture always goes to the default pool. Without `takeSize` the plane keeps its earlier
// width, height and surface pool although its quad has the new size. The unnamed parameter is
// ignored.
HRESULT D3DPlane::CreateTexture(std::uint32_t w, std::uint32_t h, std::uint32_t usage, D3DFORMAT format,
                                std::uint32_t, bool takeSize)
{
    ReleaseTexture();
    ReleaseVB();
    HRESULT hr = D3D_CreateTexture(&texture, w, h, usage, format, D3DPOOL_DEFAULT);
    if (SUCCEEDED(hr)) {
        flags |= kPlaneMadeTexture;
        hr = BuildQuad(w, h, (flags & kPlaneMirrored) != 0);
    }
    if (FAILED(hr)) {
        LogResult("D3DPlane::CreateTexture", hr);
        return hr;
    }
    if (takeSize) {
        width = texture->imageWidth;
        height = texture->imageHeight;
        surfacePool = D3DPOOL_DEFAULT;
    }
    return D3D_OK;
}

HRESULT D3DPlane::CreateColourQuad(float w, float h, D3DCOLOR vertexColour)
{
    ReleaseTexture();
    const vertex1_t quad[4] = {
        {-0.5f, -0.5f, 0, 1, vertexColour, 0, 0},
        {w - 0.5f, -0.5f, 0, 1, vertexColour, 0, 0},
        {-0.5f, h - 0.5f, 0, 1, vertexColour, 0, 0},
        {w - 0.5f, h - 0.5f, 0, 1, vertexColour, 0, 0},
    };
    const HRESULT hr = CreateVB(D3DPT_TRIANGLESTRIP, 0, kFvf1, quad, 4, 0, D3DPOOL_SYSTEMMEM);
    if (SUCCEEDED(hr)) {
        // Converting a negative float to an unsigned integer is undefined, so a width of -3 is
        // recorded as 0.
        width = static_cast<std::uint32_t>(std::max(w, 0.0f));
        height = static_cast<std::uint32_t>(std::max(h, 0.0f));
    }
    return hr;
}

// A missing device is a failure, but a plane without geometry is a successful no-op. The sampler
// and blend states set here are not put back afterwards.
HRESULT D3DPlane::Draw(bool applyBlend)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || vertexBuffer == nullptr) {
        return device == nullptr ? E_FAIL : D3D_OK; // nothing to draw
    }
    if ((flags & (kPlaneMoved | kPlaneRecoloured | kPlaneRefaded)) != 0) {
        UpdateVB(false);
    }
    // D3DTEXF_NONE means the sampler keeps whatever filter it already has.
    if (filter != D3DTEXF_NONE) {
        device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    }
    if (applyBlend) {
        device->SetRenderState(D3DRS_SRCBLEND, srcBlend);
        device->SetRenderState(D3DRS_DESTBLEND, destBlend);
    }
    HRESULT hr = device->SetStreamSource(0, vertexBuffer, 0, vertexStride);
    if (SUCCEEDED(hr)) {
        hr = device->SetFVF(fvf);
    }
    if (SUCCEEDED(hr)) {
        hr = device->SetTexture(0, texture != nullptr ? texture->texture : nullptr);
        if (FAILED(hr)) {
            LogResult("D3D_SetTexture", hr);
        }
    }
    if (SUCCEEDED(hr)) {
        // A strip of n vertices has n - 2 triangles, so a quad of 4 draws 2. The formula needs a
        // strip or fan of at least 3 vertices.
        hr = device->DrawPrimitive(primitiveType, 0, vertexCount - 2);
    }
    if (FAILED(hr)) {
        LogObjectResult("", hr, DisplayName());
    }
    return hr;
}

// A callback that destroys its own plane must return true, because the failure path still reads
// the plane's name.
HRESULT D3DPlane::InvokeCallback(double delta)
{
    if (callback == nullptr) {
        return D3D_OK;
    }
    if (!callback(this, delta, callbackContext)) {
        LogObjectResult("", E_FAIL, DisplayName());
        return E_FAIL;
    }
    return D3D_OK;
}

// The plane is stored in `holder` before loading, so the caller has a plane to release even when
// the result is a failure. `flags` matter only for textures.
HRESULT D3D_CreatePlaneFromFile(const char16_t* path, D3DPlane** holder, bool useTexture, std::uint32_t flags,
                                std::uint32_t, D3DFORMAT format, D3DPOOL pool)
{
    if (holder == nullptr) {
        return E_POINTER;
    }
    *holder = new D3DPlane();
    return useTexture ? (*holder)->LoadTexture(path, flags, 0, format, pool)
                      : (*holder)->LoadSurface(path, format, pool);
}

// `rect` is in texels of the surface, and null takes all of it. On a 256x256 surface the rectangle
// (64, 0)-(128, 32) gives a 64x32 quad with u from 0.25 to 0.5 and v from 0 to 0.125.
HRESULT D3D_CreatePlaneFromTexture(D3DTexture* texture, D3DPlane** out, const RECT* rect)
{
    if (out == nullptr || texture == nullptr) {
        return E_POINTER;
    }
    const RECT r = rect != nullptr ? *rect
                                   : RECT{0, 0, static_cast<std::int32_t>(texture->surfaceWidth),
                                          static_cast<std::int32_t>(texture->surfaceHeight)};
    const auto w = static_cast<float>(r.right - r.left);
    const auto h = static_cast<float>(r.bottom - r.top);
    const float sw = texture->surfaceWidth != 0 ? static_cast<float>(texture->surfaceWidth) : 1.0f;
    const float sh = texture->surfaceHeight != 0 ? static_cast<float>(texture->surfaceHeight) : 1.0f;
    const float left = static_cast<float>(r.left) / sw;
    const float right = static_cast<float>(r.right) / sw;
    const float top = static_cast<float>(r.top) / sh;
    const float bottom = static_cast<float>(r.bottom) / sh;
    const vertex1_t strip[4] = {
        {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, left, top},
        {w - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, right, top},
        {-0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, left, bottom},
        {w - 0.5f, h - 0.5f, 0, 1, 0xFFFFFFFF, right, bottom},
    };
    *out = new D3DPlane();
    D3DPlane& plane = **out;
    const HRESULT hr = plane.CreateVB(D3DPT_TRIANGLESTRIP, 0, kFvf1, strip, 4, 0, D3DPOOL_DEFAULT);
    if (FAILED(hr)) {
        return hr;
    }
    SafeRelease(plane.surface);
    SafeRelease(plane.surfaceCopy);
    plane.flags &= ~kPlaneOwnsSurfaces;
    // The plane shares the texture and takes its own reference, but only once the vertex buffer
    // exists; on the failure path above the count is untouched.
    texture->AddRef();
    plane.texture = texture;
    plane.flags |= kPlaneFromTexture;
    return D3D_OK;
}

// A null name clears the stored one and still returns an error code.
HRESULT D3D_SetName(D3DPlane* plane, const char16_t* name)
{
    if (plane == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (name == nullptr) {
        plane->name.reset();
        return E_OUTOFMEMORY;
    }
    plane->name = std::u16string(name);
    return D3D_OK;
}

void D3D_RunPlaneCallbacks(double delta)
{
    // Callbacks run with this lock held, and creating or destroying a plane takes it again on the
    // same thread, so it has to be re-entrant.
    d3d_resource_guard_t guard(D3D_ResourceLock());
    for (D3DPlane* plane : D3D_PlaneList()) {
        if (plane->callback != nullptr) {
            plane->flags |= kPlaneCallbackPending;
        }
    }
    // The search starts over after each call because a callback can change the list and invalidate
    // iterators. A plane created meanwhile carries no mark and waits for the next run.
    for (;;) {
        std::vector<D3DPlane*>& list = D3D_PlaneList();
        auto marked = std::find_if(list.begin(), list.end(),
                                   [](const D3DPlane* p) { return (p->flags & kPlaneCallbackPending) != 0; });
        if (marked == list.end()) {
            break;
        }
        D3DPlane* plane = *marked;
        // Cleared before the call, since the plane may no longer exist after it.
        plane->flags &= ~kPlaneCallbackPending;
        plane->InvokeCallback(delta);
    }
}

// The system-memory copy and the ownership flag stay, because D3D_RestorePlaneSurfaces finds its
// planes by them. No lock is taken here, so the caller has to hold it.
void D3D_ReleasePlaneSurfaces()
{
    for (D3DPlane* plane : D3D_PlaneList()) {
        if ((plane->flags & kPlaneOwnsSurfaces) != 0 && plane->surface != nullptr &&
            plane->surfacePool == D3DPOOL_DEFAULT) {
            SafeRelease(plane->surface);
        }
    }
}

// Size and format come from the system-memory copy. The walk stops at the first failure; a
// repeated call creates only the surfaces still missing and refills the rest. It needs a live
// device as soon as one plane qualifies.
HRESULT D3D_RestorePlaneSurfaces()
{
    IDirect3DDevice9Ex* device = D3D_Device();
    for (D3DPlane* plane : D3D_PlaneList()) {
        if ((plane->flags & kPlaneOwnsSurfaces) == 0 || plane->surfaceCopy == nullptr ||
            plane->surfacePool != D3DPOOL_DEFAULT) {
            continue;
        }
        D3DSURFACE_DESC desc;
        plane->surfaceCopy->GetDesc(&desc);
        HRESULT hr = D3D_OK;
        if (plane->surface == nullptr) {
            hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_DEFAULT,
                                                     &plane->surface);
        }
        if (SUCCEEDED(hr)) {
            hr = device->UpdateSurface(plane->surfaceCopy, nullptr, plane->surface, nullptr);
        }
        if (FAILED(hr)) {
            LogObjectResult("", hr, plane->DisplayName());
            return hr;
        }
    }
    return D3D_OK;
}
