// The message windows' open and close effect: showing and hiding the windows (both stay up with
// "MultiMsg"), the 0.2-second slide and brighten of the frame pieces and the fade of the window
// back, driven by the scene's window fade timer.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/win/win_types.h"

inline constexpr float kWindowEffectSeconds = 0.2f;

void HideMessageWindows(bool immediate);
void ShowMessageWindows();
void ShowMessageWindowsNow();
// Counts the window fade timer down (the scene process's update; skipping ends the effect).
void StepMessageWindowEffect(double delta, bool skipping);

// How far the effect has gone: timer / 0.2 while the current window opens (1 down to 0), else
// 1 - timer / 0.2 (closing, 0 up to 1).
float MessageWindowEffectPosition();
// The look of a frame piece (types 0-2) at position p: offset by 4p (-4p for type 0), grey 255 - 255p.
struct FramePieceLook {
    float offset;
    std::uint32_t colour;
};
FramePieceLook FramePieceLookAt(int type, float p);
// The window colour with its alpha faded by p.
std::uint32_t FadedWindowColour(std::uint32_t colour, float p);

// The window back picture (the window's back name, "MsgBack.png" when empty, none for "*") from
// the sprite folder, its bottom on the window's base line, tinted with the window colour faded by
// the effect. A missing picture is logged once and no back is drawn.
void DrawMessageWindowBack(int window);
// The screen rectangle the back of a picture that size covers.
RECT MessageWindowBackRect(int window, std::uint32_t pictureWidth, std::uint32_t pictureHeight);
// Drops the back pictures (a scene reset).
void ReleaseMessageWindowBacks();
