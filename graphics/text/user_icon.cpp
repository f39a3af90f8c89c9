/*
 * Owns the icon sheets that text draws its {icon} cells from: one global set, a registry of sets
 * by cell size, and default sheets by font height. The text code reaches them through
 * FontIconHook, which InstallHook fills whenever a set is loaded or requested. A null set stands
 * for the global one in the hook and in DrawUserIconCell. FontLock guards the hook and the
 * registry, and the default sheets have a second lock that is taken after it. Each set owns one
 * texture reference, released by its destructor or on replacement.
 */
#include "graphics/text/user_icon.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "app/settings_values.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_icon_hook.h"

namespace {

constexpr std::int32_t kIconMipLevels = 3;

// Keyed by cell size. Clearing the map gives up only its own references, so a set that a font
// still holds lives on until that font lets go.
std::map<std::int32_t, std::shared_ptr<D3DFont_UserIcon>>& Registry()
{
    static std::map<std::int32_t, std::shared_ptr<D3DFont_UserIcon>> registry;
    return registry;
}

// Keyed by the absolute font height, unlike the registry.
struct default_sheets_t {
    std::mutex lock;
    std::map<std::int32_t, std::shared_ptr<D3DFont_UserIcon>> by_size;
};

default_sheets_t& DefaultSheets()
{
    static default_sheets_t sheets;
    return sheets;
}

D3DFont_UserIcon* Resolve(D3DFont_UserIcon* set) { return set != nullptr ? set : &GlobalUserIcon(); }

// Until the first icon set is made none has a texture, which is what an empty hook says too;
// an emptied hook is filled again by the next icon set.
void InstallHook()
{
    std::lock_guard guard(FontLock());
    font_icon_hook_t& hook = FontIconHook();
    // draw_cell serves as the mark that the hook is filled, so repeated calls change nothing until
    // it is emptied.
    if (hook.draw_cell) {
        return;
    }
    hook.has_texture = [](D3DFont_UserIcon* set) {
        std::lock_guard guard(FontLock());
        return Resolve(set)->texture != nullptr;
    };
    hook.draw_cell = [](D3DFont_UserIcon* set, std::int32_t index, const D3DRECTF& destination, D3DCOLOR tint) {
        return DrawUserIconCell(set, destination, index, tint);
    };
    hook.release_all = [] {
        _ReleaseUserIcon();
        std::lock_guard guard(FontLock());
        Registry().clear();
        // FontLock is already held at this point; taking the two locks in the opposite order
        // elsewhere could deadlock.
        default_sheets_t& sheets = DefaultSheets();
        std::lock_guard sheetsGuard(sheets.lock);
        sheets.by_size.clear();
    };
}

// Mip levels of icon textures while the mip-map option is on.
class icon_mip_levels_t {
public:
    // D3D_TextureMipLevels is a global setting, so it is changed only for the lifetime of this
    // object and put back by the destructor, also on an early exit.
    icon_mip_levels_t() : saved_(D3D_TextureMipLevels)
    {
        if (mainSettings.MipMap != 0) {
            D3D_TextureMipLevels = kIconMipLevels;
        }
    }
    ~icon_mip_levels_t() { D3D_TextureMipLevels = saved_; }
    icon_mip_levels_t(const icon_mip_levels_t&) = delete;
    icon_mip_levels_t& operator=(const icon_mip_levels_t&) = delete;

private:
    std::int32_t saved_;
};

} // namespace

D3DFont_UserIcon::~D3DFont_UserIcon() { ReleaseTextureRef(texture); }

D3DFont_UserIcon& D3DFont_UserIcon::Load(const char16_t* path, std::int32_t size)
{
    InstallHook();
    ReleaseTextureRef(texture);
    cellSize = size;
    {
        icon_mip_levels_t levels;
        D3D_LoadTexture(&texture, path, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
    }
    if (texture != nullptr && cellSize > 0) {
        // Only whole cells count: a sheet 256 wide with cells of 32 has 8 columns, and a remainder
        // at the edge is ignored. A failed load or a size of 0 falls back to a single cell.
        columns = static_cast<std::int32_t>(texture->sourceWidth) / cellSize;
        rows = static_cast<std::int32_t>(texture->sourceHeight) / cellSize;
    } else {
        columns = 1;
        rows = 1;
    }
    return *this;
}

D3DFont_UserIcon& D3DFont_UserIcon::LoadCellsPerSide(const char16_t* path, std::int32_t cellsPerSide)
{
    // The cell size depends on the texture's width, which is known only after loading, so 0 is
    // passed first and the layout is set afterwards.
    Load(path, 0);
    if (texture == nullptr || cellsPerSide <= 0) {
        cellSize = 1;
        return *this;
    }
    // A sheet 512 wide with 16 cells per side gets cells of 32; the lower bound of 1 covers a
    // sheet narrower than its cell count.
    cellSize = std::max<std::int32_t>(1, static_cast<std::int32_t>(texture->sourceWidth) / cellsPerSide);
    columns = cellsPerSide;
    rows = cellsPerSide;
    return *this;
}

bool D3DFont_UserIcon::CellRect(std::int32_t cell, D3DRECTF& source) const
{
    // A set without columns or cells cannot address any cell: nothing is drawn from it.
    if (columns <= 0 || cellSize <= 0 || cell < 0) {
        return false;
    }
    // Cells are numbered row by row from 0: with 16 columns of size 32, cell 18 is column 2, row
    // 1, so its rectangle runs from (64, 32) to (96, 64).
    const float column = static_cast<float>(cell % columns);
    const float row = static_cast<float>(cell / columns);
    const float size = static_cast<float>(cellSize);
    source = {column * size, row * size, column * size + size, row * size + size};
    return true;
}

D3DFont_UserIcon& GlobalUserIcon()
{
    static D3DFont_UserIcon global;
    return global;
}

void SetGlobalUserIcon(D3DFont_UserIcon& source)
{
    D3DFont_UserIcon& global = GlobalUserIcon();
    // Moving the global set into itself would clear its texture pointer and then release the
    // texture.
    if (&source == &global) {
        return;
    }
    D3DTexture* previous = global.texture;
    global.texture = source.texture;
    // Ownership moves to the global set; without this the source's destructor would release the
    // same reference again.
    source.texture = nullptr;
    global.columns = source.columns;
    global.rows = source.rows;
    global.cellSize = source.cellSize;
    ReleaseTextureRef(previous);
}

bool LoadUserIcon(const char16_t* path, std::int32_t columns, std::int32_t rows, std::int32_t cellSize)
{
    InstallHook();
    std::lock_guard guard(FontLock());
    D3DFont_UserIcon loaded(columns, rows, cellSize);
    // A script's cell size of 0 or less would divide by it: such a set loads nothing.
    if (cellSize > 0) {
        icon_mip_levels_t levels;
        D3D_LoadTexture(&loaded.texture, path, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
    }
    // The swap happens even when nothing was loaded, so a failed load also removes the previous
    // global icons, and the return value reports it.
    SetGlobalUserIcon(loaded);
    return GlobalUserIcon().texture != nullptr;
}

void _ReleaseUserIcon()
{
    std::lock_guard guard(FontLock());
    D3DFont_UserIcon& global = GlobalUserIcon();
    D3DTexture* previous = global.texture;
    global.texture = nullptr;
    // Back to a layout of 16 by 16 cells of 16 pixels; the next LoadUserIcon overwrites it.
    global.columns = 16;
    global.rows = 16;
    global.cellSize = 16;
    ReleaseTextureRef(previous);
}

std::shared_ptr<D3DFont_UserIcon> UserIconSetFor(std::int32_t cellSize)
{
    InstallHook();
    std::lock_guard guard(FontLock());
    // A new size first gets an empty pointer, filled just below. No texture is loaded here, and
    // later requests for the same size share one set.
    auto& slot = Registry()[cellSize];
    if (!slot) {
        slot = std::make_shared<D3DFont_UserIcon>(16, 16, cellSize);
    }
    return slot;
}

std::shared_ptr<D3DFont_UserIcon> default_icon_sheet(const D3DFont* font)
{
    constexpr std::int32_t kCellsPerSide = 16;
    if (font == nullptr || !font->shared) {
        return nullptr;
    }
    const std::int32_t size = std::abs(font->shared->description.logfont.lfHeight);
    if (size == 0) {
        return nullptr;
    }
    // The font lock first, as the fonts' release takes both in that order.
    std::lock_guard fontGuard(FontLock());
    default_sheets_t& sheets = DefaultSheets();
    std::lock_guard guard(sheets.lock);
    std::shared_ptr<D3DFont_UserIcon>& slot = sheets.by_size[size];
    // The sheet is loaded once per height, and a set whose load failed stays in the slot as well,
    // so it is not tried again until release_all. Loading calls InstallHook, which takes FontLock
    // again on this thread, so that lock must allow re-entry.
    if (!slot) {
        slot = std::make_shared<D3DFont_UserIcon>();
        slot->LoadCellsPerSide(CreateFileName(17, kDefaultIconSheetName).c_str(), kCellsPerSide);
    }
    return slot;
}

HRESULT DrawUserIconCell(D3DFont_UserIcon* set, const D3DRECTF& destination, std::int32_t cell, D3DCOLOR colour)
{
    set = Resolve(set);
    D3DRECTF source{};
    IDirect3DDevice9Ex* device = D3D_Device();
    // Having nothing to draw counts as success, so a missing sheet or an invalid cell does not
    // fail the text around it.
    if (set->texture == nullptr || device == nullptr || !set->CellRect(cell, source)) {
        return S_OK;
    }
    // Only the width is compared. A cell of 32 drawn 32 wide is copied with point sampling and
    // stays sharp; any other width is filtered linearly, with mip levels when the option is on.
    const bool natural = static_cast<float>(set->cellSize) == destination.right - destination.left;
    const std::uint32_t filter = natural ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER,
                            !natural && mainSettings.MipMap != 0 ? D3DTEXF_LINEAR : D3DTEXF_NONE);
    return D3D_DrawTexture(set->texture, destination, &source, colour, 0.0f);
}
