/*
 * Runs shader effects parsed from text: Initialise fills source_ and prepares a program for each
 * pass, setters write parameter values into source_, and BeginPass or CommitChanges carries the
 * current state to the device. Calls nest as Begin, BeginPass, EndPass, End, with begun_ and pass_
 * recording how far the caller has got. Some parameters specialise the program, so SelectProgram
 * compares the current define string with the pass's own and swaps programs when they differ.
 * Handles and technique_ point into source_, so its vectors must not be resized or refilled once
 * Initialise has succeeded.
 */
#include "platform/gfx/d3dx_effect.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/gfx/gfx_log.h"

using namespace rothmel::gfx;

namespace {

// The pointer test accepts a handle from an earlier lookup without comparing characters; the
// second test compares the text, so a plain name works too. Null matches nothing, which turns a
// null handle into a not-found result in the callers.
bool Matches(const std::string& name, D3DXHANDLE handle)
{
    return handle != nullptr && (name.c_str() == handle || name == handle);
}

} // namespace

ID3DXEffect::ID3DXEffect(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }

// Teardown needs the device throughout: End restores saved state and drops the saved texture
// references, and the backend takes back the native programs, so the device reference goes last.
ID3DXEffect::~ID3DXEffect()
{
    if (begun_) {
        End();
    }
    for (effect_param_t& p : source_.params) {
        SafeRelease(p.texture);
    }
    for (effect_technique_t& technique : source_.techniques) {
        for (auto& pass : technique.passes) {
            if (pass->program != nullptr) {
                device_->backend().ReleaseNative(std::move(pass->program));
            }
            // Programs kept for other define strings belong to the pass as well. An entry may hold
            // null after a failed preparation.
            for (auto& [defines, program] : pass->otherPrograms) {
                if (program != nullptr) {
                    device_->backend().ReleaseNative(std::move(program));
                }
            }
        }
    }
    device_->Release();
}

// Stops at the first failure with technique_ still null, so Begin refuses an effect that was only
// partly prepared.
HRESULT ID3DXEffect::Initialise(const void* data, std::uint32_t size, std::string& errors)
{
    // The text is taken by length, so data needs no terminating zero.
    const std::string_view text(static_cast<const char*>(data), size);
    if (!ParseEffectSource(text, source_, errors)) {
        return D3DXERR_INVALIDDATA;
    }
    // Parameter values don't change during the loop, so one string serves all passes.
    // SelectProgram later compares against it to see whether the prepared program still fits.
    const std::string defines = SpecialisationDefines(source_);
    for (effect_technique_t& technique : source_.techniques) {
        for (auto& pass : technique.passes) {
            // The technique's name is copied to the pass for the log line in SelectProgram, which
            // is given the pass but not its technique.
            pass->effectName = technique.name;
            pass->defines = defines;
            const HRESULT hr = device_->backend().PreparePass(*pass, errors);
            if (FAILED(hr)) {
                return hr;
            }
        }
    }
    // The first technique is current until SetTechnique picks another. This relies on a successful
    // parse giving at least one.
    technique_ = &source_.techniques.front();
    return D3D_OK;
}

// The reference added here belongs to the caller, who must release it.
HRESULT ID3DXEffect::GetDevice(IDirect3DDevice9** device)
{
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

// Searches in source order, so of two parameters with the same name the first is found. The result
// points into source_ and stays owned by the effect.
effect_param_t* ID3DXEffect::Find(D3DXHANDLE handle)
{
    for (effect_param_t& p : source_.params) {
        if (Matches(p.name, handle)) {
            return &p;
        }
    }
    return nullptr;
}

effect_technique_t* ID3DXEffect::FindTechnique(D3DXHANDLE handle)
{
    for (effect_technique_t& t : source_.techniques) {
        if (Matches(t.name, handle)) {
            return &t;
        }
    }
    return nullptr;
}

// The handle is the stored name's own character pointer, so it must not be used after the effect
// is gone.
D3DXHANDLE ID3DXEffect::GetTechniqueByName(const char* name)
{
    const effect_technique_t* t = FindTechnique(name);
    return t != nullptr ? t->name.c_str() : nullptr;
}

D3DXHANDLE ID3DXEffect::GetTechnique(std::uint32_t index)
{
    return index < source_.techniques.size() ? source_.techniques[index].name.c_str() : nullptr;
}

// Parameters form one flat list, so a lookup beneath a parent finds nothing.
D3DXHANDLE ID3DXEffect::GetParameterByName(D3DXHANDLE parent, const char* name)
{
    if (parent != nullptr) {
        return nullptr;
    }
    const effect_param_t* p = Find(name);
    return p != nullptr ? p->name.c_str() : nullptr;
}

// An unknown technique leaves the current one in place.
HRESULT ID3DXEffect::SetTechnique(D3DXHANDLE technique)
{
    effect_technique_t* t = FindTechnique(technique);
    if (t == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    technique_ = t;
    return D3D_OK;
}

D3DXHANDLE ID3DXEffect::GetCurrentTechnique() { return technique_ != nullptr ? technique_->name.c_str() : nullptr; }

// Existence is the whole check: Initialise fails unless the passes of every technique could be
// prepared.
HRESULT ID3DXEffect::ValidateTechnique(D3DXHANDLE technique)
{
    return FindTechnique(technique) != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}

// A null technique starts the walk at index 0. With three techniques, passing the second gives the
// third, and passing the third gives index 3, so next receives null with D3D_OK: reaching the end
// is not an error, but an unknown technique is.
HRESULT ID3DXEffect::FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next)
{
    if (next == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::size_t index = 0;
    if (technique != nullptr) {
        const effect_technique_t* t = FindTechnique(technique);
        if (t == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        // The subtraction gives the index because t points into the vector's own contiguous
        // storage.
        index = static_cast<std::size_t>(t - source_.techniques.data()) + 1;
    }
    *next = index < source_.techniques.size() ? source_.techniques[index].name.c_str() : nullptr;
    return D3D_OK;
}

// Records the device's values before the effect changes them. It covers the render states of all
// the technique's passes, plus the texture and sampler states of each sampler in the effect,
// because BeginPass sets them all.
void ID3DXEffect::SaveStates()
{
    savedRender_.clear();
    savedSampler_.clear();
    savedTextures_.clear();
    for (const auto& pass : technique_->passes) {
        // A state set by two passes is saved twice, but both entries hold the same value because
        // nothing is set while saving.
        for (const auto& [state, value] : pass->renderStates) {
            std::uint32_t current = 0;
            if (SUCCEEDED(device_->GetRenderState(state, &current))) {
                savedRender_.emplace_back(state, current);
            }
        }
    }
    for (const effect_param_t& p : source_.params) {
        if (!p.IsSampler()) {
            continue;
        }
        // The texture comes back with a reference, which savedTextures_ holds until RestoreStates
        // releases it.
        IDirect3DBaseTexture9* texture = nullptr;
        if (SUCCEEDED(device_->GetTexture(p.unit, &texture))) {
            savedTextures_.emplace_back(p.unit, texture);
        }
        for (const auto& [state, value] : p.samplerStates) {
            std::uint32_t current = 0;
            if (SUCCEEDED(device_->GetSamplerState(p.unit, state, &current))) {
                savedSampler_.emplace_back(p.unit, state, current);
            }
        }
    }
}

void ID3DXEffect::RestoreStates()
{
    for (auto it = savedRender_.rbegin(); it != savedRender_.rend(); ++it) {
        device_->SetRenderState(it->first, it->second);
    }
    for (auto it = savedSampler_.rbegin(); it != savedSampler_.rend(); ++it) {
        device_->SetSamplerState(std::get<0>(*it), std::get<1>(*it), std::get<2>(*it));
    }
    // The saved reference is given up only after SetTexture, so the texture is still alive when it
    // is bound again.
    for (auto& [unit, texture] : savedTextures_) {
        device_->SetTexture(unit, texture);
        SafeRelease(texture);
    }
    savedRender_.clear();
    savedSampler_.clear();
    savedTextures_.clear();
}

// Refuses to nest. The device is only read here; its states start to change at BeginPass.
HRESULT ID3DXEffect::Begin(std::uint32_t* passes, std::uint32_t flags)
{
    if (technique_ == nullptr || begun_) {
        return D3DERR_INVALIDCALL;
    }
    // The count is optional and bounds the index for BeginPass: 3 means passes 0 to 2.
    if (passes != nullptr) {
        *passes = static_cast<std::uint32_t>(technique_->passes.size());
    }
    // The choice is kept for End, which takes no flags. Only this bit is tested: 0x801 skips
    // saving, 0x800 does not.
    saving_ = (flags & D3DXFX_DONOTSAVESTATE) == 0;
    if (saving_) {
        SaveStates();
    }
    begun_ = true;
    return D3D_OK;
}

// Works over the samplers of the whole effect, not just those a pass uses. A sampler without a
// texture sets its unit to null, which clears what an earlier draw had bound there.
void ID3DXEffect::ApplyTextures()
{
    for (const effect_param_t& p : source_.params) {
        if (!p.IsSampler()) {
            continue;
        }
        device_->SetTexture(p.unit, p.texture);
        for (const auto& [state, value] : p.samplerStates) {
            device_->SetSamplerState(p.unit, state, value);
        }
    }
}

// An open pass must be closed with EndPass before another can begin.
HRESULT ID3DXEffect::BeginPass(std::uint32_t pass)
{
    if (!begun_ || pass_ != nullptr || pass >= technique_->passes.size()) {
        return D3DERR_INVALIDCALL;
    }
    pass_ = technique_->passes[pass].get();
    for (const auto& [state, value] : pass_->renderStates) {
        device_->SetRenderState(state, value);
    }
    ApplyTextures();
    device_->SetActivePass(pass_);
    // The program is selected before CommitPass so that the commit sees the one for the current
    // values. The result is returned only after the commit, and pass_ stays set on failure, so
    // EndPass or End must still follow.
    const HRESULT hr = SelectProgram(*pass_);
    device_->backend().CommitPass(*pass_);
    return hr;
}

// Setters only write to source_, so a caller that changes parameters inside a pass calls this
// before drawing. It repeats the texture, program and commit steps of BeginPass but leaves the
// render states alone.
HRESULT ID3DXEffect::CommitChanges()
{
    if (pass_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    ApplyTextures();
    const HRESULT hr = SelectProgram(*pass_);
    device_->backend().CommitPass(*pass_);
    return hr;
}

// Keeps one program current in the pass and the rest in otherPrograms, keyed by define string.
// Going from string A to B files the current program under A and looks for B; if B is missing, it
// is prepared. A later return to A takes the filed program back without preparing it again.
HRESULT ID3DXEffect::SelectProgram(effect_pass_t& pass)
{
    std::string defines = SpecialisationDefines(source_);
    if (defines == pass.defines) {
        return D3D_OK;
    }
    // This has to come before pass.defines changes, because the old string is the key for the old
    // program.
    pass.otherPrograms[pass.defines] = std::move(pass.program);
    pass.defines = std::move(defines);
    const auto kept = pass.otherPrograms.find(pass.defines);
    if (kept != pass.otherPrograms.end()) {
        pass.program = std::move(kept->second);
        // The entry goes once its program has moved out, so a program is held in one place and the
        // destructor hands it back once.
        pass.otherPrograms.erase(kept);
        return D3D_OK;
    }
    std::string errors;
    const HRESULT hr = device_->backend().PreparePass(pass, errors);
    if (FAILED(hr)) {
        LogLine("%s/%s with %s: %s", pass.effectName.c_str(), pass.name.c_str(), pass.defines.c_str(), errors.c_str());
    }
    return hr;
}

HRESULT ID3DXEffect::EndPass()
{
    if (pass_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Clears the device's active pass only if it is still this one, so a pass that other code has
    // made active is left alone.
    if (device_->activePass() == pass_) {
        device_->SetActivePass(nullptr);
    }
    pass_ = nullptr;
    return D3D_OK;
}

HRESULT ID3DXEffect::End()
{
    if (!begun_) {
        return D3DERR_INVALIDCALL;
    }
    // A pass left open is closed first, so the saved states are restored with no pass of this
    // effect active.
    if (pass_ != nullptr) {
        EndPass();
    }
    if (saving_) {
        RestoreStates();
    }
    begun_ = false;
    return D3D_OK;
}

// Shared by the float, vector and matrix setters. The matrix flag must agree with the parameter's
// type, so SetFloat can't write into a matrix and SetMatrix can't write into a plain float array.
HRESULT ID3DXEffect::SetFloats(D3DXHANDLE parameter, const float* values, std::uint32_t count, bool matrix)
{
    effect_param_t* p = Find(parameter);
    if (p == nullptr || values == nullptr || p->IsSampler() || p->type == param_type::block ||
        matrix != (p->type == param_type::matrix)) {
        return D3DERR_INVALIDCALL;
    }
    // The request is cut to what the parameter holds: with 4 components and an array of 2, asking
    // for 12 floats writes 8. A shorter request leaves the remaining values as they were.
    const std::uint32_t n = std::min<std::uint32_t>(count, p->components * p->count);
    if (p->type == param_type::floats || p->type == param_type::matrix) {
        std::memcpy(p->value.data(), values, n * sizeof(float));
    } else {
        for (std::uint32_t i = 0; i < n; ++i) {
            // The other types store 32-bit integers, so each float is converted with its fraction
            // dropped: 2.7 is stored as 2.
            const auto v = static_cast<std::int32_t>(values[i]);
            std::memcpy(p->value.data() + 4 * i, &v, 4);
        }
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix)
{
    return matrix == nullptr ? D3DERR_INVALIDCALL : SetFloats(parameter, &matrix->m[0][0], 16, true);
}

HRESULT ID3DXEffect::GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix)
{
    const effect_param_t* p = Find(parameter);
    if (p == nullptr || matrix == nullptr || p->type != param_type::matrix) {
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(matrix->m, p->value.data(), sizeof matrix->m);
    return D3D_OK;
}

HRESULT ID3DXEffect::SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, std::uint32_t count)
{
    if (matrices == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The matrices are packed into one run so that SetFloats can clamp and copy them together:
    // three become 48 floats.
    std::vector<float> values(static_cast<std::size_t>(count) * 16);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::memcpy(values.data() + 16 * i, matrices[i].m, 16 * sizeof(float));
    }
    return SetFloats(parameter, values.data(), count * 16, true);
}

HRESULT ID3DXEffect::SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector)
{
    if (vector == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const effect_param_t* p = Find(parameter);
    const float values[4] = {vector->x, vector->y, vector->z, vector->w};
    // Passes only as many floats as one element has. For an array of two-component elements,
    // passing 4 would spill z and w into the second element. When the parameter isn't found,
    // SetFloats repeats the lookup and fails.
    return SetFloats(parameter, values, p != nullptr ? std::min(p->components, 4u) : 4, false);
}

HRESULT ID3DXEffect::GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector)
{
    const effect_param_t* p = Find(parameter);
    if (p == nullptr || vector == nullptr || p->type != param_type::floats) {
        return D3DERR_INVALIDCALL;
    }
    // Components the parameter lacks read as zero: a two-component value comes back as (x, y, 0,
    // 0).
    float values[4] = {0, 0, 0, 0};
    std::memcpy(values, p->value.data(), std::min<std::size_t>(p->components, 4) * sizeof(float));
    *vector = D3DXVECTOR4(values[0], values[1], values[2], values[3]);
    return D3D_OK;
}

HRESULT ID3DXEffect::SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, std::uint32_t count)
{
    const effect_param_t* p = Find(parameter);
    // The vectors are read as one run of floats, which lines up with the stored elements only if
    // each has four components.
    if (p == nullptr || vectors == nullptr || p->components != 4) {
        return D3DERR_INVALIDCALL;
    }
    return SetFloats(parameter, &vectors->x, count * 4, false);
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE parameter, float value) { return SetFloats(parameter, &value, 1, false); }

HRESULT ID3DXEffect::GetFloat(D3DXHANDLE parameter, float* value)
{
    const effect_param_t* p = Find(parameter);
    if (p == nullptr || value == nullptr || p->value.size() < 4 || p->type == param_type::block) {
        return D3DERR_INVALIDCALL;
    }
    if (p->type == param_type::floats || p->type == param_type::matrix) {
        std::memcpy(value, p->value.data(), 4);
    } else {
        // The bytes hold an integer here, so they are read as one and then converted; copied
        // straight into a float, the bits would mean another number.
        std::int32_t v;
        std::memcpy(&v, p->value.data(), 4);
        *value = static_cast<float>(v);
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::SetFloatArray(D3DXHANDLE parameter, const float* values, std::uint32_t count)
{
    return SetFloats(parameter, values, count, false);
}

HRESULT ID3DXEffect::SetInt(D3DXHANDLE parameter, std::int32_t value)
{
    effect_param_t* p = Find(parameter);
    if (p == nullptr || p->IsSampler() || p->type == param_type::block || p->value.size() < 4) {
        return D3DERR_INVALIDCALL;
    }
    // A float parameter gets the number converted, so 3 is stored as 3.0f rather than as the bits
    // of the integer 3.
    if (p->type == param_type::floats) {
        const auto f = static_cast<float>(value);
        std::memcpy(p->value.data(), &f, 4);
    } else {
        std::memcpy(p->value.data(), &value, 4);
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::GetInt(D3DXHANDLE parameter, std::int32_t* value)
{
    const effect_param_t* p = Find(parameter);
    if (p == nullptr || value == nullptr || p->value.size() < 4) {
        return D3DERR_INVALIDCALL;
    }
    // The conversion drops the fraction, so 2.9 reads as 2 and -2.9 as -2.
    if (p->type == param_type::floats) {
        float f;
        std::memcpy(&f, p->value.data(), 4);
        *value = static_cast<std::int32_t>(f);
    } else {
        std::memcpy(value, p->value.data(), 4);
    }
    return D3D_OK;
}

// Non-zero values are normalised, so 5 and -1 both read back as 1.
HRESULT ID3DXEffect::SetBool(D3DXHANDLE parameter, std::int32_t value) { return SetInt(parameter, value != 0 ? 1 : 0); }

HRESULT ID3DXEffect::GetBool(D3DXHANDLE parameter, std::int32_t* value) { return GetInt(parameter, value); }

HRESULT ID3DXEffect::SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture)
{
    effect_param_t* p = Find(parameter);
    if (p == nullptr || !p->IsSampler()) {
        return D3DERR_INVALIDCALL;
    }
    // The new reference is taken before the old one is released. If the same texture is set again
    // and the effect holds its last reference, the other order would destroy it.
    if (texture != nullptr) {
        texture->AddRef();
    }
    SafeRelease(p->texture);
    p->texture = texture;
    return D3D_OK;
}

// A sampler with no texture gives null and D3D_OK. Otherwise the caller gets a reference of its
// own to release.
HRESULT ID3DXEffect::GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture)
{
    const effect_param_t* p = Find(parameter);
    if (p == nullptr || texture == nullptr || !p->IsSampler()) {
        return D3DERR_INVALIDCALL;
    }
    *texture = p->texture;
    if (*texture != nullptr) {
        (*texture)->AddRef();
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::SetValue(D3DXHANDLE parameter, const void* data, std::uint32_t bytes)
{
    effect_param_t* p = Find(parameter);
    if (p == nullptr || data == nullptr || p->IsSampler()) {
        return D3DERR_INVALIDCALL;
    }
    const auto* from = static_cast<const std::uint8_t*>(data);
    // A block takes on the size of the data. Other types keep theirs: 12 bytes written to a
    // 16-byte value leave the last 4 unchanged, and surplus bytes are dropped.
    if (p->type == param_type::block) {
        p->value.assign(from, from + bytes);
    } else {
        std::memcpy(p->value.data(), from, std::min<std::size_t>(bytes, p->value.size()));
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::GetValue(D3DXHANDLE parameter, void* data, std::uint32_t bytes)
{
    const effect_param_t* p = Find(parameter);
    if (p == nullptr || data == nullptr || p->IsSampler()) {
        return D3DERR_INVALIDCALL;
    }
    // Copies the smaller of the two sizes, so when the value is shorter the rest of the caller's
    // memory is left untouched.
    std::memcpy(data, p->value.data(), std::min<std::size_t>(bytes, p->value.size()));
    return D3D_OK;
}

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, std::uint32_t size, const void*, void*,
                         std::uint32_t, void*, ID3DXEffect** effect, ID3DXBuffer** errors)
{
    // Both outputs are cleared before work starts, so after a failure the caller finds a null
    // effect and, if it asked, the messages.
    if (errors != nullptr) {
        *errors = nullptr;
    }
    if (device == nullptr || data == nullptr || size == 0 || effect == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *effect = nullptr;
    auto* made = new ID3DXEffect(device);
    std::string messages;
    const HRESULT hr = made->Initialise(data, size, messages);
    if (FAILED(hr)) {
        // Release is used because the destructor is private. The messages live in a separate
        // string, so they outlast the effect.
        made->Release();
        if (errors != nullptr) {
            *errors = MakeTextBuffer(messages);
        }
        return hr;
    }
    *effect = made;
    return D3D_OK;
}
