// Appearances: the look of one part of a menu (frame, image, arrow button, scroll bar, cursor
// bar). The owner sets sizes and states, asks for rectangles and hit tests, and draws them with a
// draw parameter (translation, scale, alpha). An appearance rebuilds its vertices only when a
// setter made it dirty.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/device/texture.h"
#include "platform/gfx/d3dx_math.h"
#include "ui/menu_lock.h"

namespace rothmel::menu2 {

// Where and how an appearance draws: positions go through scale (x, y) then translation.
class draw_param_t {
public:
    draw_param_t(float x = 0, float y = 0, float scale = 1, float alpha = 1) : x(x), y(y), scale(scale), alpha(alpha) {}

    // Null for the identity (no translation, scale 1): positions are used as they are.
    const D3DXMATRIX* Transform() const;
    D3DXVECTOR2 Apply(float px, float py) const;
    // A rectangle through the transform, normalised (left <= right, top <= bottom).
    D3DRECTF Apply(const D3DRECTF& rect) const;

    float x;
    float y;
    float scale;
    float alpha;

private:
    mutable bool computed_ = false;
    mutable D3DXMATRIX matrix_{};
};

// White with the alpha scaled by the draw alpha (0 and below: transparent white).
D3DCOLOR AlphaToVertexColour(float alpha);
// The same rule applied to a colour's own alpha byte.
D3DCOLOR ScaleVertexColour(D3DCOLOR colour, float alpha);
// A quad edge at c lands on round(c) - 0.5 (halves away from zero), so texels meet pixels.
float PixelEdge(float c);
bool RectContains(const D3DRECTF& rect, float x, float y);

struct appearance_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(appearance_vertex_t) == 28);

class CAppearance {
public:
    CAppearance() = default;
    virtual ~CAppearance() = default;
    CAppearance(const CAppearance&) = delete;
    CAppearance& operator=(const CAppearance&) = delete;

    virtual void Layout() = 0;
    virtual void Draw(const draw_param_t& param) = 0;
    virtual void SetSize(float width, float height);

    std::uint32_t serial() const { return serial_.value(); }
    float width() const { return width_; }
    float height() const { return height_; }

    bool dirty = true;

protected:
    // Stores a value; dirty when it changed (or already was).
    template <class T>
    void Change(T& slot, T value)
    {
        if (slot != value || dirty) {
            slot = value;
            dirty = true;
        }
    }

    float width_ = 0;
    float height_ = 0;

private:
    object_serial_t serial_;
};

// Lays out a dirty appearance, then draws it.
void DrawAppearance(CAppearance& appearance, const draw_param_t& param);

// Draws quads of textured screen vertices: a fan for one, an indexed list for more.
void DrawQuads(const appearance_vertex_t* vertices, std::uint32_t quads);

// A picture at full size and its pixel size; released through the texture registry with its last
// holder.
struct menu_image_t {
    menu_image_t(D3DTexture* texture, std::uint32_t width, std::uint32_t height)
        : texture(texture), width(width), height(height)
    {
    }
    ~menu_image_t() { ReleaseTextureRef(texture); }
    menu_image_t(const menu_image_t&) = delete;
    menu_image_t& operator=(const menu_image_t&) = delete;

    D3DTexture* texture;
    std::uint32_t width;
    std::uint32_t height;
};
using menu_image_ref = std::shared_ptr<menu_image_t>;

// A picture by name (relative: the picture folder, ".png" then ".jpg"; absolute: as it is),
// loaded at full size whatever the texture divisor; empty with one log line when it cannot be.
menu_image_ref LoadMenuImage(const char16_t* name);

enum frame_image_t : int {
    kFrameFill = 0,        // frame0
    kFrameSides = 1,       // frame1: left and right edges
    kFrameTopBottom = 2,   // frame2
    kFrameCorners = 3,     // frame3
    kFrameMarks = 4,       // frame4: the frame menus' marks (up, down, thumb side by side)
    kFrameSideArrows = 5,  // frame5: arrows of directions 1 and 3
    // gridmarks: the grid menus' scroll bar and arrows of directions 0 and 2 in quarters, apart
    // from frame4 so the frame menus keep their three-mark layout.
    kGridMarks = 6,
    kFrameImageCount
};

// The shared frame pictures: alive while some appearance holds them, loaded again after.
menu_image_ref GetFrameImage(int index);

}  // namespace rothmel::menu2
