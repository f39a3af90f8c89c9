// D3DX's line object: screen-space polylines of a given width, optionally with antialiased edges,
// drawn as pre-transformed triangles; DrawTransform takes 3D points through a matrix to the
// viewport first, and keeps their depth so that lines are depth-tested against the scene.
// One object serves the whole program (menus, floor overlays).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/device.h"
#include "platform/gfx/ref_counted.h"

class ID3DXLine : public rothmel::gfx::ref_counted_t {
public:
    explicit ID3DXLine(IDirect3DDevice9* device);

    // Saves the device state it changes and sets its own; End puts the saved state back.
    HRESULT Begin();
    // Points in screen pixels.
    HRESULT Draw(const D3DXVECTOR2* points, std::uint32_t count, D3DCOLOR colour);
    // Points through the matrix (world x view x projection) to the current viewport; segments
    // with an end behind the eye are left out.
    HRESULT DrawTransform(const D3DXVECTOR3* points, std::uint32_t count, const D3DXMATRIX* transform, D3DCOLOR colour);
    // The lines drawn since Begin go to the device as one draw, in the order drawn, and the saved
    // state is put back; a grid of many segments is one draw, not one per segment. A failed draw
    // is reported here.
    HRESULT End();

    HRESULT SetWidth(float width);
    float GetWidth() const { return width_; }
    HRESULT SetAntialias(bool antialias);
    bool GetAntialias() const { return antialias_; }

    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

private:
    ~ID3DXLine() override;

    struct screen_point_t {
        float x, y, z, rhw;
    };
    struct vertex_t {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    HRESULT DrawScreen(const screen_point_t* points, std::uint32_t count, D3DCOLOR colour);
    HRESULT DrawPending();
    void SaveState();
    void RestoreState();

    IDirect3DDevice9* device_;
    float width_ = 1.0f;
    bool antialias_ = false;
    bool begun_ = false;
    bool saved_ = false;
    std::uint32_t saved_fvf_ = 0;
    std::uint32_t saved_render_[6] = {};
    std::uint32_t saved_stage_[6] = {};
    IDirect3DBaseTexture9* saved_texture_ = nullptr;
    // Kept between calls so that drawing allocates only when a frame draws more than before.
    std::vector<screen_point_t> screen_;
    std::vector<vertex_t> pending_;
};

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line);
