// The footer under a unit: its name, or an HP gauge in a frame with, for some kinds of unit, the
// HP number. It follows the unit's feet on screen, hides with it, and shows its texts only while
// the player wants them: the "BtlTextVisible" option, the held fast-forward key, or a hold the
// battle asks for. Gauges of kinds 12 and 13 step aside while a gauge hold lives.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/draw_bone.h"
#include "framework/node_families.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/interface/value_animator.h"
#include "zentlib/data/table_records.h"

namespace rothmel::core {
class core_t;
}
namespace rothmel::widget {
class font_text_t;
class image_box_t;
class image_gauge_t;
}  // namespace rothmel::widget

namespace rothmel::Interface {

class actor_t;
class implement_t;

inline constexpr std::int32_t kFooterDrawOrder = 0x7FFF8001;
inline constexpr std::int32_t kTopFooterDrawOrder = 0x7FFF8002;
// The presentation state bit a kind-2 footer shows its parts by.
inline constexpr std::uint8_t kFooterHostBit = 0x20;

class footer_t final : public draw::has_children_t {
public:
    class drawer_t {
    public:
        virtual ~drawer_t() = default;
        virtual bool has_widget() const = 0;
        virtual void clear() = 0;
        // Shows the part for the value (0: hidden, else the footer's kind); true when it made
        // widgets.
        virtual bool update(footer_t& footer, std::int32_t value) = 0;
        bool dirty = true;
    };

    class text_t final : public drawer_t {
    public:
        bool has_widget() const override { return widget != nullptr; }
        void clear() override;
        bool update(footer_t& footer, std::int32_t value) override;

        std::shared_ptr<widget::font_text_t> widget;
        std::u16string text;
        D3DCOLOR colour = 0xFFFFFFFF;
        bool small = false;
    };

    class hp_t final : public drawer_t, public advancer::node_t {
    public:
        bool has_widget() const override { return frame != nullptr || gauge != nullptr; }
        void clear() override;
        bool update(footer_t& footer, std::int32_t value) override;
        void advance(core::frame_t& frame) override;

        value_animator_t animator;
        bool alternative = false;
        std::shared_ptr<widget::image_box_t> frame;
        std::shared_ptr<widget::image_gauge_t> gauge;
    };

    // One per battle core: whether the footers show their texts this frame.
    class input_t final : public inputter::node_t {
    public:
        explicit input_t(core::core_t& core) : core(&core) {}
        void input(core::frame_t& frame) override;
        void refresh();

        core::core_t* core;
        bool shown = false;
    };

    struct part_state_t {
        bool shown = false;
        std::shared_ptr<input_t> input;
        bool host_bit = false;
    };

    footer_t(const std::shared_ptr<actor_t>& actor, std::int32_t kind);

    void draw(draw::context_t& parent) override;
    // This frame's parts (shown or hidden, rebuilt when dirty) and placement under the actor.
    void refresh();

    void set_name(const std::u16string& text);
    void set_hp(const actorinf_t& record, std::int32_t mode, double maximum, double current);
    void set_text(const std::u16string& text, bool small, D3DCOLOR colour);
    // The footer's numbered marks (0-31; others are ignored), switched by the battle's commands
    // (mark 3: the unit's TP at or below its low share).
    void set_mark(std::int32_t number, bool on);
    bool mark(std::int32_t number) const;

    const std::int32_t kind;
    const bool gauge_kind;
    const bool numbered_kind;
    const bool kind2;
    std::shared_ptr<input_t> input;
    part_state_t text_state;
    std::shared_ptr<text_t> text;
    part_state_t gauge_state;
    std::shared_ptr<hp_t> gauge;
    bool gauge_held = false;
    std::uint32_t marks = 0;

private:
    bool host_bit() const;
    bool step_part(part_state_t& state, drawer_t* part);
    void place(actor_t& actor);
    void check_gauge_hold();

    std::weak_ptr<actor_t> actor_;
    implement_t& implement_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool placed_ = false;
};

// A footer registered with the actor's core for drawing.
std::shared_ptr<footer_t> make_footer(const std::shared_ptr<actor_t>& actor, std::int32_t kind);
// The core's one input node, made and registered on first use.
std::shared_ptr<footer_t::input_t> footer_shared_input(core::core_t& core);
// The footers show their texts while the holder lives.
void footer_text_hold(const std::weak_ptr<const void>& holder);
// Gauges of kinds 12 and 13 stay hidden while the holder lives.
void hold_gauges(implement_t& implement, const std::weak_ptr<const void>& holder);

}  // namespace rothmel::Interface
