// The caption bands: a dark strip across the upper middle of the screen showing one or two lines
// for as long as the newest live request's holder keeps its token. The narrow band fades in and
// out in 0.5 s; the wide band's strip snaps.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/basic_string.h"
#include "framework/pre_shared.h"
#include "presentation/hud/drawer.h"
#include "ui/box_widgets.h"
#include "ui/text_widgets.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

struct caption_request_t {
    basic_string_t<char16_t> first;
    basic_string_t<char16_t> second;
    bool instant = false;
    std::weak_ptr<const void> token;
};

class caption_drawer_t final : public widgets_drawer_t, public advancer::node_t {
public:
    enum state_t : std::int32_t { kIdle = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3 };

    caption_drawer_t(const pre_shared::self_t<caption_drawer_t>& self, core::core_t& core, bool wide);

    void advance(core::frame_t& frame) override;

    // Queues a request and shows it at once (fading in from the current opacity).
    void request(caption_request_t request);
    void set_texts(const basic_string_t<char16_t>& first, const basic_string_t<char16_t>& second, bool instant);
    // Lets every queued single-line request of that text expire.
    void drop_text(const basic_string_t<char16_t>& text);

    std::vector<caption_request_t> requests;
    state_t state = kIdle;
    std::shared_ptr<draw::has_children_t> group;
    std::array<std::shared_ptr<widget::gradation_box_t>, 2> bands;
    std::array<std::shared_ptr<widget::font_text_t>, 2> lines;
    bool instant = false;
    bool wide;

private:
    void make_bands();
    void place_line(std::size_t index, std::uint32_t size, const D3DXVECTOR2& at, std::int32_t align,
                    const basic_string_t<char16_t>& text);
    void show_newest_live();
};

}  // namespace rothmel::Interface
