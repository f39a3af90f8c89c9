// User icon sets: a texture divided into square cells addressed by number, drawn inline by the
// icon tag of displayed text. One global set (replaced by scripts), sets owned by fonts and
// widgets, and a registry of sets by cell size. Installs itself into the fonts' icon hook.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/device/texture.h"

class D3DFont;

class D3DFont_UserIcon {
public:
    D3DFont_UserIcon() = default;
    D3DFont_UserIcon(std::int32_t columns, std::int32_t rows, std::int32_t cellSize)
        : columns(columns), rows(rows), cellSize(cellSize)
    {
    }
    D3DFont_UserIcon(const D3DFont_UserIcon&) = delete;
    D3DFont_UserIcon& operator=(const D3DFont_UserIcon&) = delete;
    ~D3DFont_UserIcon();

    // Loads the icon texture; columns and rows follow from its source size (1 × 1 without one).
    D3DFont_UserIcon& Load(const char16_t* path, std::int32_t cellSize);
    // Loads a sheet cut into the given number of cells per side (menus name their sheets so); a
    // failed load leaves cell size 1.
    D3DFont_UserIcon& LoadCellsPerSide(const char16_t* path, std::int32_t cellsPerSide);
    // Source rectangle of cell i; false when the set cannot address cells.
    bool CellRect(std::int32_t cell, D3DRECTF& source) const;

    D3DTexture* texture = nullptr;
    std::int32_t columns = 16;
    std::int32_t rows = 16;
    std::int32_t cellSize = 16;
};

// Replaces the global set; false when no texture was loaded (icons then disappear). A cell
// size of 0 or less loads nothing and fails.
bool LoadUserIcon(const char16_t* path, std::int32_t columns, std::int32_t rows, std::int32_t cellSize);
// Resets the global set to {null, 16, 16, 16}.
void _ReleaseUserIcon();
// Moves the source's texture and sizes into the global set (a no-op for the global set itself).
void SetGlobalUserIcon(D3DFont_UserIcon& source);
D3DFont_UserIcon& GlobalUserIcon();
// The registry's set for a cell size, made as {null, 16, 16, key} when missing.
std::shared_ptr<D3DFont_UserIcon> UserIconSetFor(std::int32_t cellSize);
// The picture (file kind 17) of the fonts' default icon sheet.
inline constexpr const char16_t* kDefaultIconSheetName = u"defaulticons";
// The process-wide icon sheet for the font's size, cut into 16 x 16 cells and loaded on first use
// for that size; null for a missing font or one without size. A missing picture gives a sheet
// without texture, which draws nothing.
std::shared_ptr<D3DFont_UserIcon> default_icon_sheet(const D3DFont* font);
// Draws cell i of the set (the global one for null) into the rectangle; nothing for a set
// without texture or cells.
HRESULT DrawUserIconCell(D3DFont_UserIcon* set, const D3DRECTF& destination, std::int32_t cell, D3DCOLOR colour);
