/*
 * Wraps a D3D9 surface in a reference-counted object that can be rebuilt from its own description.
 * The constructor and destructor keep the shared set in step with the live objects, under the
 * resource lock. The three creation methods drop the old surface, note the kind being made in
 * `lockable` and `discard`, and pass the result through Record, which stores the description.
 * Recreate reads those two flags and the description back, so it needs an earlier successful
 * creation.
 */
#include <algorithm>

#include "graphics/device/d3d_application.h"
#include "graphics/device/resource_lock.h"
#include "graphics/device/shader.h"

using rothmel::gfx::SafeRelease;

// The function-local static is built on first use, so a surface constructed during static
// initialisation still finds a set. No lock is taken here; the caller has to hold it while using
// the reference.
std::vector<D3DSurface*>& D3D_SurfaceSet()
{
    static std::vector<D3DSurface*> set;
    return set;
}

D3DSurface::D3DSurface()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    D3D_SurfaceSet().push_back(this);
}

D3DSurface::~D3DSurface()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    SafeRelease(surface);
    name.reset();
    std::vector<D3DSurface*>& set = D3D_SurfaceSet();
    set.erase(std::remove(set.begin(), set.end(), this), set.end());
}

std::int32_t D3DSurface::Release()
{
    // fetch_sub returns the count before the subtraction: with one reference left it gives 1,
    // `left` becomes 0 and the object is deleted. `left` is a local, so it can still be returned
    // after the delete.
    const std::int32_t left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT D3DSurface::Record(HRESULT result)
{
    // After a failed creation there is no new surface to query, so `desc` keeps its earlier
    // values.
    if (SUCCEEDED(result)) {
        surface->GetDesc(&desc);
    }
    return result;
}

HRESULT D3DSurface::CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality, bool lockableTarget)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    SafeRelease(surface);
    // Both flags have three states: -1 means "not this kind", while 0 and 1 hold the boolean the
    // surface was created with.
    lockable = lockableTarget ? 1 : 0;
    discard = -1;
    return Record(device->CreateRenderTarget(width, height, format, multiSample, quality, lockableTarget, &surface));
}

HRESULT D3DSurface::CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality,
                                              bool discardContent)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    SafeRelease(surface);
    lockable = -1;
    discard = discardContent ? 1 : 0;
    return Record(device->CreateDepthStencilSurface(width, height, format, multiSample, quality, discardContent,
                                                    &surface));
}

HRESULT D3DSurface::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                                D3DPOOL pool)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    SafeRelease(surface);
    lockable = -1;
    discard = -1;
    return Record(device->CreateOffscreenPlainSurface(width, height, format, pool, &surface));
}

HRESULT D3DSurface::Recreate()
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    // Compared with -1 and not tested for truth, because 0 still means a render target, just one
    // that can't be locked. The new pointer overwrites `surface` without a release, so the old
    // surface must have been released before this call.
    if (lockable != -1) {
        return device->CreateRenderTarget(desc.Width, desc.Height, desc.Format, desc.MultiSampleType,
                                          desc.MultiSampleQuality, lockable != 0, &surface);
    }
    if (discard != -1) {
        return device->CreateDepthStencilSurface(desc.Width, desc.Height, desc.Format, desc.MultiSampleType,
                                                 desc.MultiSampleQuality, discard != 0, &surface);
    }
    return device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_DEFAULT, &surface);
}
