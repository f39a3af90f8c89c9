// A picture of the image table drawn as one textured quad at a position and scale. A gauge form
// crops the picture as its value fills.
#pragma once
#include <array>
#include <memory>

#include "framework/texture.h"
#include "ui/image_records.h"
#include "ui/widget_base.h"

namespace rothmel::widget {

class image_box_t : public draw::node_t,
                    public writable_position_t<image_box_t>,
                    public writable_scale2_t<image_box_t>,
                    public writable_color_t<image_box_t>,
                    public writable_round_t<image_box_t> {
public:
    image_box_t(std::int32_t imageId, float x, float y, float scale, double alpha);
    image_box_t(const imageinf_t* record, float x, float y, float scale, double alpha);

    // No record, or a picture that cannot be loaded, leaves the box empty.
    image_box_t& set_image(std::int32_t imageId);
    image_box_t& set_image(const imageinf_t* record);

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;

    bool has_texture() const { return texture_ != nullptr; }
    const rect_t& local_rect() const { return local_; }
    const std::array<D3DXVECTOR2, 4>& corners() const { return corners_; }
    const std::array<D3DXVECTOR2, 4>& texture_coords() const { return uv_; }

protected:
    // The local rectangle scaled and moved to the position.
    rect_t placed_rect() const;
    void lay_out_corners();
    void set_corner_box(const rect_t& box, const rect_t& uv);

    rect_t local_;
    rect_t full_uv_;  // left u, top v, right u, bottom v of the whole picture
    std::array<D3DXVECTOR2, 4> corners_{};
    std::array<D3DXVECTOR2, 4> uv_{};
    std::shared_ptr<graphic::texture_t> texture_;
    laid_out_t shape_seen_{shape_revision};
};

class image_gauge_t : public image_box_t,
                      public writable_value_t<image_gauge_t>,
                      public writable_range_t<image_gauge_t>,
                      public writable_dir_t<image_gauge_t> {
public:
    image_gauge_t(std::int32_t imageId, directional_t direction, float x, float y, float scale, double alpha);

    void prepare(draw::context_t& context) override;

private:
    laid_out_t content_seen_{content_revision};
};

}  // namespace rothmel::widget
