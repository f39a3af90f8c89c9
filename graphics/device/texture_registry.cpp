// The texture registry: textures shared by lower-cased path, load-or-get, and the other ways
// textures are made.
#include <algorithm>
#include <unordered_map>

#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/path_key.h"
#include "graphics/device/resource_lock.h"
#include "graphics/device/texture.h"

using namespace rothmel::graphics;

namespace {

// A key maps to a list because one path can have several textures, for instance loaded in
// different formats or with kTextureNoShare. The pointers hold no reference, so registration
// doesn't keep a texture alive; its destructor takes it out.
std::unordered_map<std::u16string, std::vector<D3DTexture*>>& Registry()
{
    static std::unordered_map<std::u16string, std::vector<D3DTexture*>> registry;
    return registry;
}

// Reads the file and registers a new texture under its path; `make` turns the bytes into the
// device texture. Null (and the result in `hr`) when nothing could be read or registered.
template <class Make>
HRESULT LoadNew(D3DTexture** out, const char16_t* path, Make make)
{
    *out = new D3DTexture();
    // The new object starts with one reference, which passes to the caller through `out`. On the
    // failures below, ReleaseTextureRef gives it back, which destroys the object and sets `*out`
    // to null.
    std::uint32_t size = 0;
    const ImageFileData data = ReadImageFile(path != nullptr ? path : u"", D3D_ImageCacheInUse(), &size);
    if (data.empty()) {
        LogObjectResult("", E_FAIL, PathOrNill(path));
        ReleaseTextureRef(*out);
        return E_FAIL;
    }
    // SetPath returns false for a null path, so past this point `path` can be given to
    // PathFindFileNameW and its result stored as the name.
    if (!(*out)->SetPath(path)) {
        LogObjectResult("", E_OUTOFMEMORY, PathOrNill(path));
        ReleaseTextureRef(*out);
        return E_OUTOFMEMORY;
    }
    // A file that was read but does not become a texture stays registered without one; it
    // draws untextured (its failure is logged by `make`).
    if (SUCCEEDED(make(**out, data.data(), size)) && !(*out)->name) {
        (*out)->name = PathFindFileNameW(path);
    }
    return D3D_OK;
}

} // namespace

bool D3DTexture::SetPath(const char16_t* newPath)
{
    if (newPath != nullptr) {
        path = std::u16string(newPath);
    } else {
        path.reset();
    }
    std::u16string newKey = MakeTextureKey(path ? path->c_str() : nullptr);
    // With an unchanged key the texture keeps its place in the list and isn't entered twice.
    if (newKey != key) {
        d3d_resource_guard_t guard(D3D_ResourceLock());
        // Must run before `key` is overwritten, because the old entry is looked up by the old key.
        RemoveFromRegistry();
        key = std::move(newKey);
        if (!key.empty()) {
            Registry()[key].push_back(this);
        }
    }
    return path.has_value();
}

void D3DTexture::RemoveFromRegistry()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // A texture that isn't registered finds no entry of its own, so the call can be repeated, as
    // happens when the destructor runs after an earlier removal.
    auto found = Registry().find(key);
    if (found != Registry().end()) {
        std::vector<D3DTexture*>& entries = found->second;
        entries.erase(std::remove(entries.begin(), entries.end(), this), entries.end());
        // Emptied lists are dropped so that keys of textures long gone don't pile up. The erase
        // invalidates `found` and `entries`, so neither may be used after it.
        if (entries.empty()) {
            Registry().erase(found);
        }
    }
    key.clear();
}

std::vector<D3DTexture*> D3D_RegisteredTextures(const std::u16string& key)
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    auto found = Registry().find(key);
    // Returns a copy of the list, so the caller can walk it while the registry changes. The copy
    // adds no references and doesn't keep its textures alive.
    return found != Registry().end() ? found->second : std::vector<D3DTexture*>{};
}

void D3D_ClearTextureRegistry()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    for (auto& [key, textures] : Registry()) {
        for (D3DTexture* texture : textures) {
            // Clears the keys but not the textures, which live on unregistered. With a stale key,
            // a later SetPath to the same path would see no change and leave the texture out of
            // the registry.
            texture->key.clear();
        }
    }
    Registry().clear();
}

// Returns the first match in registration order, or null, without adding a reference; a caller
// that keeps the result must call AddRef, as D3D_LoadTexture does.
D3DTexture* D3D_FindTexture(const char16_t* path, std::uint32_t options, D3DFORMAT format)
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    auto found = Registry().find(MakeTextureKey(path));
    if (found == Registry().end()) {
        return nullptr;
    }
    for (D3DTexture* texture : found->second) {
        // In a lookup this flag means that blank textures, those with bit 0 of `kind` set, are
        // passed over.
        if ((options & kTextureNoShare) != 0 && (texture->kind & 1) != 0) {
            continue;
        }
        // D3DFMT_UNKNOWN accepts any format. Otherwise the comparison is with the format the
        // device texture really got, which can differ from the one asked for at load time.
        if (format != D3DFMT_UNKNOWN && format != texture->format) {
            continue;
        }
        return texture;
    }
    return nullptr;
}

D3DTexture* D3D_FindTextureByName(const char16_t* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // Both names go through MakeTextureKey, so they are compared in the same normalised form. The
    // search covers all live textures, registered or not, and when names repeat, the one created
    // first wins.
    const std::u16string wanted = MakeTextureKey(name);
    d3d_resource_guard_t guard(D3D_ResourceLock());
    for (D3DTexture* texture : D3D_TextureSet()) {
        if (texture->name && MakeTextureKey(*texture->name) == wanted) {
            return texture;
        }
    }
    return nullptr;
}

HRESULT D3D_LoadTexture(D3DTexture** out, const char16_t* path, std::uint32_t options, std::uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool)
{
    return D3D_LoadTexture(out, path, options, usage, format, pool, static_cast<std::uint32_t>(D3D_TextureMipLevels));
}

HRESULT D3D_LoadTexture(D3DTexture** out, const char16_t* path, std::uint32_t options, std::uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, std::uint32_t mipLevels)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (D3D_Device() == nullptr) {
        return E_FAIL;
    }
    if ((options & kTextureNoShare) == 0) {
        d3d_resource_guard_t guard(D3D_ResourceLock());
        // A shared texture is returned as it is: `usage`, `pool` and `mipLevels` have no effect on
        // it, and the format counts only as a search condition.
        if (D3DTexture* found = D3D_FindTexture(path, kTextureNoShare, format)) {
            found->AddRef();
            *out = found;
            return D3D_OK;
        }
    }
    // The lambda captures by reference; that holds because LoadNew runs it before returning and
    // doesn't store it.
    return LoadNew(out, path, [&](D3DTexture& texture, const void* data, std::uint32_t size) {
        return texture.CreateFromFileInMemory(data, size, usage, format, pool, path, mipLevels);
    });
}

HRESULT D3D_LoadCubeTexture(D3DTexture** out, const char16_t* path)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (D3D_Device() == nullptr) {
        return E_FAIL;
    }
    {
        d3d_resource_guard_t guard(D3D_ResourceLock());
        if (D3DTexture* found = D3D_FindTexture(path, 0, D3DFMT_UNKNOWN)) {
            found->AddRef();
            *out = found;
            return D3D_OK;
        }
    }
    return LoadNew(out, path, [](D3DTexture& texture, const void* data, std::uint32_t size) {
        return texture.CreateCubeTex(data, size);
    });
}

HRESULT D3D_CreateTexture(D3DTexture** out, std::uint32_t width, std::uint32_t height, std::uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (D3D_Device() == nullptr) {
        return E_FAIL;
    }
    *out = new D3DTexture();
    const HRESULT hr = (*out)->Create(width, height, usage, format, pool);
    // On failure the caller gets the error together with a null `*out`. This differs from LoadNew,
    // which returns D3D_OK and an object without a device texture when the file was read but
    // couldn't be turned into one.
    if (FAILED(hr)) {
        ReleaseTextureRef(*out);
    }
    return hr;
}

HRESULT D3D_CreateTextureFromMemory(const void* data, std::uint32_t size, D3DTexture** out, D3DFORMAT format)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (D3D_Device() == nullptr) {
        return E_FAIL;
    }
    *out = new D3DTexture();
    // The null path is there for the log line alone; SetPath isn't called, so the texture stays
    // unregistered and isn't shared.
    const HRESULT hr = (*out)->CreateFromFileInMemory(data, size, 0, format, D3DPOOL_DEFAULT, nullptr,
                                                       static_cast<std::uint32_t>(D3D_TextureMipLevels));
    if (FAILED(hr)) {
        ReleaseTextureRef(*out);
    }
    return hr;
}

void ReleaseTextureRef(D3DTexture*& slot)
{
    if (slot != nullptr) {
        slot->Release();
        // The slot is cleared through the reference, so a second call on the same variable does
        // nothing.
        slot = nullptr;
    }
}

HRESULT D3D_SetName(D3DTexture* texture, const char16_t* name)
{
    if (texture == nullptr) {
        return E_OUTOFMEMORY;
    }
    // A null name removes the current one and still reports a failure code, so the result alone
    // doesn't tell whether the name changed.
    if (name == nullptr) {
        texture->name.reset();
        return E_OUTOFMEMORY;
    }
    texture->name = std::u16string(name);
    return D3D_OK;
}

const char16_t* PathFindFileNameW(const char16_t* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    const char16_t* name = path;
    for (const char16_t* p = path; *p != u'\0'; ++p) {
        // A separator counts only if something follows it: "art/ui/a.png" gives "a.png", but
        // "art/" is returned whole. A colon separates too, so "c:a.png" gives "a.png". The result
        // points into `path` and is valid as long as that string is.
        if ((*p == u'\\' || *p == u'/' || *p == u':') && p[1] != u'\0') {
            name = p + 1;
        }
    }
    return name;
}
