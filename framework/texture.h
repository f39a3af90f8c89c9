// Texture handles: users (HUD, widgets, shadows) hold them shared and bind them through a stage
// guard; a handle resolves its device texture at its first bind and never tries again after a
// failure.
#pragma once
#include <cstdint>
#include <memory>

#include "base/basic_string.h"
#include "framework/noncopyable.h"

class IDirect3DBaseTexture9;

namespace rothmel::graphic {

class texture_t : noncopyable {
public:
    explicit texture_t(basic_string_t<char16_t> name = {}) : name(std::move(name)) {}
    virtual ~texture_t();

    // Fills `texture` (and `d3d_texture`) or leaves them empty.
    virtual void load() = 0;
    // At the first bind: loads, then state 1 with the device texture kept, or -1. A ready handle
    // follows device resets: it lets the device texture go before one and takes the recreated
    // one after it.
    void prepare();

    basic_string_t<char16_t> name;
    std::int32_t state = 0;  // 0 not prepared, 1 ready, -1 failed
    std::shared_ptr<void> texture;
    IDirect3DBaseTexture9* d3d_texture = nullptr;  // one reference while held

private:
    static void on_device_reset(int phase, int success, void* handle);
    void hold_device_texture();
};

// A texture loaded from an image file with its own mip-level count.
class file_texture_t final : public texture_t {
public:
    file_texture_t(basic_string_t<char16_t> path, std::int32_t mipLevels)
        : texture_t(std::move(path)), mip_levels(mipLevels)
    {
    }
    // The levels asked for when the MipMap setting is on, else one.
    void load() override;

    std::int32_t mip_levels;
};

// The device texture a stage guard binds for a handle: prepared at the first bind; none for a null
// or failed handle.
IDirect3DBaseTexture9* bound_texture(const std::shared_ptr<texture_t>& texture);

}  // namespace rothmel::graphic
