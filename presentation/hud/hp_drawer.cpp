/*
 * Builds the player's and the valets' panels on a shared HP part. set_hp() stores whole numbers
 * and starts the roll, step_hp() advances it, show_rolled_hp() writes what moves with the roll,
 * and paint_hp() writes the maximum, the opacity and the colour. Newly made HP widgets need both
 * of the last two. The player's panel makes its HP widgets once, while a valet's panel can replace
 * its contents inside fixed groups.
 */
#include "presentation/hud/hp_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/frame.h"
#include "base/stored_values.h"
#include "platform/format.h"
#include "presentation/hud/hud_helpers.h"
#include "presentation/hud/hud_object.h"
#include "presentation/hud/hud_widgets.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/screen_figure.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::Interface {

const hp_panel_layout_t kPlayerPanelLayout{1100, 2, 1000, {40, 27}, {40, 27}, 3, 4, {193, 22},
                                           {136, 23, 252, 27}, 0xff36c100, 0xfff2be17};
const hp_panel_layout_t kValetPanelLayout{1109, 2, 1000, {38, 22}, {38, 23}, 4, 7, {114, 17},
                                          {76, 19, 148, 21}, 0xff36c100, 0xfff2be17};

namespace {

constexpr std::int32_t kLeadingGlyphOfMaximum = 10;
constexpr std::uint32_t kDyingRatioId = 26;

// The bar's rectangle grown by one screen pixel on every side.
widget::rect_t grown_by_a_pixel(const widget::rect_t& r)
{
    // Dividing by the scale turns a screen pixel into layout units: at scale 2 the margin is about
    // half a unit.
    const float pixel = next_float_up(1.0f / screen_placement().pixel_scale);
    return {r.left - pixel, r.top - pixel, r.right + pixel, r.bottom + pixel};
}

// Negative values become 0 before the cast; -1 would otherwise turn into 4294967295.
std::uint32_t as_number(std::int32_t value)
{
    return static_cast<std::uint32_t>(std::max(value, 0));
}

std::shared_ptr<widget::image_text_t> make_level_number(const hp_panel_layout_t& layout)
{
    auto number = make_image_text(layout.level_font, layout.level_number_at, 1.0, 1.0f);
    number->set_align(-1, 1);
    return number;
}

}  // namespace

// Returns whether the whole-number HP or maximum differs from what was stored, so a change from
// 50.2 to 50.7 reports false. A value that is not a number counts as 0, since clamp would let it
// through.
bool base_hp_drawer_t::set_hp(double value, double maximum_value, bool immediate)
{
    const double m = std::max(maximum_value, 1.0);
    const double v = std::clamp(std::isnan(value) ? 0.0 : value, 0.0, m);
    const std::int32_t whole_maximum = std::max(truncate_to_int32(m), 1);
    const std::int32_t whole_hp = std::clamp(truncate_to_int32(v), 0, whole_maximum);
    // Compared before hp.set and the assignment below replace the old values.
    const bool changed = whole_hp != hp.target || whole_maximum != maximum;
    hp.set(whole_hp, immediate);
    maximum = whole_maximum;
    return changed;
}

// Makes just the missing widgets. The order of entry is the drawing order: the background lies
// under the bar, and the current number is drawn over it.
void base_hp_drawer_t::make_hp_widgets(draw::detail::container_t& group)
{
    const auto enter = [&](const auto& widget) {
        group.enter(std::shared_ptr<draw::node_t>(widget));
    };
    if (!bar_background) {
        bar_background = make_solid_box(grown_by_a_pixel(layout->bar), 0xff000000, 1.0);
        enter(bar_background);
    }
    if (!maximum_number) {
        maximum_number = make_image_text(layout->maximum_font, layout->numbers_at, 1.0, 1.0f);
        maximum_number->set_align(-1, 1).show_leading_glyph();
        enter(maximum_number);
    }
    if (!bar) {
        bar = std::make_shared<widget::solid_gauge_t>(layout->bar, widget::kRight, 0xff404040, 1.0);
        enter(bar);
    }
    if (!current_number) {
        current_number = make_image_text(layout->current_font, layout->numbers_at, 1.0, 1.0f);
        current_number->set_align(1, 1);
        enter(current_number);
    }
}

// Compares the rolled value, not the target, so the colour changes when the moving bar passes the
// limit. The test is strict: with a ratio of 0.25, 25 of 100 keeps bar_colour and 24 takes
// dying_colour. A ratio of 0, the fallback, never gives dying_colour for HP of 0 or more.
D3DCOLOR base_hp_drawer_t::bar_colour() const
{
    const float ratio = config::tuning_float(kDyingRatioId, 0.0f);
    const float shown = static_cast<float>(hp.shown_integer()) / static_cast<float>(std::max(maximum, 1));
    return ratio > shown ? layout->dying_colour : layout->bar_colour;
}

// Leaves the current number's digits and the bar's value alone; those belong to show_rolled_hp().
void base_hp_drawer_t::paint_hp()
{
    if (current_number)
        current_number->set_alpha(loss);
    if (maximum_number)
        maximum_number->set_number(as_number(maximum)).set_alpha(loss);
    if (bar)
        bar->set_range(0.0, std::max(maximum, 1)).set_alpha(loss);
    if (bar)
        bar->set_color(bar_colour());
    if (bar_background)
        bar_background->set_alpha(loss);
}

void base_hp_drawer_t::show_rolled_hp()
{
    const std::int32_t shown = hp.shown_integer();
    if (current_number)
        current_number->set_number(as_number(shown));
    if (bar)
        bar->set_value(shown).set_color(bar_colour());
}

// The widgets are touched only in advancing frames in which the counter reports a change.
void base_hp_drawer_t::step_hp(const core::frame_t& frame)
{
    if (frame.advancing && hp.step(frame.delta))
        show_rolled_hp();
}

std::shared_ptr<widget::image_box_t> make_portrait(std::int32_t number)
{
    imageinf_t record{};
    record.origin_x = 0.0f;
    record.origin_y = 0.0f;
    record.x1 = NAN;
    record.y1 = NAN;
    // Pads to three digits without cutting longer numbers: 7 gives "battle\ch007".
    platform::format_to(record.file_name, sizeof record.file_name, "battle\\ch%03d", number);
    return std::make_shared<widget::image_box_t>(&record, 0.0f, 0.0f, 1.0f, 1.0);
}

pc_drawer_t::pc_drawer_t(const pre_shared::self_t<pc_drawer_t>& self, core::core_t& core,
                         std::int32_t portrait_actor, std::int32_t level, double hp_value, double maximum_value,
                         bool build_now)
    : movable_widgets_drawer_t(D3DXVECTOR2(0.0f, 10.0f)),
      base_hp_drawer_t(kPlayerPanelLayout),
      portrait_actor(portrait_actor),
      level(level)
{
    frame_image = add(make_image_widget(layout->frame_image, D3DXVECTOR2(0.0f, 0.0f), 1.0, 1.0f));
    // Entered while still empty, to hold the portrait's place in the drawing order: over the frame
    // and under the level and HP widgets, whenever the portrait is made.
    portrait_group = add(make_widget_group());
    level_label = add(make_image_widget(layout->level_label_image, layout->level_label_at, 1.0, 1.0f));
    level_number = add(make_level_number(*layout));
    make_hp_widgets(children);
    // Immediate, so the panel starts at its HP instead of rolling up to it.
    set_hp(hp_value, maximum_value, true);
    if (build_now) {
        if (frame_image)
            frame_image->set_alpha(1.0);
        refresh_portrait();
        refresh_level();
        show_rolled_hp();
        refresh_hp();
    }
    enter_core(core, self);
}

void pc_drawer_t::advance(core::frame_t& frame)
{
    step_hp(frame);
    // Comes after the HP step because a vanishing slide may remove the panel here.
    step_slide(frame);
}

void pc_drawer_t::refresh_hp()
{
    paint_hp();
}

void pc_drawer_t::refresh_level()
{
    if (level_label)
        level_label->set_alpha(1.0);
    if (level_number)
        level_number->set_number(as_number(level)).set_alpha(1.0);
}

void pc_drawer_t::refresh_portrait()
{
    if (frame_image)
        frame_image->set_alpha(1.0);
    portrait.reset();
    const actorinf_t* record = find_actor_record(portrait_actor);
    // An actor without a record, or with sprite number 0, leaves the portrait empty.
    if (record != nullptr && record->sprite_number != 0)
        portrait = make_portrait(record->sprite_number);
    if (portrait)
        portrait_group->children.enter(std::shared_ptr<draw::node_t>(portrait));
}

vl_drawer_t::vl_drawer_t(const pre_shared::self_t<vl_drawer_t>& self, core::core_t& core, std::int32_t actor_id,
                         std::int32_t level, bool build_now, double hp_value, double maximum_value)
    : movable_widgets_drawer_t(D3DXVECTOR2(kOutX, -100.0f)),
      base_hp_drawer_t(kValetPanelLayout),
      frame_group(make_widget_group()),
      portrait_group(make_widget_group()),
      level_group(make_widget_group()),
      hp_group(make_widget_group()),
      level(level),
      actor_id(actor_id)
{
    // The four groups fix the drawing order once, so remaking the contents of one cannot move it
    // above or below the others.
    add(frame_group);
    add(portrait_group);
    add(level_group);
    add(hp_group);
    // Needed even without build_now: the widgets made later by refresh_hp() take their numbers
    // from here.
    set_hp(hp_value, maximum_value, true);
    if (build_now) {
        rebuild_portrait();
        refresh_level(false);
        refresh_hp(false);
    }
    enter_core(core, self);
}

void vl_drawer_t::advance(core::frame_t& frame)
{
    step_hp(frame);
    step_slide(frame);
}

void vl_drawer_t::refresh_hp(bool rebuild)
{
    if (rebuild) {
        bar_background.reset();
        maximum_number.reset();
        bar.reset();
        current_number.reset();
    }
    // Asked before make_hp_widgets() fills the gaps, since afterwards nothing is missing. New
    // widgets have no current number or bar value yet, and paint_hp() does not supply them.
    const bool made = !bar_background || !maximum_number || !bar || !current_number;
    make_hp_widgets(hp_group->children);
    if (made)
        show_rolled_hp();
    paint_hp();
}

// Without rebuild, existing widgets stay and just the number is written again, which is enough
// after a change of level.
void vl_drawer_t::refresh_level(bool rebuild)
{
    if (rebuild || !level_label) {
        level_label = make_image_widget(layout->level_label_image, layout->level_label_at, 1.0, 1.0f);
        level_group->children.enter(std::shared_ptr<draw::node_t>(level_label));
    }
    if (rebuild || !level_number) {
        level_number = make_level_number(*layout);
        level_group->children.enter(std::shared_ptr<draw::node_t>(level_number));
    }
    level_number->set_number(as_number(level));
}

void vl_drawer_t::rebuild_portrait()
{
    frame_image = make_image_widget(layout->frame_image, D3DXVECTOR2(0.0f, 0.0f), 1.0, 1.0f);
    frame_group->children.enter(std::shared_ptr<draw::node_t>(frame_image));
    const actorinf_t* record = find_actor_record(actor_id);
    // No record means no portrait; the frame is made in either case.
    portrait = record != nullptr ? make_portrait(record->sprite_number) : nullptr;
    if (portrait)
        portrait_group->children.enter(std::shared_ptr<draw::node_t>(portrait));
}

// Puts the panel into a row and remakes its contents. Rows are 26 apart from 52 down: slot 0
// stands at y 52, slot 2 at 104. An inactive or unregistered panel is left untouched.
void vl_drawer_t::place(std::int32_t slot, bool immediate)
{
    if (!active || !registered())
        return;
    const float y = static_cast<float>(slot * 26 + 52);
    // A panel whose logical place is still left of the screen edge first jumps to its row, so that
    // the slide below runs straight to the right. One already on its way in has x 0 here and
    // slides on from where it is drawn.
    if (position.x < 0.0f && !immediate)
        move_to(D3DXVECTOR2(kOutX, y), true, false);
    move_to(D3DXVECTOR2(0.0f, y), immediate, false);
    // The contents are made anew on every placement, so the current level and HP show without a
    // separate refresh.
    rebuild_portrait();
    refresh_level(true);
    refresh_hp(true);
}

}  // namespace rothmel::Interface
