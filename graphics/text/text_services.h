// What the shell uses of the text renderer: its start and end around the device's life, with the
// fonts' reset callback, and the font of the diagnostic overlay.
#pragma once
#include <cstdint>
#include <string_view>

// Starts the rasteriser and registers the fonts' reset callback; false when it cannot start.
bool StartGdiPlus();
// Drops the overlay font and every font's textures, removes the reset callback and stops the
// rasteriser.
void StopGdiPlus();

// Draws the text in the colour with the overlay font, made at its first use from the first face
// of the Arial set at the given height, its first line starting at (x, y) whatever the font's
// baseline correction; false (nothing drawn) without a font.
bool DrawOverlayText(std::u16string_view text, std::int32_t height, std::int32_t x, std::int32_t y,
                     std::uint32_t colour);

// Clears to opaque black what the overlay text at (x, y) covers, with its shadow `shadow` pixels
// right and down, so that figures of earlier frames never show through when no scene clears the
// screen; false without a font or device.
bool ClearOverlayBackdrop(std::u16string_view text, std::int32_t height, std::int32_t x, std::int32_t y,
                          std::int32_t shadow);
