// The font code's way to the user icon sets: inline icon tags draw through this hook, which
// the icon sets fill. Until they do, no set has a texture and no icon is drawn.
#pragma once
#include <cstdint>
#include <functional>

#include "graphics/device/texture.h"

class D3DFont_UserIcon;

struct font_icon_hook_t {
    // Whether the set (the global user icon set for null) has a texture.
    std::function<bool(D3DFont_UserIcon* set)> has_texture;
    // Draws icon cell `index` of the set (the global one for null) into the rectangle.
    std::function<HRESULT(D3DFont_UserIcon* set, std::int32_t index, const D3DRECTF& destination, D3DCOLOR tint)>
        draw_cell;
    // Resets the global user icon set and empties the icon-set registry (at the fonts' end).
    std::function<void()> release_all;
};

font_icon_hook_t& FontIconHook();
