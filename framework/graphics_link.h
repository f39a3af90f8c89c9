// What the framework uses of the Direct3D application object: its device, the values it keeps
// beside the device (the world matrix last set, the camera and the perspective) and its texture
// and font loaders. Start-up connects the application object here; tests connect a device of
// the recording backend. Without a device every drawing routine of the framework does nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/fonts/logfont.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/device.h"

namespace rothmel::framework {

// A texture as the texture registry lends it: the registry's object (released by dropping the
// owner) and its device texture.
struct loaded_texture_t {
    std::shared_ptr<void> owner;
    IDirect3DBaseTexture9* texture = nullptr;
};

// A font that draws single lines of text.
class text_font_t {
public:
    virtual ~text_font_t() = default;
    virtual void draw(std::u16string_view text, float x, float y) = 0;
};

struct graphics_link_t {
    std::function<IDirect3DDevice9*()> device;
    // Loads (or shares) a texture from an image file with the given number of mip levels.
    std::function<loaded_texture_t(std::u16string_view path, std::uint32_t mipLevels)> load_texture;
    // A font from a font description with a text colour and a second colour (0 for none).
    std::function<std::unique_ptr<text_font_t>(const LOGFONTW& font, std::uint32_t colour, std::uint32_t second)>
        create_font;
    // Told whenever the framework changes the world matrix, the camera or the perspective, so
    // that the application object's copies follow.
    std::function<void(const D3DMATRIX& world)> world_changed;
    std::function<void(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up)> view_changed;
    std::function<void(float fov, float aspect, float zNear, float zFar)> perspective_changed;
};

graphics_link_t& GraphicsLink();
// The device, or null.
IDirect3DDevice9* FrameworkDevice();

// The values the device wrapper keeps beside the device.
struct device_view_t {
    D3DXMATRIX world;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 target;
    D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    float fov = 0.0f;
    float aspect = 0.0f;
    float zNear = 0.0f;
    float zFar = 0.0f;
    D3DXVECTOR3 direction;  // normalised target - eye
};
device_view_t& DeviceView();

// Copies the matrix into the cached world matrix and sets it as the device's world transform.
void SetWorldTransform(const D3DMATRIX& matrix);
// Keeps eye, target and up and sets the view transform (left-handed look-at).
void SetViewTransform(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up);
// Keeps the four values and sets the projection: a left-handed perspective normalised so that
// the element in row 3, column 4 is 1.
void D3D_SetPerspective(float fov, float aspect, float zNear, float zFar);
// Scales a projection so that its row 3, column 4 element becomes 1 (unless it is 0 or 1).
void NormaliseProjection(D3DXMATRIX& matrix);
// Recomputes the viewing direction from the kept eye and target.
void UpdateViewDerivedValues();
// The back buffer's size, or the screen size while there is no device.
std::pair<std::uint32_t, std::uint32_t> BackBufferSize();

}  // namespace rothmel::framework
