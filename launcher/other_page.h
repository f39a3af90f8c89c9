// The other page's texture filter lists and the battle options' hook.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

// The filter numbers (0 point, 1 linear, 2..5 anisotropic x2..x16) the device offers, in order.
std::vector<int> OfferedTextureFilters(std::uint32_t filterCaps, std::uint32_t maxAnisotropy, bool magnification);

// The battle options' controls (check boxes 1336, 1337, 1338, 1358, combo box 1359): shown,
// stored and restored by the battle; unset, they stay hidden.
struct battle_option_hooks_t {
    std::function<void(HWND page)> set_up;
    std::function<void(HWND page)> store;
    std::function<void(HWND page)> restore_defaults;
};
battle_option_hooks_t& BattleOptionHooks();

}  // namespace rothmel::launcher
