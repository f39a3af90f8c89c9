// Shader effects with techniques, passes and named parameters (see effect_source.h for the
// text they are made from). Handles are names: a technique or parameter may be passed by its
// name or by the handle a lookup returned.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_buffer.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/device.h"
#include "platform/gfx/effect_source.h"

using D3DXHANDLE = const char*;

inline constexpr std::uint32_t D3DXFX_DONOTSAVESTATE = 0x1;
inline constexpr std::uint32_t D3DXFX_DONOTSAVESHADERSTATE = 0x2;
inline constexpr std::uint32_t D3DXFX_DONOTSAVESAMPLERSTATE = 0x4;
inline constexpr std::uint32_t D3DXFX_NOT_CLONEABLE = 0x800;
inline constexpr std::uint32_t D3DXSHADER_DEBUG = 0x1;
inline constexpr std::uint32_t D3DXSHADER_SKIPVALIDATION = 0x2;

class ID3DXEffect final : public rothmel::gfx::ref_counted_t {
public:
    explicit ID3DXEffect(IDirect3DDevice9* device);

    // Parses and prepares the passes; errors hold the parser's or compiler's text on failure.
    HRESULT Initialise(const void* data, std::uint32_t size, std::string& errors);

    HRESULT GetDevice(IDirect3DDevice9** device);
    D3DXHANDLE GetTechniqueByName(const char* name);
    D3DXHANDLE GetTechnique(std::uint32_t index);
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name);
    HRESULT SetTechnique(D3DXHANDLE technique);
    D3DXHANDLE GetCurrentTechnique();
    HRESULT ValidateTechnique(D3DXHANDLE technique);
    HRESULT FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next);

    // Begin saves the states the technique's passes change (unless D3DXFX_DONOTSAVESTATE) and
    // End puts them back; BeginPass sets the pass's states, textures and parameters.
    HRESULT Begin(std::uint32_t* passes, std::uint32_t flags);
    HRESULT BeginPass(std::uint32_t pass);
    HRESULT CommitChanges();
    HRESULT EndPass();
    HRESULT End();
    HRESULT OnLostDevice() { return D3D_OK; }
    HRESULT OnResetDevice() { return D3D_OK; }

    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix);
    HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix);
    HRESULT SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, std::uint32_t count);
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector);
    HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector);
    HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, std::uint32_t count);
    HRESULT SetFloat(D3DXHANDLE parameter, float value);
    HRESULT GetFloat(D3DXHANDLE parameter, float* value);
    HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, std::uint32_t count);
    HRESULT SetInt(D3DXHANDLE parameter, std::int32_t value);
    HRESULT GetInt(D3DXHANDLE parameter, std::int32_t* value);
    HRESULT SetBool(D3DXHANDLE parameter, std::int32_t value);
    HRESULT GetBool(D3DXHANDLE parameter, std::int32_t* value);
    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture);
    HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture);
    HRESULT SetValue(D3DXHANDLE parameter, const void* data, std::uint32_t bytes);
    HRESULT GetValue(D3DXHANDLE parameter, void* data, std::uint32_t bytes);

    const rothmel::gfx::effect_source_t& source() const { return source_; }

private:
    ~ID3DXEffect() override;

    rothmel::gfx::effect_param_t* Find(D3DXHANDLE handle);
    rothmel::gfx::effect_technique_t* FindTechnique(D3DXHANDLE handle);
    HRESULT SetFloats(D3DXHANDLE parameter, const float* values, std::uint32_t count, bool matrix);
    void ApplyTextures();
    // Makes the pass's program the one for the specialised values as they are (made at the
    // first draw with them).
    HRESULT SelectProgram(rothmel::gfx::effect_pass_t& pass);
    void SaveStates();
    void RestoreStates();

    IDirect3DDevice9* device_;
    rothmel::gfx::effect_source_t source_;
    rothmel::gfx::effect_technique_t* technique_ = nullptr;
    rothmel::gfx::effect_pass_t* pass_ = nullptr;
    bool begun_ = false;
    bool saving_ = false;
    std::vector<std::pair<D3DRENDERSTATETYPE, std::uint32_t>> savedRender_;
    std::vector<std::tuple<std::uint32_t, D3DSAMPLERSTATETYPE, std::uint32_t>> savedSampler_;
    std::vector<std::pair<std::uint32_t, IDirect3DBaseTexture9*>> savedTextures_;
};

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, std::uint32_t size, const void* defines,
                         void* include, std::uint32_t flags, void* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);
