// The base of the retained 2D widgets: three change counters (shape, content, paint) and the
// property mixins whose setters move them. A setter stores a value only when it differs, bumps
// its counter then, and returns the widget so calls chain; a widget lays out again only in the
// frame after a counter it depends on moved.
#pragma once
#include <array>
#include <cstdint>

#include "framework/draw_bone.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::widget {

class base_t {
public:
    virtual ~base_t() = default;

    std::uint32_t shape_revision = 0;
    std::uint32_t content_revision = 0;
    std::uint32_t paint_revision = 0;
};

// Remembers the counter value a widget last laid out with; a new one starts one behind so the
// first prepare always lays out.
class laid_out_t {
public:
    explicit laid_out_t(std::uint32_t counter) : seen_(counter - 1) {}
    bool moved(std::uint32_t counter) const { return seen_ != counter; }
    // True when the counter moved since the last call; remembers it.
    bool take(std::uint32_t counter)
    {
        const bool was = moved(counter);
        seen_ = counter;
        return was;
    }
    void force() { --seen_; }

private:
    std::uint32_t seen_;
};

// Which edge of a box is meant: the edge a gauge grows towards, or the second colour's edge of a
// gradient.
enum directional_t : std::int32_t { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

struct rect_t {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const rect_t&) const = default;
};

namespace detail {

template <class Widget, class Mixin>
Widget& self(Mixin& mixin)
{
    return static_cast<Widget&>(mixin);
}

template <class Value>
bool store(Value& slot, const Value& value, std::uint32_t& counter)
{
    if (slot == value) return false;
    slot = value;
    ++counter;
    return true;
}

}  // namespace detail

template <class Widget>
class writable_position_t : public virtual base_t {
public:
    Widget& set_position(float x, float y)
    {
        detail::store(position, D3DXVECTOR2(x, y), shape_revision);
        return detail::self<Widget>(*this);
    }
    D3DXVECTOR2 position{0, 0};
};

template <class Widget>
class writable_rect_t : public virtual base_t {
public:
    Widget& set_rect(const rect_t& value)
    {
        detail::store(rect, value, shape_revision);
        return detail::self<Widget>(*this);
    }
    rect_t rect;
};

// Two scale factors (x, y).
template <class Widget>
class writable_scale2_t : public virtual base_t {
public:
    Widget& set_scale(float x, float y)
    {
        detail::store(scale, D3DXVECTOR2(x, y), shape_revision);
        return detail::self<Widget>(*this);
    }
    D3DXVECTOR2 scale{1, 1};
};

// One scale factor for both axes.
template <class Widget>
class writable_scale_t : public virtual base_t {
public:
    Widget& set_scale(float value)
    {
        detail::store(scale, value, shape_revision);
        return detail::self<Widget>(*this);
    }
    float scale = 1;
};

template <class Widget>
class writable_dir_t : public virtual base_t {
public:
    Widget& set_dir(directional_t value)
    {
        detail::store(dir, value, shape_revision);
        return detail::self<Widget>(*this);
    }
    directional_t dir = kUp;
};

template <class Widget>
class writable_value_t : public virtual base_t {
public:
    Widget& set_value(double next)
    {
        detail::store(value, next, content_revision);
        return detail::self<Widget>(*this);
    }
    double value = 0;
};

template <class Widget>
class writable_range_t : public virtual base_t {
public:
    Widget& set_range(double low, double high)
    {
        if (minimum != low || maximum != high) {
            minimum = low;
            maximum = high;
            ++content_revision;
        }
        return detail::self<Widget>(*this);
    }
    double minimum = 0;
    double maximum = 1;
};

template <class Widget>
class writable_align_t : public virtual base_t {
public:
    Widget& set_align(std::int32_t h, std::int32_t v)
    {
        if (horizontal != h || vertical != v) {
            horizontal = h;
            vertical = v;
            ++content_revision;
        }
        return detail::self<Widget>(*this);
    }
    std::int32_t horizontal = 0;  // -1 left, 0 centre, else right
    std::int32_t vertical = 0;    // -1 top, 0 centre, 1 baseline, else bottom
};

template <class Widget>
class writable_alpha_t : public virtual base_t {
public:
    Widget& set_alpha(double value)
    {
        detail::store(alpha, value, paint_revision);
        return detail::self<Widget>(*this);
    }
    double alpha = 1;
};

template <class Widget>
class writable_color_t : public writable_alpha_t<Widget> {
public:
    Widget& set_color(D3DCOLOR value)
    {
        detail::store(color, value, this->paint_revision);
        return detail::self<Widget>(*this);
    }
    D3DCOLOR color = 0xFFFFFFFF;
};

template <class Widget>
class writable_round_t : public virtual base_t {
public:
    Widget& set_round(bool value)
    {
        round = value;
        return detail::self<Widget>(*this);
    }
    bool round = true;
};

// The colour scaled by widget alpha x draw alpha: unchanged at exactly 1, else the alpha byte
// times that, truncated and kept within 0..255.
D3DCOLOR scale_color(D3DCOLOR color, double widgetAlpha, double drawAlpha);

struct screen_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR color;
};
static_assert(sizeof(screen_vertex_t) == 20);

struct textured_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(textured_vertex_t) == 28);

inline constexpr std::uint32_t kScreenFvf = 0x44;     // position with rhw, diffuse
inline constexpr std::uint32_t kTexturedFvf = 0x144;  // and one texture pair

// How full a gauge is: (value - minimum) / (maximum - minimum), 1 for an empty range.
double gauge_ratio(double value, double minimum, double maximum);
// The part of a rectangle a gauge at ratio r shows, growing towards the named edge; at r <= 0 it
// collapses onto the top-left corner.
rect_t gauge_rect(const rect_t& full, directional_t direction, double r);
// The corners (left, top), (right, top), (right, bottom), (left, bottom).
std::array<D3DXVECTOR2, 4> rect_corners(const rect_t& r);

// Corner positions to screen vertices: through the context's transform (skipped for the identity),
// rounded when snapping, then half a pixel up and left.
template <class Vertex>
void place_vertices(Vertex* vertices, const D3DXVECTOR2* corners, std::size_t count, const draw::context_t& context,
                    bool snap);

}  // namespace rothmel::widget
