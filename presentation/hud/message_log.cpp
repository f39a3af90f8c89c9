/*
 * Keeps a short queue of text lines, oldest at the front, over a translucent band, and moves,
 * fades and draws them. add_line pushes older lines up and appends the new one; advance counts
 * down their times, lets rise_and_fade move the expired ones, and steers the band's opacity toward
 * the target that it returns. prepare_content then turns the unscaled band_ points into screen_
 * vertices, which draw_content draws under the text. The node removes itself when it has no lines,
 * so a line must be added before its first running advance.
 */
#include "presentation/hud/message_log.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "ui/box_widgets.h"

namespace rothmel::Interface {

namespace {

constexpr float kWide = 1280.0f;
constexpr float kNarrowInner = 1060.0f;
constexpr float kNarrowOuter = 1084.0f;
constexpr double kLineSeconds = 2.0;
constexpr double kBottomRow = 5.0;
constexpr float kRowHeight = 24.0f;

// The band under the five rows, fading upwards and (narrow) to the right; x of 0 and 1280 stand
// for the inner and outer edges until set_band_width places them.
struct band_point_t {
    float x;
    float y;
    D3DCOLOR colour;
};
// Ten points make a fan of eight triangles around point 0. Points 1 and 9 share the inner bottom
// corner, which closes the strip that fades out to the right. In the wide layout the inner and
// outer edges are both 1280, so that strip has no width; in the narrow one it runs from 1060 to
// 1084.
constexpr band_point_t kBand[10] = {
    {kWide, -120, 0x80000000}, {kWide, 0, 0x80000000},   {0, 0, 0x80000000},      {0, -120, 0x80000000},
    {0, -144, 0x00000000},     {kWide, -144, 0x00000000}, {kWide, -144, 0x00000000}, {kWide, -120, 0x00000000},
    {kWide, 0, 0x00000000},    {kWide, 0, 0x80000000},
};
// Points 2, 3 and 4 are in neither list, so the band's left edge stays at 0 in both layouts.
constexpr int kInner[] = {0, 1, 5, 9};
constexpr int kOuter[] = {6, 7, 8};

enum class snap_t { round, floor, ceil };
struct snapping_t {
    snap_t x;
    snap_t y;
};
// Each edge snaps outwards so that the band covers whole pixels.
constexpr snapping_t kSnap[10] = {
    {snap_t::round, snap_t::round}, {snap_t::round, snap_t::ceil}, {snap_t::floor, snap_t::ceil},
    {snap_t::floor, snap_t::ceil},  {snap_t::floor, snap_t::round}, {snap_t::round, snap_t::floor},
    {snap_t::ceil, snap_t::floor},  {snap_t::ceil, snap_t::floor},  {snap_t::ceil, snap_t::round},
    {snap_t::round, snap_t::ceil},
};

// Direct3D 9 puts pixel centres on whole coordinates, so edges are moved back by half a pixel to
// fall between pixels: 10.2 snaps to 10.5 with ceil and to 9.5 with floor.
float snap(float value, snap_t how)
{
    switch (how) {
    case snap_t::round: return round_half_even_float(value) - 0.5f;
    case snap_t::floor: return std::floor(value) - 0.5f;
    case snap_t::ceil: return std::ceil(value) - 0.5f;
    }
    return value;
}

D3DCOLOR scale_band_alpha(D3DCOLOR colour, double opacity)
{
    const float alpha = round_half_even_float(static_cast<float>(static_cast<double>(colour >> 24) * opacity));
    // The clamp comes before the cast because converting a negative float to an unsigned type is
    // undefined. An alpha of 0x80 at opacity 0.5 gives 64, or 0x40.
    const auto a = static_cast<D3DCOLOR>(std::clamp(alpha, 0.0f, 255.0f));
    return (a << 24) | (colour & 0x00FFFFFFu);
}

}  // namespace

std::weak_ptr<int>& dynamic_log_t::narrow_anchor()
{
    static std::weak_ptr<int> anchor;
    return anchor;
}

dynamic_log_t::dynamic_log_t(const pre_shared::self_t<dynamic_log_t>& self, core::core_t& core)
    : draw::has_children_t(kLogDrawOrder, 0.0f)
{
    for (std::size_t i = 0; i < band_.size(); ++i)
        band_[i] = {kBand[i].x, kBand[i].y, 0.0f, 1.0f, kBand[i].colour};
    const std::shared_ptr<dynamic_log_t> owner(self.reference());
    core.advancers.add(std::shared_ptr<advancer::node_t>(owner));
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(owner));
    core.keeper.adopt(owner);
    // Local y 0 lies at 720 on the screen, so the band and its rows use negative heights above it.
    bone = make_translation_bone(0.0f, 720.0f);
    opacity = 0.0;
    if (!narrow_anchor().expired())
        set_narrow();
    // prepare_content rewrites only x, y and colour, so the other two vertex values reach screen_
    // through this copy.
    screen_ = band_;
}

void dynamic_log_t::set_band_width(float inner, float outer)
{
    for (const int i : kInner)
        band_[static_cast<std::size_t>(i)].x = inner;
    for (const int i : kOuter)
        band_[static_cast<std::size_t>(i)].x = outer;
}

void dynamic_log_t::set_narrow()
{
    if (narrow_)
        return;
    narrow_ = true;
    set_band_width(kNarrowInner, kNarrowOuter);
}

void dynamic_log_t::move_line(line_t& line, double row)
{
    // A new line starts at the lowest double, so its first move always gets past this test and
    // places the text. Row 5 lies at y 0 and row 4 at -24.
    if (line.row == row)
        return;
    line.row = row;
    line.text->set_position(0.0f, static_cast<float>((row - kBottomRow) * kRowHeight));
}

void dynamic_log_t::add_line(const hud_string_t& text, std::weak_ptr<void> hold)
{
    double ceiling = kBottomRow;
    // Goes from newest to oldest with ceilings 4, 3, 2 and so on; min() never pulls down a line
    // that has already risen higher. Lines with time left get their full two seconds back, while
    // expired ones stay expired.
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        ceiling -= 1.0;
        move_line(*it, std::min(it->row, ceiling));
        if (it->time_left > 0.0)
            it->time_left = kLineSeconds;
    }
    // Leaves room for the new line, so the queue holds at most five. The text leaves the children
    // first, while the queue entry still provides its pointer.
    while (lines_.size() > 4) {
        children.remove(lines_.front().text.get());
        lines_.pop_front();
    }
    line_t line;
    line.hold = std::move(hold);
    line.text = std::make_shared<widget::font_text_t>(20, 0.0f, 0.0f, 0xFFFFFFFFu, 1.0);
    line.text->set_align(-1, 2);
    line.text->set_text(std::u16string(text.view()));
    move_line(line, kBottomRow);
    children.add(line.text);
    lines_.push_back(std::move(line));
}

double dynamic_log_t::rise_and_fade(double dt)
{
    double count = 0.0;
    double floor = 1.0;
    bool seen = false;
    double target = 0.0;
    // Runs from oldest to newest. A line with time left or a live hold stays put, and expired
    // lines behind it stop one row below it: behind a held line at row 3 they rise no further than
    // row 4.
    for (auto it = lines_.begin(); it != lines_.end();) {
        line_t& line = *it;
        if (line.time_left > 0.0 || !line.hold.expired()) {
            floor = line.row + 1.0;
            count += 1.0;
            target = 1.0;
            seen = true;
            ++it;
            continue;
        }
        // With no staying line ahead, the limit is the number of lines that remain in front, so
        // only the foremost can get above row 1 and fade. A lone line at row 5 takes about four
        // seconds to rise that far and one more to fade.
        const double limit = seen ? floor : count;
        move_line(line, std::max(limit, line.row - dt));
        if (line.row < 1.0) {
            const double alpha = std::min(line.text->alpha - dt, 1.0);
            line.text->set_alpha(alpha);
            if (alpha <= 0.0) {
                children.remove(line.text.get());
                it = lines_.erase(it);
                continue;
            }
            // The band keeps its full target until the line's alpha falls below 0.5, then follows
            // it down to zero.
            target = std::max(target, std::min(1.0, 2.0 * alpha));
        } else {
            target = 1.0;
        }
        count += 1.0;
        if (seen)
            floor += 1.0;
        ++it;
    }
    return target;
}

void dynamic_log_t::advance(core::frame_t& frame)
{
    if (!frame.running)
        return;
    if (lines_.empty()) {
        suicide();
        return;
    }
    const double dt = frame.delta;
    if (dt > 0.0) {
        for (line_t& line : lines_)
            line.time_left -= dt;
    }
    const double target = rise_and_fade(dt);
    if (lines_.empty()) {
        suicide();
        return;
    }
    // Opacity takes 0.2 seconds to rise fully and half a second to fall, and stops at the target
    // without overshooting.
    if (target > opacity)
        opacity = std::min(target, opacity + 5.0 * dt);
    else if (opacity > target)
        opacity = std::max(target, opacity - 2.0 * dt);
}

void dynamic_log_t::prepare_content(draw::context_t& child, draw::context_t& parent)
{
    prepare_children(child, parent);
    // The return to the wide layout happens here, once the last holder of the anchor is gone.
    if (narrow_ && narrow_anchor().expired()) {
        narrow_ = false;
        set_band_width(kWide, kWide);
    }
    const D3DXMATRIX& world = child.bone ? *child.bone : *GetIdentityBone();
    for (std::size_t i = 0; i < band_.size(); ++i) {
        const D3DXVECTOR3 local(band_[i].x, band_[i].y, 0.0f);
        D3DXVECTOR3 placed;
        D3DXVec3TransformCoord(&placed, &local, &world);
        screen_[i].x = snap(placed.x, kSnap[i].x);
        screen_[i].y = snap(placed.y, kSnap[i].y);
        screen_[i].color = scale_band_alpha(band_[i].color, child.opacity);
    }
}

void dynamic_log_t::draw_content(draw::context_t& child, draw::context_t& parent)
{
    widget::draw_untextured_fan(screen_.data(), 8);
    // Drawn after the band so that the text lies on top of it.
    draw_children(child, parent);
}

}  // namespace rothmel::Interface
