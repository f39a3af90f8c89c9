// The HP panels: the player's (portrait, level, HP numbers and bar) and one per valet. Their HP
// rolls toward each new value; the bar takes the dying colour while the shown HP lies below the
// tuning ratio 26 of the maximum.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/pre_shared.h"
#include "presentation/hud/drawer.h"
#include "presentation/hud/rolling_counter.h"
#include "ui/box_widgets.h"
#include "ui/image_box.h"
#include "ui/text_widgets.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

struct hp_panel_layout_t {
    std::int32_t frame_image;
    std::int32_t level_font;
    std::int32_t level_label_image;
    D3DXVECTOR2 level_number_at;
    D3DXVECTOR2 level_label_at;
    std::int32_t current_font;
    std::int32_t maximum_font;
    D3DXVECTOR2 numbers_at;
    widget::rect_t bar;
    D3DCOLOR bar_colour;
    D3DCOLOR dying_colour;
};
extern const hp_panel_layout_t kPlayerPanelLayout;
extern const hp_panel_layout_t kValetPanelLayout;

// The HP numbers and bar both panels show, and their rolling value.
class base_hp_drawer_t : public has_update_loss_t {
public:
    explicit base_hp_drawer_t(const hp_panel_layout_t& layout) : layout(&layout) {}

    // True when the integer HP or maximum changed (a maximum below 1 counts as 1).
    bool set_hp(double hp, double maximum, bool immediate);

    const hp_panel_layout_t* layout;
    std::shared_ptr<widget::solid_box_t> bar_background;
    std::shared_ptr<widget::image_text_t> maximum_number;
    std::int32_t maximum = -1;
    std::shared_ptr<widget::solid_gauge_t> bar;
    std::shared_ptr<widget::image_text_t> current_number;
    rolling_counter_t hp;

protected:
    // Makes the missing HP widgets into the group.
    void make_hp_widgets(draw::detail::container_t& group);
    void paint_hp();
    // The shown value into the number and the bar.
    void show_rolled_hp();
    void step_hp(const core::frame_t& frame);
    D3DCOLOR bar_colour() const;
};

// An image box of the portrait "battle\ch%03d" of number n.
std::shared_ptr<widget::image_box_t> make_portrait(std::int32_t number);

class pc_drawer_t final : public movable_widgets_drawer_t, public base_hp_drawer_t {
public:
    pc_drawer_t(const pre_shared::self_t<pc_drawer_t>& self, core::core_t& core, std::int32_t portrait_actor,
                std::int32_t level, double hp, double maximum, bool build_now);

    void advance(core::frame_t& frame) override;
    void update_loss() override { refresh_hp(); }

    void refresh_hp();
    void refresh_level();
    void refresh_portrait();

    std::shared_ptr<widget::image_box_t> frame_image;
    std::shared_ptr<draw::has_children_t> portrait_group;
    std::shared_ptr<widget::image_box_t> portrait;
    std::int32_t portrait_actor;
    std::shared_ptr<widget::image_box_t> level_label;
    std::shared_ptr<widget::image_text_t> level_number;
    std::int32_t level;
};

class vl_drawer_t final : public movable_widgets_drawer_t, public base_hp_drawer_t {
public:
    static constexpr float kOutX = -300.0f;

    vl_drawer_t(const pre_shared::self_t<vl_drawer_t>& self, core::core_t& core, std::int32_t actor_id,
                std::int32_t level, bool build_now, double hp, double maximum);

    void advance(core::frame_t& frame) override;
    void update_loss() override { refresh_hp(false); }

    void refresh_hp(bool rebuild);
    void refresh_level(bool rebuild);
    void rebuild_portrait();
    // Into its row (slot 1 at y 78, each further slot 26 lower), coming in from the left.
    void place(std::int32_t slot, bool immediate);
    bool registered() const { return owner != nullptr; }

    std::shared_ptr<draw::has_children_t> frame_group;
    std::shared_ptr<draw::has_children_t> portrait_group;
    std::shared_ptr<draw::has_children_t> level_group;
    std::shared_ptr<draw::has_children_t> hp_group;
    std::shared_ptr<widget::image_box_t> frame_image;
    std::shared_ptr<widget::image_box_t> portrait;
    std::shared_ptr<widget::image_box_t> level_label;
    std::shared_ptr<widget::image_text_t> level_number;
    std::int32_t level;
    // Placement.
    bool active = true;
    std::int32_t actor_id;
    std::int32_t order = -1;
    bool second_key = false;
};

}  // namespace rothmel::Interface
