// The instant state of keys and mouse buttons by virtual-key code, from SDL's keyboard and mouse
// state, as the window system answers instant key queries with a real window.
#pragma once
#include <cstdint>

namespace platform::input {

// 0x8000 set while the key or button is down.
std::int16_t GetAsyncKeyState(int virtualKey);

}  // namespace platform::input
