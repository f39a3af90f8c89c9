// Icon sheets for inline icons in menu texts: a picture cut into square cells, cell n drawn where
// a text holds the tag "{nn}" (hexadecimal). The fonts reach the sheets through their icon hook,
// which InstallIconSheets fills.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/device/texture.h"
#include "ui/appearance.h"

class D3DFont_UserIcon {
public:
    // The picture "bmp\<name>"; empty (no texture, one log line) when it cannot be loaded.
    D3DFont_UserIcon(const std::u16string& name, std::int32_t cellsPerSide);

    bool has_texture() const { return image_ != nullptr; }
    // Texture coordinates (left, top, right, bottom) of a cell; an index past the sheet wraps.
    D3DRECTF CellUv(std::int32_t index) const;
    void DrawCell(std::int32_t index, const D3DRECTF& destination, D3DCOLOR tint) const;

private:
    rothmel::menu2::menu_image_ref image_;
    std::int32_t cells_;
};

namespace rothmel::ui {

void InstallIconSheets();

}  // namespace rothmel::ui
