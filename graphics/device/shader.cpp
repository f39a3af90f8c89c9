/*
 * Loads effect files into reference-counted shaders and keeps track of the one being drawn with.
 * Constructor and destructor enter and remove each shader in a global set, which D3D_FindShader
 * searches by path. Begin makes a shader the active one after ending its predecessor, and End
 * clears that mark. The set and the active pointer are shared state under the D3D resource lock,
 * which has to be re-entrant because Begin and the destructor call End while holding it.
 */
#include "graphics/device/shader.h"

#include <algorithm>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/path_key.h"
#include "graphics/device/resource_lock.h"
#include "graphics/device/texture.h"

using namespace rothmel::graphics;
using rothmel::gfx::SafeRelease;

namespace {

// Read and written under the resource lock. It holds no reference; the destructor clears it
// through End.
D3DShader* activeShader = nullptr;

const char16_t* ActiveName(const D3DShader* shader)
{
    return shader->name ? shader->name->c_str() : u"(no name)";
}

} // namespace

std::vector<D3DShader*>& D3D_ShaderSet()
{
    static std::vector<D3DShader*> set;
    return set;
}

// The caller gets no reference of its own, and the lock is released on return.
D3DShader* D3D_ActiveShader()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    return activeShader;
}

D3DShader::D3DShader()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    D3D_ShaderSet().push_back(this);
}

D3DShader::~D3DShader()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // An effect still between Begin and End is ended first, while it exists; this also keeps
    // activeShader from pointing at a deleted object.
    if (activeShader == this) {
        DebugPrintfW(u"%S: %s", "", ActiveName(this));
        End();
    }
    SafeRelease(effect);
    name.reset();
    path.reset();
    std::vector<D3DShader*>& set = D3D_ShaderSet();
    set.erase(std::remove(set.begin(), set.end(), this), set.end());
}

std::int32_t D3DShader::Release()
{
    // fetch_sub returns the count before the subtraction, so the last holder sees 1 - 1 = 0 and
    // deletes the object.
    const std::int32_t left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

const char16_t* D3DShader::DisplayName() const { return NameOrNoName(name ? name->c_str() : nullptr); }

HRESULT D3DShader::Load(const char16_t* newPath)
{
    // The old effect goes before anything is checked, so a failed load leaves the shader without
    // one.
    SafeRelease(effect);
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    std::uint32_t size = 0;
    const local_bytes_t data = newPath != nullptr ? LoadFile(newPath, &size) : nullptr;
    if (data == nullptr) {
        // The file layer has logged the missing file; a missing file is a failure, not a
        // shortage of memory.
        return E_FAIL;
    }
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = D3DXCreateEffect(device, data.get(), size, nullptr, nullptr,
                                        D3DXFX_NOT_CLONEABLE | D3DXSHADER_SKIPVALIDATION, nullptr, &effect, &errors);
    if (FAILED(hr)) {
        // A buffer of one byte holds just the terminating zero, so there is no message to write.
        if (debugLogEnabled.load() != 0 && errors != nullptr && errors->GetBufferSize() > 1) {
            WriteDebugLogA(0, static_cast<const char*>(errors->GetBufferPointer()), true);
        }
        SafeRelease(errors);
        LogObjectResult("", hr, PathOrNill(newPath));
        return hr;
    }
    path = std::u16string(newPath);
    // A name that is already set survives a load; otherwise the file name part of the path becomes
    // the name.
    if (!name) {
        name = PathFindFileNameW(newPath);
    }
    return D3D_OK;
}

HRESULT D3DShader::Begin()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // This holds for the same shader too: a second Begin without an End first closes the running
    // one. End resets activeShader, so a shader without an effect then leaves none active.
    if (activeShader != nullptr) {
        DebugPrintfW(u"%S: %s", "", ActiveName(activeShader));
        activeShader->End();
    }
    if (effect == nullptr) {
        return E_FAIL;
    }
    activeShader = this;
    return effect->Begin(nullptr, 0);
}

HRESULT D3DShader::End()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // Ending a shader that isn't the active one must not clear another shader's mark.
    if (activeShader == this) {
        activeShader = nullptr;
    }
    return effect != nullptr ? effect->End() : E_FAIL;
}

HRESULT D3D_CreateShader(D3DShader** out, const char16_t* path)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = new D3DShader();
    // A new shader starts with one reference, which passes to the caller on success. On failure
    // the Release below takes it to zero, which deletes the shader, and the caller gets null.
    const HRESULT hr = (*out)->Load(path);
    if (FAILED(hr)) {
        (*out)->Release();
        *out = nullptr;
    }
    return hr;
}

D3DShader* D3D_FindShader(const char16_t* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    // Both sides go through MakeTextureKey, so paths are compared as keys and not as written.
    const std::u16string wanted = MakeTextureKey(path);
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // The set is in order of creation, so the oldest shader with this path wins. No reference is
    // added for the caller.
    for (D3DShader* shader : D3D_ShaderSet()) {
        if (shader->path && MakeTextureKey(*shader->path) == wanted) {
            return shader;
        }
    }
    return nullptr;
}
