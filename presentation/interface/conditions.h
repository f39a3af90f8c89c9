// The icon group over a unit that flips through its pictures one at a time, every 0.5 s in
// ascending id order: condition icons to the right of the unit's feet, emotion symbols to the
// left, both raised with the unit's height and sized with the projected cell. A single picture
// stays for ever; the group hides while its unit's head point is off the view volume.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/draw_bone.h"
#include "framework/node_families.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::core {
class core_t;
}
namespace rothmel::widget {
class image_box_t;
}

namespace rothmel::Interface {

class actor_t;

inline constexpr std::int32_t kConditionsDrawOrder = 0x7FFF8000;
inline constexpr double kFlipSeconds = 0.5;

class patapata_images_t : public advancer::node_t, public draw::has_children_t {
public:
    ~patapata_images_t() override;

    void advance(core::frame_t& frame) override;
    void draw(draw::context_t& parent) override;
    // Follows the actor on screen: order, transform and opacity of this frame.
    void follow();

    // Scale of the group for the projected width of one cell in window pixels.
    virtual float scale(float cell_width) = 0;
    // Offset of the group from the unit's feet point, in logical pixels.
    virtual D3DXVECTOR2 offset(float scale, float height) = 0;
    // Shows the next picture of the list (the only one for ever when there is one).
    void next_image();
    void set_image(std::shared_ptr<widget::image_box_t> box, bool one_only);
    // Replaces the list (sorted, without duplicates).
    void set_ids(std::vector<std::int32_t> ids);

    const std::vector<std::int32_t>& ids() const { return ids_; }
    std::int32_t current() const { return current_; }
    const std::shared_ptr<widget::image_box_t>& shown() const { return shown_; }

    double flip_timer;

protected:
    patapata_images_t(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids);
    // Shows the first id above 0 (the first id when there is none).
    void show_first();

private:

    std::weak_ptr<actor_t> actor_;
    std::vector<std::int32_t> ids_;
    std::int32_t current_ = 0;
    std::int32_t cached_x_ = 0;
    std::int32_t cached_y_ = 0;
    float cached_scale_ = 0.0f;
    float cached_height_ = 0.0f;
    bool placed_ = false;
    std::shared_ptr<widget::image_box_t> shown_;
};

class conditions_t final : public patapata_images_t {
public:
    conditions_t(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids);
    float scale(float cell_width) override;
    D3DXVECTOR2 offset(float scale, float height) override;
};

// Emotion symbols; their size (80 is the natural one) is changed by the emotion aura.
class manpu_t final : public patapata_images_t {
public:
    manpu_t(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids, float size);
    float scale(float cell_width) override;
    D3DXVECTOR2 offset(float scale, float height) override;

    float size;
    float k = 1.0f;
};

// An icon group registered with the core's advance and draw containers.
std::shared_ptr<conditions_t> make_conditions(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids);
std::shared_ptr<manpu_t> make_manpu(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids, float size);

}  // namespace rothmel::Interface
