// The scene pixel tests draw on a game-sized back buffer over a known grey.
#pragma once
#include <cstdint>

#include "platform/gfx/direct3d.h"

namespace scene_screen {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr int kGrey = 0x80;

inline int Brightness(D3DCOLOR c)
{
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
}

} // namespace scene_screen
