// The message band at the bottom of the battle screen: each new message shows up as a line in
// the bottom row and pushes the older ones up; a line stays two seconds (longer while its hold
// lives), then rises out of the band and fades. The band exists only while it has lines.
#pragma once
#include <array>
#include <deque>
#include <memory>

#include "framework/draw_bone.h"
#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "presentation/hud/hud_text.h"
#include "ui/text_widgets.h"
#include "ui/widget_base.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

inline constexpr std::int32_t kLogDrawOrder = 0x7FFF8008;

class dynamic_log_t : public suicider::node_t, public advancer::node_t, public draw::has_children_t {
public:
    struct line_t {
        std::weak_ptr<void> hold;
        double time_left = 2.0;
        double row = -1.7976931348623157e308;
        std::shared_ptr<widget::font_text_t> text;
    };

    dynamic_log_t(const pre_shared::self_t<dynamic_log_t>& self, core::core_t& core);

    void add_line(const hud_string_t& text, std::weak_ptr<void> hold);
    // Switches the band to the narrow layout (the radar holds the right edge).
    void set_narrow();

    void advance(core::frame_t& frame) override;
    void prepare_content(draw::context_t& child, draw::context_t& parent) override;
    void draw_content(draw::context_t& child, draw::context_t& parent) override;

    const std::deque<line_t>& lines() const { return lines_; }
    bool narrow() const { return narrow_; }
    const std::array<widget::screen_vertex_t, 10>& screen_vertices() const { return screen_; }

    // The process-wide anchor of the narrow leases: narrow while any holder of its int lives.
    static std::weak_ptr<int>& narrow_anchor();

private:
    void set_band_width(float inner, float outer);
    void move_line(line_t& line, double row);
    // One step of the rising and fading; answers the opacity the band should reach.
    double rise_and_fade(double dt);

    std::deque<line_t> lines_;
    std::array<widget::screen_vertex_t, 10> band_{};
    std::array<widget::screen_vertex_t, 10> screen_{};
    bool narrow_ = false;
};

}  // namespace rothmel::Interface
