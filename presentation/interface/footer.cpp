/*
 * Shows a unit's name or HP gauge at its feet, touching the widgets when something has changed.
 * The setters store values and set a part's dirty flag. On each draw(), refresh() lets step_part()
 * compare the visibility switches and turn a dirty part into widgets or remove them, then place()
 * moves the footer to the actor's projected foot point. The two static hold lists are shared by
 * all footers, and footers of one core share an input node that decides whether texts show. Actors
 * reach their footer through current_footer(), which replaces it when the display kind changes.
 */
#include "presentation/interface/footer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/settings_values.h"
#include "base/stored_values.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/input_bindings.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/screen_point.h"
#include "ui/image_box.h"
#include "ui/text_widgets.h"

namespace rothmel::Interface {
namespace {

// Draw order inside a footer: frame, then gauge, then the text on top.
constexpr std::int32_t kFrameOrder = 0;
constexpr std::int32_t kGaugeOrder = 1;
constexpr std::int32_t kTextOrder = 2;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kAlternativeNumber = 0xFFFF952B;

using hold_list_t = std::vector<std::weak_ptr<const void>>;

// The references are weak, so a hold ends by itself when its owner is destroyed and nobody has to
// unregister it.
hold_list_t& text_holds()
{
    static hold_list_t list;
    return list;
}

hold_list_t& gauge_holds()
{
    static hold_list_t list;
    return list;
}

// Trims from the back and stops at the first living hold. With holds A and B, a dead A stays in
// the list until B expires too.
void drop_expired_tail(hold_list_t& list)
{
    while (!list.empty() && list.back().expired())
        list.pop_back();
}

void append_hold(hold_list_t& list, const std::weak_ptr<const void>& holder)
{
    if (holder.expired())
        return;
    drop_expired_tail(list);
    list.push_back(holder);
}

bool hold_lives(hold_list_t& list)
{
    // After the trim the last entry is alive if there is one, so a non-empty list proves a living
    // hold without a scan.
    drop_expired_tail(list);
    return !list.empty();
}

struct gauge_images_t {
    std::int32_t frame;
    std::int32_t gauge;
};

// Kinds without a case share images 1214 and 1224. The alternative look lies five numbers further
// on: kind 9 gives 1216 and 1226, or 1221 and 1231.
gauge_images_t gauge_images(std::int32_t kind, bool alternative)
{
    gauge_images_t images{1214, 1224};
    switch (kind) {
    case 8: images = {1215, 1225}; break;
    case 9:
    case 10:
    case 11: images = {1216, 1226}; break;
    case 12: images = {1213, 1223}; break;
    case 13: images = {1212, 1222}; break;
    default: break;
    }
    if (alternative) {
        images.frame += 5;
        images.gauge += 5;
    }
    return images;
}

// Zero at a logical pixel scale of 1, 3.25 at a scale of 2. The text subtracts it from its y while
// frame and gauge add it.
float part_lift()
{
    return (logical_pixel_scale() - 1.0f) * 3.25f;
}

std::u16string decimal_text(std::int32_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

template <class Widget>
void add_child(footer_t& footer, const std::shared_ptr<Widget>& widget, std::int32_t order)
{
    widget->order = order;
    footer.children.add(std::shared_ptr<draw::node_t>(widget));
}

}  // namespace

void footer_t::text_t::clear()
{
    widget.reset();
}

bool footer_t::text_t::update(footer_t& footer, std::int32_t value)
{
    if (value == 0) {
        clear();
        return false;
    }
    bool made = false;
    if (!widget) {
        // Small text starts at y = 3 * 125 / 100 = 3.75 before the lift, other text at 0.
        const float y = (small ? 3.0f : 0.0f) * 125.0f / 100.0f - part_lift();
        widget = std::make_shared<widget::font_text_t>(small ? 12u : 15u, 0.0f, y, kWhite, 1.0);
        widget->set_align(0, -1);
        widget->style = widget::kOutlineText;
        add_child(footer, widget, kTextOrder);
        made = true;
    }
    if (widget->text() != text)
        widget->set_text(text);
    widget->set_color(colour);
    return made;
}

void footer_t::hp_t::clear()
{
    frame.reset();
    gauge.reset();
}

bool footer_t::hp_t::update(footer_t& footer, std::int32_t value)
{
    if (value == 0) {
        clear();
        return false;
    }
    // The image numbers are used just when the widgets are made, so a change of the alternative
    // look has to call clear() first, as set_hp() does.
    const gauge_images_t images = gauge_images(value, alternative);
    bool made = false;
    if (!frame) {
        frame = std::make_shared<widget::image_box_t>(images.frame, 0.0f, part_lift(), 1.0f, 1.0);
        add_child(footer, frame, kFrameOrder);
        made = true;
    }
    if (!gauge) {
        gauge = std::make_shared<widget::image_gauge_t>(images.gauge, widget::kRight, 0.0f, part_lift(), 1.0f, 1.0);
        // The range matches the percentage that set_hp() gives the animator.
        gauge->set_range(0.0, 100.0);
        add_child(footer, gauge, kGaugeOrder);
        made = true;
    }
    gauge->set_value(truncate_to_int32(animator.value));
    return made;
}

void footer_t::hp_t::advance(core::frame_t& step)
{
    // A change reported by the animator marks the part dirty, so that the next step_part() passes
    // the new value to the gauge widget.
    const step_time_t time = step_time(step);
    if (time.runs && animator.advance(time.dt))
        dirty = true;
}

void footer_t::input_t::input(core::frame_t&)
{
    refresh();
}

void footer_t::input_t::refresh()
{
    // One of the three is enough. hold_lives() also trims its list, which is skipped while the
    // option or the key already answers.
    shown = mainSettings.BtlTextVisible != 0 || QueryInputBinding() || hold_lives(text_holds());
}

footer_t::footer_t(const std::shared_ptr<actor_t>& actor, std::int32_t kind)
    : draw::has_children_t(kFooterDrawOrder, 0.0f),
      kind(kind),
      gauge_kind(kind >= 6 && kind <= 13),
      numbered_kind(kind >= 6 && kind <= 11),
      kind2(kind == 2),
      input(footer_shared_input(actor->implement.core)),
      actor_(actor),
      implement_(actor->implement)
{
    // The text follows the input node from the first step_part() on, whatever its starting value.
    // The gauge of a gauge kind gets no input node, so its shown flag stays true and the option,
    // key and text holds do not affect it.
    text_state = {gauge_kind, input, false};
    gauge_state = {gauge_kind, gauge_kind ? nullptr : input, false};
}

bool footer_t::host_bit() const
{
    return (implement_.presentation_state & kFooterHostBit) != 0;
}

void footer_t::set_name(const std::u16string& name)
{
    gauge.reset();
    set_text(name, false, kWhite);
}

void footer_t::set_hp(const actorinf_t& record, std::int32_t mode, double maximum, double current)
{
    if (record.actor_flags & kFlagDisplayKind3)
        return;
    // A maximum of at least 1 rules out a division by zero, and a current value below 1 counts as
    // 0. 50 of 200 gives 25 percent, 350 of 200 gives 100.
    const double m = maximum >= 1.0 ? maximum : 1.0;
    const double v = current >= 1.0 ? std::min(current, m) : 0.0;
    const std::int32_t percent = truncate_to_int32(v * 100.0 / m);
    const bool alternative = mode == 1;
    if (!gauge) {
        gauge = std::make_shared<hp_t>();
        gauge->alternative = alternative;
        gauge->animator.set(percent, true);
        implement_.core.advancers.add(std::shared_ptr<advancer::node_t>(gauge));
    } else {
        gauge->animator.set(percent, false);
        if (gauge->alternative != alternative) {
            gauge->alternative = alternative;
            gauge->clear();
            gauge->dirty = true;
        }
    }
    if (!numbered_kind)
        return;
    // Taken from the value, not the percentage: 1.9 of 250 shows the number 1 although the
    // percentage truncates to 0.
    const std::int32_t n = v < 1.0 ? 0 : std::max(1, truncate_to_int32(v));
    set_text(decimal_text(n), true, alternative ? kAlternativeNumber : kWhite);
}

void footer_t::set_mark(std::int32_t number, bool on)
{
    // Must precede the shift: shifting a 32-bit value by a negative count or by 32 or more is
    // undefined.
    if (number < 0 || number > 31)
        return;
    const std::uint32_t bit = 1u << number;
    marks = on ? marks | bit : marks & ~bit;
}

bool footer_t::mark(std::int32_t number) const { return number >= 0 && number <= 31 && (marks >> number & 1u) != 0; }

void footer_t::set_text(const std::u16string& value, bool small, D3DCOLOR colour)
{
    if (!text) {
        // A new part starts dirty, so this branch need not set the flag.
        text = std::make_shared<text_t>();
        text->text = value;
        text->small = small;
        text->colour = colour;
        return;
    }
    if (text->text == value && text->small == small && text->colour == colour)
        return;
    text->text = value;
    text->small = small;
    text->colour = colour;
    text->dirty = true;
}

// The state is kept up to date even when part is null. The result says whether the part has a
// widget, which refresh() uses to decide on placement.
bool footer_t::step_part(part_state_t& state, drawer_t* part)
{
    const bool host = host_bit();
    if (state.input && state.shown != state.input->shown) {
        state.shown = state.input->shown;
        // Stored here too, so that when both switches change together the next step does not mark
        // the part dirty a second time.
        state.host_bit = host;
        if (part)
            part->dirty = true;
    } else if (kind2 && state.host_bit != host) {
        state.host_bit = host;
        if (part)
            part->dirty = true;
    }
    if (part && part->dirty) {
        part->dirty = false;
        // A hidden part is updated with 0 and drops its widgets. HP changes during a gauge hold
        // still set dirty but end here as hidden.
        const bool hidden = !state.shown || (kind2 && !host) || (part == gauge.get() && gauge_held);
        part->update(*this, hidden ? 0 : kind);
    }
    return part && part->has_widget();
}

void footer_t::check_gauge_hold()
{
    if (!gauge_held || hold_lives(gauge_holds()))
        return;
    // Setting dirty along with this makes step_part() rebuild the gauge within the same refresh().
    gauge_held = false;
    if (gauge)
        gauge->dirty = true;
}

void footer_t::place(actor_t& actor)
{
    const D3DXVECTOR3 p = actor.position();
    // Projects the floor below the actor, at height 0.05 whatever the actor's own y is.
    const D3DXVECTOR3 foot = project_to_window({p.x, 0.05f, p.z});
    if (!depth_visible(foot.z)) {
        opacity = 0.0;
        return;
    }
    set_order(actor.top_layer ? kTopFooterDrawOrder : kFooterDrawOrder, depth);
    const auto x = static_cast<std::int32_t>(std::nearbyint(foot.x));
    const auto y = static_cast<std::int32_t>(std::nearbyint(foot.y));
    // Comparing whole pixels saves a new bone for smaller movements. placed_ covers the first
    // call, where a foot at (0, 0) would match the initial x_ and y_ and get no bone.
    if (!placed_ || x != x_ || y != y_) {
        placed_ = true;
        x_ = x;
        y_ = y;
        const float d = gauge_kind ? 10.0f : -4.0f;
        const D3DXVECTOR2 at = window_to_logical(static_cast<float>(x), static_cast<float>(y) + d);
        bone = make_translation_bone(at.x, at.y);
    }
    opacity = actor.puppet ? actor.puppet->alpha : 1.0;
}

void footer_t::draw(draw::context_t& parent)
{
    // Has to come before the children are drawn, so that widgets made or dropped now already count
    // for this frame.
    refresh();
    has_children_t::draw(parent);
}

void footer_t::refresh()
{
    check_gauge_hold();
    const bool text_shown = step_part(text_state, text.get());
    const bool gauge_shown = step_part(gauge_state, gauge.get());
    if (text_shown || gauge_shown) {
        if (const std::shared_ptr<actor_t> actor = actor_.lock()) {
            place(*actor);
        } else {
            if (text)
                text->clear();
            if (gauge)
                gauge->clear();
        }
    }
}

std::shared_ptr<footer_t> make_footer(const std::shared_ptr<actor_t>& actor, std::int32_t kind)
{
    auto footer = std::make_shared<footer_t>(actor, kind);
    actor->implement.core.draw_nodes.add(std::shared_ptr<draw::node_t>(footer));
    return footer;
}

std::shared_ptr<footer_t::input_t> footer_shared_input(core::core_t& core)
{
    // A single weak slot: a call for another core makes a new node and takes the slot over. The
    // footers keep the node alive through their input member.
    static std::weak_ptr<footer_t::input_t> cached;
    if (std::shared_ptr<footer_t::input_t> live = cached.lock(); live && live->core == &core)
        return live;
    auto made = std::make_shared<footer_t::input_t>(core);
    // Fills in shown at once, so a new footer need not wait for the next input pass.
    made->refresh();
    core.inputters.add(std::shared_ptr<inputter::node_t>(made));
    cached = made;
    return made;
}

void footer_text_hold(const std::weak_ptr<const void>& holder)
{
    append_hold(text_holds(), holder);
}

void hold_gauges(implement_t& implement, const std::weak_ptr<const void>& holder)
{
    append_hold(gauge_holds(), holder);
    for (auto& [id, actor] : implement.actors) {
        if (actor->display_kind != 12 && actor->display_kind != 13)
            continue;
        footer_t* footer = actor->footer_node.get();
        if (footer == nullptr || footer->gauge_held)
            continue;
        // The widgets go at once; the flag then keeps step_part() from rebuilding them until
        // check_gauge_hold() finds no living hold.
        footer->gauge_held = true;
        if (footer->gauge)
            footer->gauge->clear();
    }
}

}  // namespace rothmel::Interface

namespace rothmel::Interface {

footer_t& actor_t::current_footer()
{
    // A footer's kind is const, so a changed display kind needs a new footer. Text, gauge and
    // marks of the old one do not carry over.
    if (footer_node && footer_node->kind != display_kind)
        footer_node.reset();
    if (!footer_node)
        footer_node = make_footer(shared_self(), display_kind);
    return *footer_node;
}

void actor_t::footer_name(const std::u16string& text)
{
    current_footer().set_name(text);
}

void actor_t::footer_hp(std::int32_t mode, double maximum, double current)
{
    current_footer().set_hp(*record_, mode, maximum, current);
}

void actor_t::footer(const std::u16string& text, std::int32_t mode, double maximum, double current)
{
    if (record_->actor_flags & kFlagDisplayKind3)
        footer_name(text);
    else
        footer_hp(mode, maximum, current);
}

}  // namespace rothmel::Interface
