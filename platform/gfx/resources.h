// Device resources: surfaces, 2D and cube textures, vertex and index buffers, vertex
// declarations. They are made by the device and live until their last Release; when the
// device goes first they stay valid objects without device data.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3d_results.h"
#include "platform/gfx/d3d_types.h"
#include "platform/gfx/pixel_store.h"
#include "platform/gfx/ref_counted.h"

class IDirect3DDevice9;
class IDirect3DBaseTexture9;

class IDirect3DResource9 : public rothmel::gfx::ref_counted_t {
public:
    HRESULT GetDevice(IDirect3DDevice9** device);
    D3DRESOURCETYPE GetType() const { return type_; }
    std::uint32_t SetPriority(std::uint32_t priority);
    std::uint32_t GetPriority() const { return priority_; }
    void PreLoad() {}

    // The device that made the resource, or null once that device is gone.
    IDirect3DDevice9* device() const { return device_; }
    // Called by a device that is destroyed before the resource: drop device data.
    virtual void Orphan();

protected:
    IDirect3DResource9(IDirect3DDevice9* device, D3DRESOURCETYPE type, bool tracked);
    ~IDirect3DResource9() override;

private:
    IDirect3DDevice9* device_;
    D3DRESOURCETYPE type_;
    std::uint32_t priority_ = 0;
    bool tracked_;
};

// A surface is stand-alone (render target, depth-stencil, off-screen plain, back buffer) or
// one level of one face of a texture, whose references it then shares.
class IDirect3DSurface9 final : public IDirect3DResource9 {
public:
    // Stand-alone surface.
    IDirect3DSurface9(IDirect3DDevice9* device, D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                      D3DPOOL pool, std::uint32_t usage, D3DMULTISAMPLE_TYPE multiSample,
                      std::uint32_t multiSampleQuality);
    // Level surface of a texture.
    IDirect3DSurface9(IDirect3DBaseTexture9* container, rothmel::gfx::pixel_store_t* store, std::uint32_t face,
                      std::uint32_t level);

    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags);
    HRESULT UnlockRect();
    // The texture a level surface belongs to (with a new reference), or an error for a
    // stand-alone surface.
    HRESULT GetContainer(IDirect3DBaseTexture9** container);

    rothmel::gfx::pixel_store_t& store() { return *store_; }
    std::uint32_t sub() const { return sub_; }
    std::uint32_t level() const { return level_; }
    IDirect3DBaseTexture9* container() const { return container_; }
    std::uint32_t width() const { return store_->LevelWidth(level_); }
    std::uint32_t height() const { return store_->LevelHeight(level_); }
    D3DFORMAT format() const { return store_->format(); }

    void Orphan() override;

private:
    friend class IDirect3DBaseTexture9;
    ~IDirect3DSurface9() override;

    std::unique_ptr<rothmel::gfx::pixel_store_t> owned_;
    rothmel::gfx::pixel_store_t* store_;
    IDirect3DBaseTexture9* container_ = nullptr;
    std::uint32_t sub_ = 0;
    std::uint32_t level_ = 0;
    D3DMULTISAMPLE_TYPE multiSample_ = D3DMULTISAMPLE_NONE;
    std::uint32_t multiSampleQuality_ = 0;
};

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
public:
    std::uint32_t GetLevelCount() const { return store_.levels(); }
    std::uint32_t SetLOD(std::uint32_t lod);
    std::uint32_t GetLOD() const { return lod_; }
    HRESULT SetAutoGenFilterType(std::uint32_t filter);
    std::uint32_t GetAutoGenFilterType() const { return autoGenFilter_; }
    // Recomputes levels 1.. from level 0 (box filter).
    void GenerateMipSubLevels();

    rothmel::gfx::pixel_store_t& store() { return store_; }
    const rothmel::gfx::pixel_store_t& store() const { return store_; }
    bool IsCube() const { return GetType() == D3DRTYPE_CUBETEXTURE; }

    void Orphan() override;

protected:
    IDirect3DBaseTexture9(IDirect3DDevice9* device, D3DRESOURCETYPE type, D3DFORMAT format, std::uint32_t width,
                          std::uint32_t height, std::uint32_t levels, std::uint32_t faces, D3DPOOL pool,
                          std::uint32_t usage);
    ~IDirect3DBaseTexture9() override;

    HRESULT LevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) const;
    HRESULT LevelSurface(std::uint32_t face, std::uint32_t level, IDirect3DSurface9** surface);
    HRESULT LockLevel(std::uint32_t face, std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                      std::uint32_t flags);
    HRESULT UnlockLevel(std::uint32_t face, std::uint32_t level);

private:
    rothmel::gfx::pixel_store_t store_;
    std::vector<IDirect3DSurface9*> surfaces_; // made on first request, owned here
    std::uint32_t lod_ = 0;
    std::uint32_t autoGenFilter_ = 2;
};

class IDirect3DTexture9 final : public IDirect3DBaseTexture9 {
public:
    IDirect3DTexture9(IDirect3DDevice9* device, D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                      std::uint32_t levels, D3DPOOL pool, std::uint32_t usage);

    HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) const { return LevelDesc(level, desc); }
    HRESULT GetSurfaceLevel(std::uint32_t level, IDirect3DSurface9** surface)
    {
        return LevelSurface(0, level, surface);
    }
    HRESULT LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags)
    {
        return LockLevel(0, level, locked, rect, flags);
    }
    HRESULT UnlockRect(std::uint32_t level) { return UnlockLevel(0, level); }
    HRESULT AddDirtyRect(const RECT*) { return D3D_OK; }
};

class IDirect3DCubeTexture9 final : public IDirect3DBaseTexture9 {
public:
    IDirect3DCubeTexture9(IDirect3DDevice9* device, D3DFORMAT format, std::uint32_t edge, std::uint32_t levels,
                          D3DPOOL pool, std::uint32_t usage);

    HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) const { return LevelDesc(level, desc); }
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, std::uint32_t level, IDirect3DSurface9** surface)
    {
        return LevelSurface(face, level, surface);
    }
    HRESULT LockRect(D3DCUBEMAP_FACES face, std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                     std::uint32_t flags)
    {
        return LockLevel(face, level, locked, rect, flags);
    }
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, std::uint32_t level) { return UnlockLevel(face, level); }
    HRESULT AddDirtyRect(D3DCUBEMAP_FACES, const RECT*) { return D3D_OK; }
};

namespace rothmel::gfx {

// Bytes of a vertex or index buffer: a memory copy that the CPU writes through Lock, and
// a backend copy refreshed before a draw reads the buffer.
class buffer_store_t {
public:
    explicit buffer_store_t(std::uint32_t size) : bytes(size, 0) {}

    std::vector<std::uint8_t> bytes;
    bool locked = false;
    std::uint64_t version = 1; // changes whenever the bytes may have changed
    std::unique_ptr<native_object_t> native;
};

} // namespace rothmel::gfx

class IDirect3DVertexBuffer9 final : public IDirect3DResource9 {
public:
    IDirect3DVertexBuffer9(IDirect3DDevice9* device, std::uint32_t length, std::uint32_t usage,
                           std::uint32_t fvf, D3DPOOL pool);

    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) const;

    rothmel::gfx::buffer_store_t& store() { return store_; }
    void Orphan() override;

private:
    ~IDirect3DVertexBuffer9() override;

    rothmel::gfx::buffer_store_t store_;
    std::uint32_t usage_;
    std::uint32_t fvf_;
    D3DPOOL pool_;
};

class IDirect3DIndexBuffer9 final : public IDirect3DResource9 {
public:
    IDirect3DIndexBuffer9(IDirect3DDevice9* device, std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool);

    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) const;

    rothmel::gfx::buffer_store_t& store() { return store_; }
    D3DFORMAT format() const { return format_; }
    void Orphan() override;

private:
    ~IDirect3DIndexBuffer9() override;

    rothmel::gfx::buffer_store_t store_;
    std::uint32_t usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
};

class IDirect3DVertexDeclaration9 final : public rothmel::gfx::ref_counted_t {
public:
    explicit IDirect3DVertexDeclaration9(std::vector<D3DVERTEXELEMENT9> elements);

    // Copies the elements and the end marker; with a null array, only reports the count.
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, std::uint32_t* count) const;
    const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }

private:
    ~IDirect3DVertexDeclaration9() override = default;

    std::vector<D3DVERTEXELEMENT9> elements_; // without the end marker
};
