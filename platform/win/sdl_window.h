// The SDL window behind a window handle, for the parts of the platform layer that draw into it.
#pragma once
#include <SDL2/SDL_video.h>

#include "platform/win/win_types.h"

namespace rothmel::win {

// Null for windows without a native window (headless backend, message-only windows).
SDL_Window* GetSdlWindow(HWND window);

}  // namespace rothmel::win
