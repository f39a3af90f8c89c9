// The pictures of the game's mouse cursor on the graphics side: a cursor sheet read into ARGB
// pixels, and the software cursor, one texture of the cell size that the shell refills with the
// current cell and the frame draws last as a screen quad.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class D3DTexture;

// Reads a picture file (localised path, data archives included) into ARGB pixels, rows top
// first. A missing or undecodable file logs a line and gives false with the outputs cleared.
bool D3D_LoadImagePixels(const std::u16string& path, std::vector<std::uint32_t>& argb, int& width, int& height);

// Whether the device's colour cursor is in use: the hardware-cursor setting is on and the device
// can show colour cursors.
bool UseHardwareCursor();

// Copies a cell into the "SW Cursor" texture, made at the cell's size on first use (A8R8G8B8
// while the hardware cursor is in use, else A1R5G5B5) and made again when the size changes or
// the device lost it. False, logged, when there is no device or a device call fails; the
// texture is released then.
bool D3D_SetSoftwareCursor(const std::vector<std::uint32_t>& argb, int width, int height);
// Draws the texture at its own size with its top-left corner at (x, y); nothing without one.
void D3D_DrawSoftwareCursor(float x, float y);
void D3D_ReleaseSoftwareCursor();
// The texture, null while there is none.
D3DTexture* D3D_SoftwareCursorTexture();
