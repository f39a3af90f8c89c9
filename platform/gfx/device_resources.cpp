// Resource creation, render-target binding, and the copies and fills between surfaces.
#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/resample.h"

using namespace rothmel::gfx;

namespace {

constexpr std::uint32_t kMaxTextureSize = 8192;
// 256 shifted left by 20 is 268,435,456 bytes, the upper limit for one vertex or index buffer.
constexpr std::uint32_t kMaxBufferBytes = 256u << 20;

RECT WholeRect(std::uint32_t width, std::uint32_t height)
{
    return {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// Accepts only a non-empty rectangle that lies wholly within the size; nothing is clipped. For 64
// by 64, {0,0,64,64} passes, while {32,0,65,64} and the empty {10,10,10,20} fail.
bool Inside(const RECT& r, std::uint32_t width, std::uint32_t height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= static_cast<std::int32_t>(width) && r.bottom <= static_cast<std::int32_t>(height);
}

// These two casts are meaningful only for ordered corners, so Inside must have accepted the
// rectangle first; a negative difference would become a huge unsigned size.
std::uint32_t Width(const RECT& r) { return static_cast<std::uint32_t>(r.right - r.left); }
std::uint32_t Height(const RECT& r) { return static_cast<std::uint32_t>(r.bottom - r.top); }

// Byte offset of a rectangle's corner in a tightly packed level (block aligned when compressed).
std::size_t CornerOffset(D3DFORMAT format, std::uint32_t pitch, const RECT& r)
{
    const format_info_t* info = FindFormatInfo(format);
    // Compressed data is stored in 4 by 4 blocks, so both coordinates are divided by 4 and the
    // pitch spans one row of blocks. With 8-byte blocks and a pitch of 128, corner (8,4) is at 1 *
    // 128 + 2 * 8 = 144. The division rounds down, which is why callers check BlockAligned
    // beforehand.
    if (info->kind == format_kind::compressed) {
        return static_cast<std::size_t>(r.top / 4) * pitch + static_cast<std::size_t>(r.left / 4) * info->blockBytes;
    }
    return static_cast<std::size_t>(r.top) * pitch + static_cast<std::size_t>(r.left) * info->blockBytes;
}

// Only the top left corner has to sit on a block boundary. The far edges may end inside a block,
// as they must for small mip levels such as 2 by 2.
bool BlockAligned(D3DFORMAT format, const RECT& r)
{
    return !IsCompressedFormat(format) || (r.left % 4 == 0 && r.top % 4 == 0);
}

// Filters other than none and point, anisotropic included, are handled as linear when the scaling
// is done in memory.
resample_filter ResampleFilter(D3DTEXTUREFILTERTYPE filter)
{
    return filter == D3DTEXF_NONE || filter == D3DTEXF_POINT ? resample_filter::point : resample_filter::linear;
}

} // namespace

// Prepares the memory copy of a subresource for access by the CPU. A valid copy is used as it is;
// otherwise newer GPU contents are downloaded, unless the caller discards them, and in the
// remaining cases zeroed storage is allocated. Since a download can fail, callers that need the
// old pixels test cpuValid afterwards.
void IDirect3DDevice9::MakeCpuCurrent(pixel_store_t& store, std::uint32_t sub, bool discard)
{
    subresource_t& s = store.Sub(sub);
    if (s.cpuValid) {
        return;
    }
    if (!discard && s.gpuValid && backend_->HasGpu()) {
        // A failed download leaves the memory copy stale; the caller refuses the access.
        backend_->Download(store, sub);
        return;
    }
    store.AllocateZeroed(sub);
}

// Counterpart of MakeCpuCurrent, to be called after the memory copy has been written. It makes
// memory the only current copy, so the GPU side counts as stale; leaving it out would let the old
// GPU contents be used.
void IDirect3DDevice9::MarkCpuWritten(pixel_store_t& store, std::uint32_t sub)
{
    subresource_t& s = store.Sub(sub);
    s.cpuValid = true;
    s.gpuValid = false;
    store.Touch();
}

// The output pointer is cleared before the remaining checks, so a refused call leaves null there
// rather than an old value. The other create calls follow the same pattern.
HRESULT IDirect3DDevice9::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                        std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture9** texture, void**)
{
    ROTHMEL_TRACE_CALL("CreateTexture", {width, height, levels, usage, format, pool});
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    // Managed textures are created in the default pool. The replacement comes before the pool test
    // below, so a render target requested as managed is judged as a default one.
    if (pool == D3DPOOL_MANAGED) {
        pool = D3DPOOL_DEFAULT;
    }
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0 && pool != D3DPOOL_DEFAULT) ||
        !backend_->SupportsFormat(format, usage, D3DRTYPE_TEXTURE)) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t full = FullMipCount(width, height);
    // With automatic mipmaps the texture exposes a single level whatever the caller asked for, so
    // this runs before the limit is tested. Otherwise 0 levels means the full chain, which for 256
    // by 64 is 9 levels, and asking for more is refused.
    if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0) {
        levels = 1;
    }
    if (levels > full) {
        return D3DERR_INVALIDCALL;
    }
    *texture = new IDirect3DTexture9(this, format, width, height, levels == 0 ? full : levels, pool, usage);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                                            D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** texture, void**)
{
    ROTHMEL_TRACE_CALL("CreateCubeTexture", {edge, levels, usage, format, pool});
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (pool == D3DPOOL_MANAGED) {
        pool = D3DPOOL_DEFAULT;
    }
    const std::uint32_t full = FullMipCount(edge, edge);
    // Cube faces are square, so the single edge length serves as both width and height for the
    // size limit and the mip chain.
    if (edge == 0 || edge > kMaxTextureSize || levels > full ||
        ((usage & D3DUSAGE_RENDERTARGET) != 0 && pool != D3DPOOL_DEFAULT) ||
        !backend_->SupportsFormat(format, usage, D3DRTYPE_CUBETEXTURE)) {
        return D3DERR_INVALIDCALL;
    }
    *texture = new IDirect3DCubeTexture9(this, format, edge, levels == 0 ? full : levels, pool, usage);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                             D3DPOOL pool, IDirect3DVertexBuffer9** buffer, void**)
{
    ROTHMEL_TRACE_CALL("CreateVertexBuffer", {length, usage, fvf, pool});
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // Only the length is checked here. The usage and FVF are passed to the buffer as given, and
    // the managed pool is again replaced by the default one.
    if (length == 0 || length > kMaxBufferBytes) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = new IDirect3DVertexBuffer9(this, length, usage, fvf, pool == D3DPOOL_MANAGED ? D3DPOOL_DEFAULT : pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, IDirect3DIndexBuffer9** buffer, void**)
{
    ROTHMEL_TRACE_CALL("CreateIndexBuffer", {length, usage, format, pool});
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // Restricting the format to 16-bit and 32-bit indices is what allows the indexed draw to work
    // out the index size and scan the buffer without testing the format again.
    if (length == 0 || length > kMaxBufferBytes || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    *buffer =
        new IDirect3DIndexBuffer9(this, length, usage, format, pool == D3DPOOL_MANAGED ? D3DPOOL_DEFAULT : pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                             D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality, bool,
                                             IDirect3DSurface9** surface, void**)
{
    ROTHMEL_TRACE_CALL("CreateRenderTarget", {width, height, format});
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    // The surface is given the render-target usage on creation, which is the flag SetRenderTarget
    // looks for before binding. The unnamed bool argument has no influence.
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        !backend_->SupportsFormat(format, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE)) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new IDirect3DSurface9(this, format, width, height, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET,
                                     multiSample, quality);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                                    D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality, bool,
                                                    IDirect3DSurface9** surface, void**)
{
    ROTHMEL_TRACE_CALL("CreateDepthStencilSurface", {width, height, format});
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    // The format must be a depth format as well as one the backend supports for this usage, so a
    // colour format is refused here even if the backend would take it.
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        !IsDepthFormat(format) || !backend_->SupportsFormat(format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE)) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new IDirect3DSurface9(this, format, width, height, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL,
                                     multiSample, quality);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                                      D3DPOOL pool, IDirect3DSurface9** surface, void**)
{
    ROTHMEL_TRACE_CALL("CreateOffscreenPlainSurface", {width, height, format, pool});
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    // Unlike textures and buffers, a plain surface refuses the managed pool instead of replacing
    // it. It is created with no usage flags, so it does not qualify as a render target.
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        pool == D3DPOOL_MANAGED || !backend_->SupportsFormat(format, 0, D3DRTYPE_SURFACE)) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new IDirect3DSurface9(this, format, width, height, pool, 0, D3DMULTISAMPLE_NONE, 0);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                  IDirect3DVertexDeclaration9** declaration)
{
    if (elements == nullptr || declaration == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *declaration = nullptr;
    std::vector<D3DVERTEXELEMENT9> list;
    // The list ends at the element whose stream is 0xFF, and that marker is not stored. The length
    // test also bounds the walk when the marker is absent. Streams are limited to kStreamCount
    // because CheckStreams looks no further, so a higher one would reach a draw unchecked.
    for (const D3DVERTEXELEMENT9* e = elements; e->Stream != 0xFF; ++e) {
        if (list.size() >= MAXD3DDECLLENGTH || e->Stream >= kStreamCount || e->Type >= D3DDECLTYPE_UNUSED) {
            return D3DERR_INVALIDCALL;
        }
        list.push_back(*e);
    }
    *declaration = new IDirect3DVertexDeclaration9(std::move(list));
    return D3D_OK;
}

// Copies a rectangle between two subresources, scaling and converting the format as needed.
static HRESULT CopyRegion(IDirect3DDevice9& device, pixel_store_t& source, std::uint32_t sourceSub,
                          const RECT& sourceRect, pixel_store_t& target, std::uint32_t targetSub,
                          const RECT& targetRect, D3DTEXTUREFILTERTYPE filter)
{
    // A subresource index combines face and level, and the size and pitch depend on the level
    // alone.
    const std::uint32_t sourceLevel = source.SubLevel(sourceSub);
    const std::uint32_t targetLevel = target.SubLevel(targetSub);
    if (!Inside(sourceRect, source.LevelWidth(sourceLevel), source.LevelHeight(sourceLevel)) ||
        !Inside(targetRect, target.LevelWidth(targetLevel), target.LevelHeight(targetLevel)) ||
        !BlockAligned(source.format(), sourceRect) || !BlockAligned(target.format(), targetRect)) {
        return D3DERR_INVALIDCALL;
    }
    backend_t& backend = device.backend();
    // The GPU copy is tried only while the GPU holds current source pixels. If the backend
    // declines, the work falls through to the memory path, which can handle the same request; on
    // success the target's newest pixels are on the GPU only.
    if (backend.HasGpu() && source.Sub(sourceSub).gpuValid &&
        backend.Copy(source, sourceSub, sourceRect, target, targetSub, targetRect, filter)) {
        subresource_t& t = target.Sub(targetSub);
        t.gpuValid = true;
        t.cpuValid = false;
        target.Touch();
        return D3D_OK;
    }
    device.MakeCpuCurrent(source, sourceSub, false);
    // The target is brought up to date as well, because the copy may cover only part of it and the
    // rest has to survive.
    device.MakeCpuCurrent(target, targetSub, false);
    // Either download may have failed, and going on would read stale source pixels or mix new
    // pixels into stale ones.
    if (!source.Sub(sourceSub).cpuValid || !target.Sub(targetSub).cpuValid) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t sourcePitch = source.Pitch(sourceLevel);
    const std::uint32_t targetPitch = target.Pitch(targetLevel);
    const std::uint8_t* from = source.Sub(sourceSub).bytes.data() + CornerOffset(source.format(), sourcePitch, sourceRect);
    std::uint8_t* to = target.Sub(targetSub).bytes.data() + CornerOffset(target.format(), targetPitch, targetRect);
    // Equal format and size allow a plain copy of bytes without decoding. Rows are counted in the
    // format's own units, so a compressed 16 by 16 area is 4 rows of blocks. The pitches may
    // differ, hence the copy row by row.
    if (source.format() == target.format() && Width(sourceRect) == Width(targetRect) &&
        Height(sourceRect) == Height(targetRect)) {
        const std::uint32_t rowBytes = FormatRowPitch(source.format(), Width(sourceRect));
        for (std::uint32_t row = 0; row < FormatRowCount(source.format(), Height(sourceRect)); ++row) {
            std::memcpy(to + static_cast<std::size_t>(row) * targetPitch,
                        from + static_cast<std::size_t>(row) * sourcePitch, rowBytes);
        }
    } else {
        std::vector<rgba_t> pixels;
        // Whether the target format can be encoded is settled before scaling, so an unsupported
        // pair of formats is refused with the target pixels untouched.
        if (!DecodePixels(source.format(), from, sourcePitch, Width(sourceRect), Height(sourceRect), pixels) ||
            !CanEncodeFormat(target.format())) {
            return D3DERR_INVALIDCALL;
        }
        const std::vector<rgba_t> scaled = Resample(pixels, Width(sourceRect), Height(sourceRect),
                                                    Width(targetRect), Height(targetRect), ResampleFilter(filter));
        EncodePixels(target.format(), scaled.data(), Width(targetRect), Height(targetRect), to, targetPitch);
    }
    device.MarkCpuWritten(target, targetSub);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                        IDirect3DSurface9* target, const POINT* targetPoint)
{
    ROTHMEL_TRACE_CALL("UpdateSurface", {});
    if (source == nullptr || target == nullptr || source->format() != target->format()) {
        return D3DERR_INVALIDCALL;
    }
    const RECT from = sourceRect != nullptr ? *sourceRect : WholeRect(source->width(), source->height());
    const POINT at = targetPoint != nullptr ? *targetPoint : POINT{0, 0};
    // The target rectangle takes its size from the source, so nothing is scaled: {8,8,24,24}
    // placed at (4,0) becomes {4,0,20,16}. If that reaches past the target, CopyRegion refuses the
    // whole copy instead of cutting it.
    const RECT to{at.x, at.y, at.x + (from.right - from.left), at.y + (from.bottom - from.top)};
    return CopyRegion(*this, source->store(), source->sub(), from, target->store(), target->sub(), to, D3DTEXF_NONE);
}

// Fills every level of the target from the source level of the same size, so the source may have
// larger levels that are not used.
HRESULT IDirect3DDevice9::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* target)
{
    ROTHMEL_TRACE_CALL("UpdateTexture", {});
    if (source == nullptr || target == nullptr || source->GetType() != target->GetType() ||
        source->store().format() != target->store().format()) {
        return D3DERR_INVALIDCALL;
    }
    pixel_store_t& from = source->store();
    pixel_store_t& to = target->store();
    for (std::uint32_t face = 0; face < to.faces(); ++face) {
        for (std::uint32_t level = 0; level < to.levels(); ++level) {
            // Levels are matched by width and height, not by number. With a 256 by 256 source and
            // a 128 by 128 target, target level 0 is taken from source level 1. If no level fits,
            // the call fails, and levels copied before that keep their new contents.
            std::uint32_t match = 0;
            while (match < from.levels() && (from.LevelWidth(match) != to.LevelWidth(level) ||
                                             from.LevelHeight(match) != to.LevelHeight(level))) {
                ++match;
            }
            if (match == from.levels()) {
                return D3DERR_INVALIDCALL;
            }
            const RECT whole = WholeRect(to.LevelWidth(level), to.LevelHeight(level));
            const HRESULT hr = CopyRegion(*this, from, from.SubIndex(face, match), whole, to,
                                          to.SubIndex(face, level), whole, D3DTEXF_NONE);
            if (FAILED(hr)) {
                return hr;
            }
        }
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* target)
{
    ROTHMEL_TRACE_CALL("GetRenderTargetData", {});
    // Format and size must agree exactly, so CopyRegion never has to convert or scale here and the
    // pixels arrive unchanged.
    if (renderTarget == nullptr || target == nullptr || renderTarget->format() != target->format() ||
        renderTarget->width() != target->width() || renderTarget->height() != target->height()) {
        return D3DERR_INVALIDCALL;
    }
    const RECT whole = WholeRect(target->width(), target->height());
    return CopyRegion(*this, renderTarget->store(), renderTarget->sub(), whole, target->store(), target->sub(),
                      whole, D3DTEXF_NONE);
}

HRESULT IDirect3DDevice9::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* target,
                                      const RECT* targetRect, D3DTEXTUREFILTERTYPE filter)
{
    ROTHMEL_TRACE_CALL("StretchRect", {filter});
    // Copying a surface onto itself is refused, even for separate rectangles. Formats may differ
    // and sizes may change, as this is the one caller of CopyRegion that passes on a filter.
    if (source == nullptr || target == nullptr || source == target) {
        return D3DERR_INVALIDCALL;
    }
    const RECT from = sourceRect != nullptr ? *sourceRect : WholeRect(source->width(), source->height());
    const RECT to = targetRect != nullptr ? *targetRect : WholeRect(target->width(), target->height());
    return CopyRegion(*this, source->store(), source->sub(), from, target->store(), target->sub(), to, filter);
}

HRESULT IDirect3DDevice9::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR colour)
{
    ROTHMEL_TRACE_CALL("ColorFill", {colour});
    if (surface == nullptr || IsDepthFormat(surface->format()) || !CanEncodeFormat(surface->format())) {
        return D3DERR_INVALIDCALL;
    }
    const RECT r = rect != nullptr ? *rect : WholeRect(surface->width(), surface->height());
    pixel_store_t& store = surface->store();
    const std::uint32_t sub = surface->sub();
    if (!Inside(r, surface->width(), surface->height()) || !BlockAligned(store.format(), r)) {
        return D3DERR_INVALIDCALL;
    }
    subresource_t& s = store.Sub(sub);
    // The GPU fill is skipped when memory holds the only current copy. The fill may cover just
    // part of the surface, and marking memory stale afterwards would lose the newer pixels outside
    // the rectangle. If the backend declines, the fill is done in memory.
    if (backend_->HasGpu() && !(s.cpuValid && !s.gpuValid) && backend_->Fill(store, sub, r, colour)) {
        s.gpuValid = true;
        s.cpuValid = false;
        store.Touch();
        return D3D_OK;
    }
    // The existing pixels are fetched rather than discarded, again for the sake of the area
    // outside the rectangle; a failed download ends the call before anything is written.
    MakeCpuCurrent(store, sub, false);
    if (!s.cpuValid) {
        return D3DERR_INVALIDCALL;
    }
    // Builds the whole rectangle in one colour and encodes it in a single call, so a 100 by 50
    // fill holds 5000 pixels for a moment. This also suits compressed formats, which are encoded
    // in blocks and not pixel by pixel.
    const std::vector<rgba_t> pixels(static_cast<std::size_t>(Width(r)) * Height(r), ColorToRgba(colour));
    const std::uint32_t pitch = store.Pitch(store.SubLevel(sub));
    EncodePixels(store.format(), pixels.data(), Width(r), Height(r),
                 s.bytes.data() + CornerOffset(store.format(), pitch, r), pitch);
    MarkCpuWritten(store, sub);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(std::uint32_t index, IDirect3DSurface9* surface)
{
    ROTHMEL_TRACE_CALL("SetRenderTarget", {index, reinterpret_cast<std::uintptr_t>(surface)});
    // Slot 0 can be replaced but not emptied, and Clear relies on that. The other slots accept
    // null to unbind. A surface must have been created with the render-target usage.
    if (index >= kRenderTargetCount || (index == 0 && surface == nullptr) ||
        (surface != nullptr && (surface->store().usage() & D3DUSAGE_RENDERTARGET) == 0)) {
        return D3DERR_INVALIDCALL;
    }
    IDirect3DSurface9*& slot = state_.renderTargets[index];
    // The new reference is taken before the old one is dropped, so binding the surface that is
    // already in the slot cannot destroy it. There is no early return for that case: binding the
    // same first target again still resets the viewport and scissor.
    if (surface != nullptr) {
        surface->AddRef();
    }
    SafeRelease(slot);
    slot = surface;
    if (index == 0) {
        // A new first target resets the viewport and the scissor rectangle to its size.
        state_.viewport = {0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
        state_.scissor = WholeRect(surface->width(), surface->height());
    }
    Changed();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(std::uint32_t index, IDirect3DSurface9** surface)
{
    ROTHMEL_TRACE_CALL("GetRenderTarget", {index});
    if (surface == nullptr || index >= kRenderTargetCount) {
        return D3DERR_INVALIDCALL;
    }
    *surface = state_.renderTargets[index];
    // An empty slot is reported as not found, with null already stored for the caller. On success
    // the caller owns a reference and has to release it.
    if (*surface == nullptr) {
        return D3DERR_NOTFOUND;
    }
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    ROTHMEL_TRACE_CALL("SetDepthStencilSurface", {reinterpret_cast<std::uintptr_t>(surface)});
    // Only the format is tested, and null is allowed and unbinds the depth surface. With none
    // bound, Clear refuses the depth and stencil flags.
    if (surface != nullptr && !IsDepthFormat(surface->format())) {
        return D3DERR_INVALIDCALL;
    }
    if (surface != state_.depthStencil) {
        if (surface != nullptr) {
            surface->AddRef();
        }
        SafeRelease(state_.depthStencil);
        state_.depthStencil = surface;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    ROTHMEL_TRACE_CALL("GetDepthStencilSurface", {});
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = state_.depthStencil;
    // Having no depth surface is a normal state, reported as not found and not as an invalid call,
    // so callers can tell the two apart.
    if (*surface == nullptr) {
        return D3DERR_NOTFOUND;
    }
    (*surface)->AddRef();
    return D3D_OK;
}
