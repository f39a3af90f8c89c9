// Scoped device-state guards: drawing code in the middle of other drawing changes a piece of device
// state through a guard that reads the old value, sets its own and writes the old value back when
// the scope ends, only when the read had worked. Guards nest, so states come back in the reverse
// order of setting. One record type per kind of state holds the saved value; the guards of the
// graphics engine, the framework's savers and the menus are all built from these records.
//
// A guard sets its value even when the read failed (set_when::always); the framework's savers
// leave a state they could not read untouched (set_when::read).
#pragma once
#include <cstdint>

#include "graphics/device/d3d_application.h"

namespace rothmel::device_state {

struct no_key {};

struct sampler_key {
    std::uint32_t sampler = 0;
    std::uint32_t type = 0;
};

struct stage_key {
    std::uint32_t stage = 0;
    std::uint32_t type = 0;
};

struct stream_binding {
    IDirect3DVertexBuffer9* buffer = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
};

// --- Kinds: how one piece of state is read, written and let go -------------------------------

struct render_state {
    using key_type = std::uint32_t;
    using value_type = std::uint32_t;
    static HRESULT get(IDirect3DDevice9* d, key_type key, value_type& value)
    {
        return d->GetRenderState(static_cast<D3DRENDERSTATETYPE>(key), &value);
    }
    static void set(IDirect3DDevice9* d, key_type key, value_type value)
    {
        d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(key), value);
    }
    static void release(value_type&) {}
};

struct sampler_state {
    using key_type = sampler_key;
    using value_type = std::uint32_t;
    static HRESULT get(IDirect3DDevice9* d, key_type key, value_type& value)
    {
        return d->GetSamplerState(key.sampler, static_cast<D3DSAMPLERSTATETYPE>(key.type), &value);
    }
    static void set(IDirect3DDevice9* d, key_type key, value_type value)
    {
        d->SetSamplerState(key.sampler, static_cast<D3DSAMPLERSTATETYPE>(key.type), value);
    }
    static void release(value_type&) {}
};

struct stage_state {
    using key_type = stage_key;
    using value_type = std::uint32_t;
    static HRESULT get(IDirect3DDevice9* d, key_type key, value_type& value)
    {
        return d->GetTextureStageState(key.stage, static_cast<D3DTEXTURESTAGESTATETYPE>(key.type), &value);
    }
    static void set(IDirect3DDevice9* d, key_type key, value_type value)
    {
        d->SetTextureStageState(key.stage, static_cast<D3DTEXTURESTAGESTATETYPE>(key.type), value);
    }
    static void release(value_type&) {}
};

// The texture bound to a stage; the saved one is held with a reference until restored.
struct stage_texture {
    using key_type = std::uint32_t;
    using value_type = IDirect3DBaseTexture9*;
    static HRESULT get(IDirect3DDevice9* d, key_type stage, value_type& value) { return d->GetTexture(stage, &value); }
    static void set(IDirect3DDevice9* d, key_type stage, value_type value) { d->SetTexture(stage, value); }
    static void release(value_type& value)
    {
        if (value != nullptr) value->Release();
        value = nullptr;
    }
};

// Stream source 0 (the key is the stream number); the saved buffer is held with a reference.
struct stream_source {
    using key_type = std::uint32_t;
    using value_type = stream_binding;
    static HRESULT get(IDirect3DDevice9* d, key_type stream, value_type& value)
    {
        return d->GetStreamSource(stream, &value.buffer, &value.offset, &value.stride);
    }
    static void set(IDirect3DDevice9* d, key_type stream, const value_type& value)
    {
        d->SetStreamSource(stream, value.buffer, value.offset, value.stride);
    }
    static void release(value_type& value)
    {
        if (value.buffer != nullptr) value.buffer->Release();
        value.buffer = nullptr;
    }
};

struct index_buffer {
    using key_type = no_key;
    using value_type = IDirect3DIndexBuffer9*;
    static HRESULT get(IDirect3DDevice9* d, key_type, value_type& value) { return d->GetIndices(&value); }
    static void set(IDirect3DDevice9* d, key_type, value_type value) { d->SetIndices(value); }
    static void release(value_type& value)
    {
        if (value != nullptr) value->Release();
        value = nullptr;
    }
};

struct fvf {
    using key_type = no_key;
    using value_type = std::uint32_t;
    static HRESULT get(IDirect3DDevice9* d, key_type, value_type& value) { return d->GetFVF(&value); }
    static void set(IDirect3DDevice9* d, key_type, value_type value) { d->SetFVF(value); }
    static void release(value_type&) {}
};

// --- Records and guards ---------------------------------------------------------------------

enum class set_when { always, read };

// One saved piece of state. Without a device nothing is read, set or restored.
template <class Kind>
struct record_t {
    using key_type = typename Kind::key_type;
    using value_type = typename Kind::value_type;

    key_type key{};
    value_type value{};
    bool saved = false;

    // Reads the current value; `saved` tells whether the read worked.
    bool save(IDirect3DDevice9* device = D3D_Device())
    {
        saved = device != nullptr && SUCCEEDED(Kind::get(device, key, value));
        return saved;
    }
    void set(const value_type& newValue, IDirect3DDevice9* device = D3D_Device()) const
    {
        if (device != nullptr) Kind::set(device, key, newValue);
    }
    // Reads, then sets the new value as the rule says.
    void save_and_set(const value_type& newValue, set_when rule = set_when::read, IDirect3DDevice9* device = D3D_Device())
    {
        if (save(device) || rule == set_when::always) set(newValue, device);
    }
    // Writes the saved value back when the read worked, then lets go of a saved reference.
    void restore(IDirect3DDevice9* device = D3D_Device())
    {
        if (saved && device != nullptr) Kind::set(device, key, value);
        Kind::release(value);
    }
};

// Reads one piece of state and sets a new value for the guard's scope.
template <class Kind>
class scoped_t {
public:
    using key_type = typename Kind::key_type;
    using value_type = typename Kind::value_type;

    scoped_t(IDirect3DDevice9* device, key_type key, const value_type& value, set_when rule = set_when::always)
        : device_(device)
    {
        record.key = key;
        record.save_and_set(value, rule, device_);
    }
    scoped_t(key_type key, const value_type& value, set_when rule = set_when::always)
        : scoped_t(D3D_Device(), key, value, rule)
    {
    }
    // Only saves: the state is written back at scope end.
    explicit scoped_t(key_type key) : device_(D3D_Device())
    {
        record.key = key;
        record.save(device_);
    }
    ~scoped_t() { record.restore(device_); }
    scoped_t(const scoped_t&) = delete;
    scoped_t& operator=(const scoped_t&) = delete;

    IDirect3DDevice9* device() const { return device_; }

    record_t<Kind> record;

private:
    IDirect3DDevice9* device_;
};

// Sets one piece of state for the guard's scope only where the device holds another value, and
// puts back only what it set; a state that cannot be read is left alone. For draws made many times
// a frame with states the device mostly holds already, where setting and restoring them anyway
// costs calls that change nothing.
template <class Kind>
class change_t {
public:
    change_t(typename Kind::key_type key, const typename Kind::value_type& value)
    {
        record_.key = key;
        changed_ = record_.save() && record_.value != value;
        if (changed_) record_.set(value);
    }
    ~change_t()
    {
        if (changed_) record_.restore();
    }
    change_t(const change_t&) = delete;
    change_t& operator=(const change_t&) = delete;

private:
    record_t<Kind> record_;
    bool changed_ = false;
};

using render_state_guard_t = scoped_t<render_state>;
using sampler_state_guard_t = scoped_t<sampler_state>;
using stage_state_guard_t = scoped_t<stage_state>;
using stage_texture_guard_t = scoped_t<stage_texture>;
using stream_source_guard_t = scoped_t<stream_source>;
using index_buffer_guard_t = scoped_t<index_buffer>;
using fvf_guard_t = scoped_t<fvf>;
using render_state_change_t = change_t<render_state>;
using sampler_state_change_t = change_t<sampler_state>;
using stage_state_change_t = change_t<stage_state>;

// The minification and magnification filters of a sampler, set to one filter: the minification
// filter is read and set first, and restored last.
class filter_pair_guard_t {
public:
    filter_pair_guard_t(IDirect3DDevice9* device, std::uint32_t filter, set_when rule = set_when::always,
                        std::uint32_t sampler = 0);
    explicit filter_pair_guard_t(std::uint32_t filter, set_when rule = set_when::always)
        : filter_pair_guard_t(D3D_Device(), filter, rule)
    {
    }
    ~filter_pair_guard_t();
    filter_pair_guard_t(const filter_pair_guard_t&) = delete;
    filter_pair_guard_t& operator=(const filter_pair_guard_t&) = delete;

    record_t<sampler_state> min;
    record_t<sampler_state> mag;

private:
    IDirect3DDevice9* device_;
};

}  // namespace rothmel::device_state

namespace rothmel {

// The texture of a stage, unbound for a scope (only when it could be read); `set` binds another
// texture to the stage meanwhile. Handles of other layers bind through `set` with an overload of
// `bound_texture(handle)` found beside the handle's type.
class texture_stage_guard_t : public device_state::scoped_t<device_state::stage_texture> {
public:
    explicit texture_stage_guard_t(std::uint32_t stage = 0)
        : scoped_t(stage, nullptr, device_state::set_when::read)
    {
    }
    // Reads stage 0 and, when that worked, binds the handle's texture.
    template <class Handle>
        requires requires(const Handle& handle) { bound_texture(handle); }
    explicit texture_stage_guard_t(const Handle& handle) : texture_stage_guard_t(0u)
    {
        if (record.saved) set(handle);
    }

    void set(IDirect3DBaseTexture9* texture) const { record.set(texture, device()); }
    template <class Handle>
        requires requires(const Handle& handle) { bound_texture(handle); }
    void set(const Handle& handle) const
    {
        set(bound_texture(handle));
    }
};

// Sampler 0's minification and magnification filters for a scope; a filter that could not be
// read is left alone.
class sampler_filter_guard_t : public device_state::filter_pair_guard_t {
public:
    explicit sampler_filter_guard_t(std::uint32_t filter) : filter_pair_guard_t(filter, device_state::set_when::read) {}
};

}  // namespace rothmel
