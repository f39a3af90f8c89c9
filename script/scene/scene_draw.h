// Painting the story scene each frame: the background (or the process under the scene), then
// every scene entry in order, each through its rule transition (a shader, a hard-edged wipe or a
// mask) or as a mosaic of the screen behind it, then the effect layer, the fade list and the
// curtain bars.
#pragma once
#include <cstdint>
#include <string>

struct SceneDrawState {
    std::uint32_t backgroundColour = 0xFF000000;  // set by _setbgcolor, reset by _clear
    bool curtainClosing = false;                  // the curtain direction
    // The layer _capture refreshes every interval seconds (0: none), and the time gathered.
    std::u16string captureName;
    double captureInterval = 0.0;
    double captureClock = 0.0;
};
SceneDrawState& SceneDraw();

void DrawScene(double scale);

// The curtain's bar alpha and reach (0..1) for a curtain time and direction; the alpha is
// clamped to 0..255, as curtains longer than half a second would exceed it.
struct CurtainShade {
    std::uint32_t alpha = 0;
    float reach = 0.0f;
};
CurtainShade CurtainShadeAt(double curtainTime, bool closing);
