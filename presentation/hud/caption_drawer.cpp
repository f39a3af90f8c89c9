/*
 * Shows one caption at a time from a stack of requests, the newest whose token is alive. request()
 * sets its text at once and starts the fade in; advance() moves the state on through shown and
 * fading out to idle. Tokens are checked in the shown state, so a request that ends during the
 * fade in still fades in fully. When the fade out ends, the widgets are released and the next
 * request builds them again.
 */
#include "presentation/hud/caption_drawer.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "framework/frame.h"
#include "graphics/text/user_icon.h"
#include "presentation/hud/hud_object.h"
#include "presentation/hud/hud_widgets.h"
#include "ui/image_records.h"

namespace rothmel::Interface {
namespace {

constexpr D3DCOLOR kBandColour = 0xc8001040;
constexpr D3DCOLOR kBandFadedColour = 0x00001040;
constexpr std::uint32_t kLineSize = 25;
constexpr float kLineY = 27.75f;
constexpr std::int32_t kSecondLineIcons = 1013;
constexpr std::int32_t kIconCell = 16;

std::u16string as_text(const basic_string_t<char16_t>& text)
{
    return std::u16string(text.view());
}

// The icons the wide band's second line draws for "{nn}": the picture of image 1013, cut into
// cells as wide as the record's rectangle. None when the record or its picture is missing.

}  // namespace

caption_drawer_t::caption_drawer_t(const pre_shared::self_t<caption_drawer_t>& self, core::core_t& core, bool wide)
    : widgets_drawer_t(kCaptionOrder, D3DXVECTOR2(640.0f, 42.0f)), group(make_widget_group()), wide(wide)
{
    group->opacity = 0.0;
    add(group);
    enter_core(core, self);
}

void caption_drawer_t::request(caption_request_t made)
{
    const bool now_instant = made.instant;
    set_texts(made.first, made.second, now_instant);
    requests.push_back(std::move(made));
    // A caption already shown has its text swapped in place; one fading out turns round at its
    // present opacity.
    if (state == kIdle || state == kFadingOut)
        state = kFadingIn;
    if (now_instant)
        group->opacity = 1.0;
}

void caption_drawer_t::make_bands()
{
    const float w = wide ? 640.0f : 250.0f;
    if (!bands[0])
        bands[0] = add_gradation_box(group->children, {-w, 0.0f, 0.0f, 37.0f}, widget::kLeft, kBandColour,
                                     kBandFadedColour, 1.0, 0.7f * w);
    if (!bands[1])
        bands[1] = add_gradation_box(group->children, {0.0f, 0.0f, w, 37.0f}, widget::kRight, kBandColour,
                                     kBandFadedColour, 1.0, 0.7f * w);
}

void caption_drawer_t::place_line(std::size_t index, std::uint32_t size, const D3DXVECTOR2& at, std::int32_t align,
                                  const basic_string_t<char16_t>& text)
{
    std::shared_ptr<widget::font_text_t>& line = lines[index];
    // The line is reused while the caption stays up, so repeated calls just place it again and
    // change text that differs.
    if (!line) {
        line = std::make_shared<widget::font_text_t>(size, at.x, at.y, 0xffffffff, 1.0);
        line->style = widget::kOutlineText;
        if (index == 1)
            line->icon_sheet = widget::load_icon_sheet(kSecondLineIcons, kIconCell, "caption");
        group->children.enter(std::shared_ptr<draw::node_t>(line));
    }
    line->set_position(at.x, at.y).set_align(align, 1);
    if (line->text() != text.view())
        line->set_text(as_text(text));
}

void caption_drawer_t::set_texts(const basic_string_t<char16_t>& first, const basic_string_t<char16_t>& second,
                                 bool now_instant)
{
    make_bands();
    place_line(0, kLineSize, D3DXVECTOR2(0.0f, kLineY), 0, first);
    if (wide) {
        // Multiplied before dividing: 25 * 3 / 4 is 18 in integers, where 3 / 4 first would give
        // 0.
        place_line(1, kLineSize * 3 / 4, D3DXVECTOR2(448.0f, kLineY), 1, second);
        lines[1]->format_flags |= 0x800;
    } else {
        lines[1].reset();
    }
    instant = now_instant;
}

void caption_drawer_t::drop_text(const basic_string_t<char16_t>& text)
{
    // Clearing the queue's reference makes the request count as ended; show_newest_live() takes it
    // out once it is last in the list.
    for (caption_request_t& queued : requests)
        if (queued.first == text && queued.second.empty())
            queued.token.reset();
}

void caption_drawer_t::show_newest_live()
{
    // Ended requests are taken off the end alone; one beneath a live request waits there until
    // that one goes.
    while (!requests.empty() && requests.back().token.expired())
        requests.pop_back();
    if (!requests.empty()) {
        const caption_request_t& newest = requests.back();
        set_texts(newest.first, newest.second, newest.instant);
        return;
    }
    state = kFadingOut;
    if (instant)
        group->opacity = 0.0;
}

void caption_drawer_t::advance(core::frame_t& frame)
{
    if (!frame.advancing || state == kIdle)
        return;
    // The tests are separate rather than chained, so one call can finish the fade in, find no live
    // request and begin the fade out. At 2.0 a second a full fade takes half a second.
    if (state == kFadingIn) {
        group->opacity += 2.0 * frame.delta;
        if (group->opacity < 1.0)
            return;
        group->opacity = 1.0;
        state = kShown;
    }
    if (state == kShown)
        show_newest_live();
    if (state == kFadingOut) {
        group->opacity -= 2.0 * frame.delta;
        if (group->opacity > 0.0)
            return;
        group->opacity = 0.0;
        state = kIdle;
        // Cleared together with the group's entries: a pointer left here would be taken as already
        // entered, and the next caption would miss that widget.
        lines = {};
        bands = {};
        group->children.release_entries();
    }
}

}  // namespace rothmel::Interface
