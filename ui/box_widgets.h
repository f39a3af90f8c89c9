// Untextured boxes: a solid box, a gauge that fills its rectangle towards one edge, and a
// gradient box whose second colour sits on one edge and fades into the first over a band.
#pragma once
#include <array>
#include <cmath>

#include "ui/widget_base.h"

namespace rothmel::widget {

class solid_box_t : public draw::node_t, public writable_rect_t<solid_box_t>, public writable_color_t<solid_box_t> {
public:
    solid_box_t(const rect_t& rect, D3DCOLOR color, double alpha);

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;

    const std::array<D3DXVECTOR2, 4>& corners() const { return corners_; }

protected:
    std::array<D3DXVECTOR2, 4> corners_{};
    laid_out_t shape_seen_{shape_revision};
};

class solid_gauge_t : public solid_box_t,
                      public writable_value_t<solid_gauge_t>,
                      public writable_range_t<solid_gauge_t>,
                      public writable_dir_t<solid_gauge_t> {
public:
    solid_gauge_t(const rect_t& rect, directional_t direction, D3DCOLOR color, double alpha);

    void prepare(draw::context_t& context) override;

private:
    laid_out_t content_seen_{content_revision};
};

class gradation_box_t : public draw::node_t,
                        public writable_rect_t<gradation_box_t>,
                        public writable_dir_t<gradation_box_t> {
public:
    // band NaN: the fade runs over the whole box.
    gradation_box_t(const rect_t& rect, directional_t direction, D3DCOLOR colorA, D3DCOLOR colorB, double alpha,
                    float band = NAN);

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;

    const std::array<D3DXVECTOR2, 6>& corners() const { return corners_; }

    D3DCOLOR color_a;
    D3DCOLOR color_b;
    double alpha;
    float band;

private:
    std::array<D3DXVECTOR2, 6> corners_{};
    laid_out_t shape_seen_{shape_revision};
};

// Draws a fan of untextured screen vertices with nothing bound to stage 0.
void draw_untextured_fan(const screen_vertex_t* vertices, std::uint32_t triangles);

}  // namespace rothmel::widget
