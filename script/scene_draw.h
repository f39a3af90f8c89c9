// Painting the story scene each frame: the background (or the process under the scene), then
// every scene entry in order, then the curtain bars. Rule transitions, mosaics, the effect layer
// and the fade list join this draw as those parts arrive.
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
