/*
 * Implements surfaces, textures, buffers and vertex declarations over plain memory, to which
 * native objects of the backend can be attached. Locking a surface or texture level brings its
 * memory up to date and hands out a pointer into it; unlocking marks the native copy as stale
 * unless the lock was read-only. A texture's level surfaces share its pixels and its reference
 * count. Orphan cuts a resource off from the device, after which the code takes its paths without
 * one.
 */
#include "platform/gfx/resources.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/resample.h"

using namespace rothmel::gfx;

namespace {

// Rejects empty and reversed rectangles as well as ones that leave the level. In a compressed
// format only left and top must lie on a 4-pixel block: left 4 passes and left 6 does not, while
// right and bottom are free, as a level may be 2 pixels wide.
bool ValidLockRect(const pixel_store_t& store, std::uint32_t level, const RECT& r)
{
    const auto w = static_cast<std::int32_t>(store.LevelWidth(level));
    const auto h = static_cast<std::int32_t>(store.LevelHeight(level));
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > w || r.bottom > h) {
        return false;
    }
    // Compressed surfaces lock whole blocks.
    return !IsCompressedFormat(store.format()) || ((r.left % 4) == 0 && (r.top % 4) == 0);
}

// Fills the result and sets the locked flag only once every check has passed, so a failed lock
// needs no unlock. A subresource takes one lock at a time, whether it comes through the texture or
// through its surface.
HRESULT LockPixels(IDirect3DDevice9* device, pixel_store_t& store, std::uint32_t sub, D3DLOCKED_RECT* locked,
                   const RECT* rect, std::uint32_t flags)
{
    const format_info_t* info = FindFormatInfo(store.format());
    if (locked == nullptr || info == nullptr || info->blockBytes == 0) {
        return D3DERR_INVALIDCALL;
    }
    subresource_t& s = store.Sub(sub);
    const std::uint32_t level = store.SubLevel(sub);
    const RECT whole{0, 0, static_cast<std::int32_t>(store.LevelWidth(level)),
                     static_cast<std::int32_t>(store.LevelHeight(level))};
    const RECT r = rect != nullptr ? *rect : whole;
    if (s.locked || !ValidLockRect(store, level, r)) {
        return D3DERR_INVALIDCALL;
    }
    // Old contents may be dropped only when the whole level is locked: with a rectangle, the
    // pixels around it must survive.
    const bool discard = (flags & D3DLOCK_DISCARD) != 0 && rect == nullptr;
    if (device != nullptr) {
        std::lock_guard guard(device->resourceLock());
        device->MakeCpuCurrent(store, sub, discard);
        if (!s.cpuValid) {
            return D3DERR_INVALIDCALL;
        }
    } else if (!s.cpuValid) {
        // There is no device to fetch the pixels from, so missing ones start as zeros.
        store.AllocateZeroed(sub);
    }
    const std::uint32_t pitch = store.Pitch(level);
    const bool compressed = info->kind == format_kind::compressed;
    // Compressed rows and columns are counted in 4x4 blocks. With a pitch of 128 and 8-byte
    // blocks, left 8 and top 4 give 1 * 128 + 2 * 8 = 144; with a pitch of 256 and 4-byte pixels,
    // left 3 and top 2 give 2 * 256 + 3 * 4 = 524.
    const std::size_t offset = static_cast<std::size_t>(compressed ? r.top / 4 : r.top) * pitch +
                               static_cast<std::size_t>(compressed ? r.left / 4 : r.left) * info->blockBytes;
    locked->pBits = s.bytes.data() + offset;
    locked->Pitch = static_cast<std::int32_t>(pitch);
    s.locked = true;
    s.lockReadOnly = (flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT UnlockPixels(IDirect3DDevice9* device, pixel_store_t& store, std::uint32_t sub)
{
    subresource_t& s = store.Sub(sub);
    if (!s.locked) {
        return D3DERR_INVALIDCALL;
    }
    s.locked = false;
    // A read-only lock leaves the native copy valid, which spares marking the pixels as written.
    if (!s.lockReadOnly) {
        if (device != nullptr) {
            device->MarkCpuWritten(store, sub);
        } else {
            s.gpuValid = false;
            store.Touch();
        }
    }
    return D3D_OK;
}

// Gives the native object back to the backend while there is a device, and otherwise just destroys
// it. The pointer is null afterwards, so a destructor can call this again after Orphan.
void DropNative(IDirect3DDevice9* device, std::unique_ptr<native_object_t>& native)
{
    if (native != nullptr && device != nullptr) {
        device->backend().ReleaseNative(std::move(native));
    }
    native.reset();
}

} // namespace

// A tracked resource registers itself with the device until it is destroyed or orphaned. Level
// surfaces pass false, and their texture hands Orphan on to them.
IDirect3DResource9::IDirect3DResource9(IDirect3DDevice9* device, D3DRESOURCETYPE type, bool tracked)
    : device_(device), type_(type), tracked_(tracked)
{
    if (tracked_ && device_ != nullptr) {
        device_->Track(this);
    }
}

IDirect3DResource9::~IDirect3DResource9()
{
    if (tracked_ && device_ != nullptr) {
        device_->Untrack(this);
    }
}

HRESULT IDirect3DResource9::GetDevice(IDirect3DDevice9** device)
{
    if (device == nullptr || device_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The caller gets a reference of its own and has to release it.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

std::uint32_t IDirect3DResource9::SetPriority(std::uint32_t priority)
{
    const std::uint32_t previous = priority_;
    priority_ = priority;
    return previous;
}

void IDirect3DResource9::Orphan() { device_ = nullptr; }

// The surface owns its pixels here. store_ is taken from owned_, so owned_ must be declared before
// it in the class.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* device, D3DFORMAT format, std::uint32_t width,
                                     std::uint32_t height, D3DPOOL pool, std::uint32_t usage,
                                     D3DMULTISAMPLE_TYPE multiSample, std::uint32_t multiSampleQuality)
    : IDirect3DResource9(device, D3DRTYPE_SURFACE, true),
      owned_(std::make_unique<pixel_store_t>(format, width, height, 1, 1, pool, usage)), store_(owned_.get()),
      multiSample_(multiSample), multiSampleQuality_(multiSampleQuality)
{
}

// A view of one face and level in the texture's store: owned_ stays empty, so dropping the native
// object is left to the texture.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DBaseTexture9* container, pixel_store_t* store, std::uint32_t face,
                                     std::uint32_t level)
    : IDirect3DResource9(container->device(), D3DRTYPE_SURFACE, false), store_(store), container_(container),
      sub_(store->SubIndex(face, level)), level_(level)
{
}

IDirect3DSurface9::~IDirect3DSurface9()
{
    if (owned_ != nullptr) {
        DropNative(device(), owned_->native);
    }
}

// References to a level surface count on its texture, so holding the surface keeps the texture
// alive, and the last Release on it can destroy both.
std::uint32_t IDirect3DSurface9::AddRef()
{
    return container_ != nullptr ? container_->AddRef() : ref_counted_t::AddRef();
}

std::uint32_t IDirect3DSurface9::Release()
{
    return container_ != nullptr ? container_->Release() : ref_counted_t::Release();
}

void IDirect3DSurface9::Orphan()
{
    if (owned_ != nullptr) {
        // Must come before the base call, which clears the device that DropNative needs to reach
        // the backend.
        DropNative(device(), owned_->native);
    }
    IDirect3DResource9::Orphan();
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = {store_->format(), D3DRTYPE_SURFACE, store_->usage(), store_->pool(), multiSample_,
             multiSampleQuality_, store_->LevelWidth(level_), store_->LevelHeight(level_)};
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags)
{
    return LockPixels(device(), *store_, sub_, locked, rect, flags);
}

HRESULT IDirect3DSurface9::UnlockRect() { return UnlockPixels(device(), *store_, sub_); }

HRESULT IDirect3DSurface9::GetContainer(IDirect3DBaseTexture9** container)
{
    if (container == nullptr || container_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    container_->AddRef();
    *container = container_;
    return D3D_OK;
}

// Makes one surface slot for each face and level, null until LevelSurface fills it. The count
// comes from store_, which must therefore be declared before surfaces_.
IDirect3DBaseTexture9::IDirect3DBaseTexture9(IDirect3DDevice9* device, D3DRESOURCETYPE type, D3DFORMAT format,
                                             std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                             std::uint32_t faces, D3DPOOL pool, std::uint32_t usage)
    : IDirect3DResource9(device, type, true), store_(format, width, height, levels, faces, pool, usage),
      surfaces_(store_.SubCount(), nullptr)
{
}

IDirect3DBaseTexture9::~IDirect3DBaseTexture9()
{
    // Deleted directly: their Release would go back to this texture, which is already being
    // destroyed.
    for (IDirect3DSurface9* surface : surfaces_) {
        delete surface;
    }
    DropNative(device(), store_.native);
}

void IDirect3DBaseTexture9::Orphan()
{
    DropNative(device(), store_.native);
    for (IDirect3DSurface9* surface : surfaces_) {
        if (surface != nullptr) {
            // The qualified call is not virtual and only clears the surface's device pointer. The
            // device does not track these surfaces, so without this loop they would keep pointing
            // to it.
            surface->IDirect3DResource9::Orphan();
        }
    }
    IDirect3DResource9::Orphan();
}

std::uint32_t IDirect3DBaseTexture9::SetLOD(std::uint32_t lod)
{
    const std::uint32_t previous = lod_;
    // Clamps to the smallest level: with 5 levels a lod of 9 becomes 4.
    lod_ = std::min(lod, store_.levels() - 1);
    return previous;
}

HRESULT IDirect3DBaseTexture9::SetAutoGenFilterType(std::uint32_t filter)
{
    autoGenFilter_ = filter;
    return D3D_OK;
}

// Builds each level from the one before it, so the levels must be made in rising order: 8x8 gives
// 4x4, then 2x2. Level 0 is only read. Formats that cannot be both decoded and encoded are left as
// they are.
void IDirect3DBaseTexture9::GenerateMipSubLevels()
{
    if (!CanDecodeFormat(store_.format()) || !CanEncodeFormat(store_.format())) {
        return;
    }
    for (std::uint32_t face = 0; face < store_.faces(); ++face) {
        for (std::uint32_t level = 1; level < store_.levels(); ++level) {
            const std::uint32_t from = store_.SubIndex(face, level - 1);
            const std::uint32_t to = store_.SubIndex(face, level);
            if (device() != nullptr) {
                // The latest pixels of the larger level may be in the native copy only, so they
                // are brought to memory before decoding.
                device()->MakeCpuCurrent(store_, from, false);
            } else if (!store_.Sub(from).cpuValid) {
                store_.AllocateZeroed(from);
            }
            std::vector<rgba_t> pixels;
            DecodePixels(store_.format(), store_.Sub(from).bytes.data(), store_.Pitch(level - 1),
                         store_.LevelWidth(level - 1), store_.LevelHeight(level - 1), pixels);
            const std::vector<rgba_t> smaller =
                Resample(pixels, store_.LevelWidth(level - 1), store_.LevelHeight(level - 1),
                         store_.LevelWidth(level), store_.LevelHeight(level), resample_filter::box);
            store_.AllocateZeroed(to);
            EncodePixels(store_.format(), smaller.data(), store_.LevelWidth(level), store_.LevelHeight(level),
                         store_.Sub(to).bytes.data(), store_.Pitch(level));
            if (device() != nullptr) {
                // Without this an older native copy of the new level could still count as valid.
                device()->MarkCpuWritten(store_, to);
            } else {
                store_.Sub(to).gpuValid = false;
            }
        }
    }
}

HRESULT IDirect3DBaseTexture9::LevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) const
{
    if (desc == nullptr || level >= store_.levels()) {
        return D3DERR_INVALIDCALL;
    }
    *desc = {store_.format(),      D3DRTYPE_SURFACE,          store_.usage(),
             store_.pool(),        D3DMULTISAMPLE_NONE,       0,
             store_.LevelWidth(level), store_.LevelHeight(level)};
    return D3D_OK;
}

// Makes the surface on the first request and keeps it, so later calls return the same pointer. The
// AddRef counts on the texture: from 1 it goes to 2, and releasing the surface brings it back to
// 1.
HRESULT IDirect3DBaseTexture9::LevelSurface(std::uint32_t face, std::uint32_t level, IDirect3DSurface9** surface)
{
    if (surface == nullptr || face >= store_.faces() || level >= store_.levels()) {
        return D3DERR_INVALIDCALL;
    }
    IDirect3DSurface9*& slot = surfaces_[store_.SubIndex(face, level)];
    if (slot == nullptr) {
        slot = new IDirect3DSurface9(this, &store_, face, level);
    }
    slot->AddRef();
    *surface = slot;
    return D3D_OK;
}

HRESULT IDirect3DBaseTexture9::LockLevel(std::uint32_t face, std::uint32_t level, D3DLOCKED_RECT* locked,
                                         const RECT* rect, std::uint32_t flags)
{
    // Checked before face and level are merged into one index for the store.
    if (face >= store_.faces() || level >= store_.levels()) {
        return D3DERR_INVALIDCALL;
    }
    return LockPixels(device(), store_, store_.SubIndex(face, level), locked, rect, flags);
}

HRESULT IDirect3DBaseTexture9::UnlockLevel(std::uint32_t face, std::uint32_t level)
{
    if (face >= store_.faces() || level >= store_.levels()) {
        return D3DERR_INVALIDCALL;
    }
    return UnlockPixels(device(), store_, store_.SubIndex(face, level));
}

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* device, D3DFORMAT format, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t levels, D3DPOOL pool, std::uint32_t usage)
    : IDirect3DBaseTexture9(device, D3DRTYPE_TEXTURE, format, width, height, levels, 1, pool, usage)
{
}

// A cube has six square faces, so one edge serves as width and height.
IDirect3DCubeTexture9::IDirect3DCubeTexture9(IDirect3DDevice9* device, D3DFORMAT format, std::uint32_t edge,
                                             std::uint32_t levels, D3DPOOL pool, std::uint32_t usage)
    : IDirect3DBaseTexture9(device, D3DRTYPE_CUBETEXTURE, format, edge, edge, levels, 6, pool, usage)
{
}

namespace {

HRESULT LockBuffer(buffer_store_t& store, std::uint32_t offset, std::uint32_t size, void** data)
{
    const auto length = static_cast<std::uint32_t>(store.bytes.size());
    // Subtracting avoids the overflow that offset + size could have: with 100 bytes, offset 60
    // takes size 40 but not 41. Size 0 skips the length check and is accepted at every offset up
    // to the end.
    if (data == nullptr || offset > length || (size != 0 && size > length - offset)) {
        return D3DERR_INVALIDCALL;
    }
    *data = store.bytes.data() + offset;
    store.locked = true;
    return D3D_OK;
}

HRESULT UnlockBuffer(buffer_store_t& store)
{
    if (!store.locked) {
        return D3DERR_INVALIDCALL;
    }
    store.locked = false;
    // Rises on each unlock, even after a lock meant for reading: the Lock methods ignore their
    // flags, so the two cannot be told apart here.
    ++store.version;
    return D3D_OK;
}

} // namespace

IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(IDirect3DDevice9* device, std::uint32_t length, std::uint32_t usage,
                                               std::uint32_t fvf, D3DPOOL pool)
    : IDirect3DResource9(device, D3DRTYPE_VERTEXBUFFER, true), store_(length), usage_(usage), fvf_(fvf), pool_(pool)
{
}

IDirect3DVertexBuffer9::~IDirect3DVertexBuffer9() { DropNative(device(), store_.native); }

void IDirect3DVertexBuffer9::Orphan()
{
    DropNative(device(), store_.native);
    IDirect3DResource9::Orphan();
}

HRESULT IDirect3DVertexBuffer9::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t)
{
    return LockBuffer(store_, offset, size, data);
}

HRESULT IDirect3DVertexBuffer9::Unlock() { return UnlockBuffer(store_); }

HRESULT IDirect3DVertexBuffer9::GetDesc(D3DVERTEXBUFFER_DESC* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage_, pool_,
             static_cast<std::uint32_t>(store_.bytes.size()), fvf_};
    return D3D_OK;
}

IDirect3DIndexBuffer9::IDirect3DIndexBuffer9(IDirect3DDevice9* device, std::uint32_t length, std::uint32_t usage,
                                             D3DFORMAT format, D3DPOOL pool)
    : IDirect3DResource9(device, D3DRTYPE_INDEXBUFFER, true), store_(length), usage_(usage), format_(format),
      pool_(pool)
{
}

IDirect3DIndexBuffer9::~IDirect3DIndexBuffer9() { DropNative(device(), store_.native); }

void IDirect3DIndexBuffer9::Orphan()
{
    DropNative(device(), store_.native);
    IDirect3DResource9::Orphan();
}

HRESULT IDirect3DIndexBuffer9::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t)
{
    return LockBuffer(store_, offset, size, data);
}

HRESULT IDirect3DIndexBuffer9::Unlock() { return UnlockBuffer(store_); }

// The size is reported in bytes: a buffer for 6 indices of 16 bits reports 12.
HRESULT IDirect3DIndexBuffer9::GetDesc(D3DINDEXBUFFER_DESC* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = {format_, D3DRTYPE_INDEXBUFFER, usage_, pool_, static_cast<std::uint32_t>(store_.bytes.size())};
    return D3D_OK;
}

// Expects the elements without an end marker, since GetDeclaration adds one.
IDirect3DVertexDeclaration9::IDirect3DVertexDeclaration9(std::vector<D3DVERTEXELEMENT9> elements)
    : elements_(std::move(elements))
{
}

// A call with null elements only reports the count, from which the caller can size the array for a
// second call; the array's room is not checked. The count includes the end marker, so 3 elements
// report 4.
HRESULT IDirect3DVertexDeclaration9::GetDeclaration(D3DVERTEXELEMENT9* elements, std::uint32_t* count) const
{
    if (count == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *count = static_cast<std::uint32_t>(elements_.size() + 1);
    if (elements != nullptr) {
        std::copy(elements_.begin(), elements_.end(), elements);
        elements[elements_.size()] = D3DDECL_END();
    }
    return D3D_OK;
}
