// Anti-aliased lines as 2D widgets: a segment between two points in a colour and a width, drawn
// through the device's line object by a small drawer the segment owns.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "framework/noncopyable.h"
#include "platform/gfx/d3dx_line.h"
#include "ui/widget_base.h"

namespace rothmel::widget {

// A line width in pixels; read when drawn, so changing it moves no counter.
template <class Widget>
class writable_width_t : public virtual base_t {
public:
    Widget& set_width(float value)
    {
        width = value;
        return detail::self<Widget>(*this);
    }
    float width = 1;
};

// Holds an antialiased line object of the current device (made on first use) and follows device
// resets with it.
class aa_line_drawer_t : noncopyable {
public:
    aa_line_drawer_t() = default;
    ~aa_line_drawer_t();

    // Draws the points as one strip: through the context's transform unless it is the identity,
    // rounded to whole pixels when the context snaps. Nothing for no points or a clear colour.
    void draw(std::span<const D3DXVECTOR2> points, float width, D3DCOLOR color, const draw::context_t& context);

private:
    bool ensure_line();
    static void on_device_reset(int phase, int success, void* context);

    ID3DXLine* line_ = nullptr;
    std::vector<D3DXVECTOR2> points_;
};

class line_segment_t : public draw::node_t,
                       public writable_color_t<line_segment_t>,
                       public writable_width_t<line_segment_t> {
public:
    line_segment_t(const D3DXVECTOR2& first, const D3DXVECTOR2& second, D3DCOLOR color, float width, double alpha);

    void draw(draw::context_t& context) override;

    D3DXVECTOR2 first;
    D3DXVECTOR2 second;

private:
    aa_line_drawer_t drawer_;
};

}  // namespace rothmel::widget
