// The message windows' open and close effect: showing and hiding the windows (both stay up with
// "MultiMsg"), the 0.2-second slide and brighten of the frame pieces and the fade of the window
// back, driven by the scene's window fade timer.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/d3d_types.h"
#include "platform/win/win_types.h"

class D3DPlane;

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

// Callback types of a window's planes; 0, 1 and 2 are the text planes (shadow, mask, word).
inline constexpr int kWindowBandCallback = 3;   // the window's own back: a band fading in above it
inline constexpr int kBackPictureCallback = 5;  // the window's back picture

// The planes' draw callback: frame pieces slide in by 4p and brighten from black, the band is
// rebuilt in the faded window colour, the back picture takes that colour. Always true.
bool MessageFrameCallback(D3DPlane* plane, int type);
// Gives a plane the callback of that type and applies it once.
void SetMessageFrameCallback(D3DPlane* plane, int type);
// Runs the callbacks of both windows' planes once (frame pieces 1, 2, 3, then the back), so they
// show the effect's present look without waiting for the next frame.
void ApplyMessageFrameNow();
// The six-vertex band of the window that owns the plane (the current one for any other plane):
// transparent 32 pixels above the window's top, the colour from the top to the window's bottom.
// Acts only for type 3.
void DrawMessageWindowBack(D3DPlane* plane, D3DCOLOR colour, int type);
// Gives both windows' backs the window colour faded by the effect (after a colour change).
void ApplyMessageWindowColor();

// A window's back plane, made on first use: the window's back picture (its back name,
// "MsgBack.png" when empty, none for "*") from the sprite folder, its bottom on the window's base
// line; when the default picture is missing, the window's own band. A missing picture is logged
// once. Null when the window has no back.
D3DPlane* EnsureMessageWindowBack(int window);
D3DPlane* GetMessageWindowBack(int window);
void DrawMessageWindowBackPlane(int window);
// Drops the back planes (a scene reset).
void ReleaseMessageWindowBacks();
