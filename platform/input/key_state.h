// The instant state of keys and mouse buttons by virtual-key code, as the input layer re-reads it
// when it resynchronises. Comes from SDL's keyboard and mouse state, or from a scripted table when
// the program runs without a window.
#pragma once
#include <cstdint>

namespace platform::input {

// 0x8000 set while the key or button is down.
std::int16_t GetAsyncKeyState(int virtualKey);

// Scripted state: while on, GetAsyncKeyState reads only the table set here.
void UseScriptedKeyState(bool on);
void SetScriptedKeyState(int virtualKey, bool down);
void ClearScriptedKeyState();

}  // namespace platform::input
