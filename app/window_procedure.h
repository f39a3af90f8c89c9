// The main window's procedure: activation and pausing, painting, closing, the menu loop, the
// typed-key buffer and the program's own messages through which other parts and threads ask the
// main thread for dialogs and mode changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/win_types.h"

extern std::int32_t appActive;       // the game runs in the foreground (or in the background)
extern std::uint8_t closeRequested;  // the window is closing
extern std::int32_t quitting;        // destruction has started
extern std::uint8_t windowDestroyed;
extern std::int32_t clickActivated;  // the next button-down activated the window: swallow it
extern char typedKeys[80];           // the last 79 characters typed
extern std::int32_t fpsOverlayOn;

// The program's own messages.
inline constexpr UINT WM_APP_DESTROY = 1034;
inline constexpr UINT WM_APP_SLEEP = 1036;
inline constexpr UINT WM_APP_REFIT_FRAME = 1040;
inline constexpr UINT WM_APP_MESSAGE_BOX = 1041;
inline constexpr UINT WM_APP_ACTIVATION = 1042;
inline constexpr UINT WM_APP_SCREEN_SWITCH_FAILED = 1043;
inline constexpr UINT WM_APP_REACQUIRE_INPUT = 1044;
inline constexpr UINT WM_APP_CLOSE_IME = 1045;
inline constexpr UINT WM_APP_BATTLE_TEXTS = 1046;
inline constexpr UINT WM_APP_TEXT_ENTRY = 1047;

// The request of message 1041, made with new by the requester and freed by the procedure.
struct MessageBoxRequest {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
    int closingAnswer = 0;  // the answer that ends the program
};
// Posts 1041 with a copy of the request (from any thread).
bool PostMessageBoxRequest(const MessageBoxRequest& request);

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void CloseIme(HWND window);
void ReacquireInputTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

// True when the tail of typedKeys equals the keyword ignoring case; a match empties the buffer.
// A null keyword clears the whole buffer and answers false.
bool MatchTypedKeyword(const char* keyword);
