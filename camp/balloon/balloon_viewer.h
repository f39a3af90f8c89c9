// The balloon: the description box at the bottom of every camp screen. Menus and the description
// builders open pages on it and keep each page alive through its token; the box shows the newest
// live page and falls back to the next newest when a token is dropped, so stacked menus restore
// their descriptions by themselves. A sheer dims the box while a sub-menu is open (and blurs the
// scene behind it); the box is visible only while somebody holds a show token.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camp/balloon/base_viewer.h"
#include "framework/node_families.h"

class D3DFont_UserIcon;

namespace rothmel::widget {
class balloon_box_t;
}

namespace rothmel::camp {

class balloon_viewer_t : public base_viewer_t, public advancer::node_t {
public:
    static constexpr std::int32_t kDrawOrder = 0x7fff8010;
    static constexpr std::int32_t kAdvanceOrder = 0x7ffffffb;
    static constexpr std::uint32_t kUnderlineColour = 0xff4937ec;

    class part_t {
    public:
        virtual ~part_t() = default;
        virtual void realize(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& widgets,
                             const balloon_viewer_t& viewer) const = 0;
    };
    using parts_t = std::vector<std::shared_ptr<part_t>>;

    // Holding `token` keeps the page alive; `parts` is null when there is no page to fill.
    struct page_request_t {
        std::shared_ptr<void> token;
        parts_t* parts = nullptr;
    };

    class sheer_t;
    class bokeh_t;

    // `in_battle`: the scene's game interface answer; battle texts get an outline.
    balloon_viewer_t(const pre_shared::self_t<balloon_viewer_t>& self, core::core_t& core, bool in_battle);
    ~balloon_viewer_t() override;

    // The show token: the box is visible while any holder keeps it.
    std::shared_ptr<void> show();
    // Holding the answer keeps the box dimmed to btConfig 224 + level (0.5 without it) and the
    // scene behind it blurred.
    std::shared_ptr<void> make_sheer(std::uint8_t level);

    page_request_t open_page();
    // Lines are quarter lines (7 units), columns 10 units. `split` cuts the text at CR LF, CR, LF
    // and "/": a lone LF advances one quarter line, every other piece a full line. Each answers
    // the line after what it added.
    std::int32_t add_text(const page_request_t& request, std::int32_t line, const std::u16string& text, bool split,
                          bool angle_tags, double column);
    std::int32_t add_text_right(const page_request_t& request, std::int32_t line, const std::u16string& text,
                                bool split, double column);
    void add_underline(const page_request_t& request, std::int32_t line, float thickness, double start_column,
                       double end_column);

    void advance(core::frame_t& frame) override;

    // The serial the next open_page gives after `serial`: it wraps and never yields 0.
    static std::uint32_t next_serial(std::uint32_t serial);

    // What the tests and the other viewers read.
    double target_alpha() const { return target_alpha_; }
    std::uint32_t shown_serial() const { return shown_serial_; }
    std::uint32_t page_serial() const { return page_serial_; }
    const std::vector<std::shared_ptr<draw::node_t>>& widgets() const { return widgets_; }
    const std::shared_ptr<widget::balloon_box_t>& box() const { return box_; }
    bool in_battle() const { return in_battle_; }
    const std::shared_ptr<D3DFont_UserIcon>& default_icons() const { return default_icons_; }

    // A builder pushes another icon sheet for a few lines and pops it afterwards.
    std::vector<std::shared_ptr<D3DFont_UserIcon>> icon_stack;

private:
    struct page_t {
        parts_t parts;
        std::weak_ptr<void> token;
        std::uint32_t serial = 0;
    };

    std::int32_t add_parts(const page_request_t& request, std::int32_t line, const std::u16string& text, bool split,
                           bool angle_tags, double column, std::int32_t align);
    void recompute_target_alpha();
    void rebuild();

    std::weak_ptr<void> show_token_;
    std::weak_ptr<bokeh_t> bokeh_;
    std::vector<std::weak_ptr<sheer_t>> sheers_;
    double target_alpha_ = 1.0;
    bool just_shown_ = true;
    std::shared_ptr<D3DFont_UserIcon> default_icons_;
    // Unsigned so that the count wraps without overflow; it skips 0, which means "no page".
    std::uint32_t page_serial_ = 0;
    std::map<std::int32_t, page_t> pages_;
    std::uint32_t shown_serial_ = 0;
    std::vector<std::shared_ptr<draw::node_t>> widgets_;
    std::int32_t rebuild_countdown_ = 0;
    std::shared_ptr<widget::balloon_box_t> box_;
    bool in_battle_ = false;
};

}  // namespace rothmel::camp
