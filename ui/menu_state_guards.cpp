/*
 * Each guard saves state when it is built and gives it back when it ends. The clip guard settles
 * once whether it clips by scissor or by viewport, and Retarget and the destructor follow that
 * choice.
 */
#include "ui/menu_state_guards.h"

#include "graphics/device/texture.h"

namespace rothmel::menu2 {

scoped_full_size_textures_t::scoped_full_size_textures_t() : saved_(D3D_TextureSizeDivisor) { D3D_TextureSizeDivisor = 1; }

scoped_full_size_textures_t::~scoped_full_size_textures_t() { D3D_TextureSizeDivisor = saved_ != 0 ? saved_ : 1; }

// Only the filter depends on the argument; the other states are set by the member initialisers in
// the class.
Menu2DStateGuard::Menu2DStateGuard(bool linearFiltering) : filter_(linearFiltering ? D3DTEXF_LINEAR : D3DTEXF_POINT) {}

MenuClipGuard::MenuClipGuard(const RECT& rect)
    : device_(D3D_Device()),
      scissor_(d3dApplication != nullptr && (d3dApplication->caps.RasterCaps & D3DPRASTERCAPS_SCISSORTEST) != 0)
{
    if (device_ == nullptr) return;
    if (scissor_) {
        // A value that could not be read leaves its flag false, and the destructor then does not
        // write it back.
        rect_saved_ = SUCCEEDED(device_->GetScissorRect(&saved_rect_));
        DWORD enable = 0;
        enable_saved_ = SUCCEEDED(device_->GetRenderState(D3DRS_SCISSORTESTENABLE, &enable));
        saved_enable_ = enable;
        device_->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    } else {
        viewport_saved_ = SUCCEEDED(device_->GetViewport(&saved_viewport_));
    }
    // Comes last, because it overwrites the rectangle or viewport saved above.
    Retarget(rect);
}

void MenuClipGuard::Retarget(const RECT& rect)
{
    if (device_ == nullptr) return;
    if (scissor_) {
        device_->SetScissorRect(&rect);
        return;
    }
    // A refused viewport (an empty or off-target rectangle) leaves drawing unclipped.
    D3DVIEWPORT9 viewport{};
    // The fields are unsigned: without the clamp a left edge of -1 would become 4294967295.
    viewport.X = static_cast<std::uint32_t>(std::max<std::int32_t>(rect.left, 0));
    viewport.Y = static_cast<std::uint32_t>(std::max<std::int32_t>(rect.top, 0));
    viewport.Width = static_cast<std::uint32_t>(std::max<std::int32_t>(rect.right - rect.left, 0));
    viewport.Height = static_cast<std::uint32_t>(std::max<std::int32_t>(rect.bottom - rect.top, 0));
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    device_->SetViewport(&viewport);
}

MenuClipGuard::~MenuClipGuard()
{
    if (device_ == nullptr) return;
    if (rect_saved_) device_->SetScissorRect(&saved_rect_);
    if (enable_saved_) device_->SetRenderState(D3DRS_SCISSORTESTENABLE, saved_enable_);
    if (viewport_saved_) device_->SetViewport(&saved_viewport_);
}

}  // namespace rothmel::menu2
