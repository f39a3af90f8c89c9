// A message window's text layers: one render-target texture holding the window's text twice, a
// light grey mask in the upper image and the coloured text in the lower one, and three planes
// over it: the shadow (the mask 2 pixels down and right, darkening the scene), the mask
// (darkening under the glyphs) and the words (adding the glyph colours).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/gfx/d3d_types.h"

class D3DFont;
class D3DPlane;
class D3DTexture;

struct WindowTextLayers {
    D3DTexture* texture = nullptr;      // one reference
    D3DPlane* planes[3] = {};           // shadow, mask, word; one reference each
    std::int32_t top = 0;               // screen y of the text area's top
    std::int32_t left = 0;              // screen x of the text area's left edge
    std::int32_t imageHeight = 0;       // height of one image; the lower one starts here
};

// The layers of a window (0 or 1).
WindowTextLayers& GetWindowTextLayers(int window);
// Makes the window's texture and planes when missing and makes the texture the render target.
// top is the text area's top on screen. False (logged, nothing kept) when they cannot be made.
bool BeginWindowText(int window, std::int32_t top);
// Clears both images to transparent black.
void ClearWindowText(int window);
// Draws a run into the window's texture at (x, y) of the text area: the mask in the upper image,
// the text in colour in the lower; carried, when given and not 0, is the colour the run starts
// in and receives the colour reached at its end.
void DrawTextRun(int window, std::int32_t x, std::int32_t y, D3DFont* font, D3DCOLOR colour, D3DCOLOR* carried,
                 std::u16string_view text);
// Draws the three planes; colour halves the words of the window that is not current.
void DrawWindowTextLayers(int window, bool halved);
void ReleaseWindowText(int window);
