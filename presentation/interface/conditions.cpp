/*
 * Shows one picture at a time from a sorted id list over an actor. The core's advance counts
 * flip_timer down and changes the picture, while its draw first calls follow, which places the
 * group from the actor's present position. The subclasses supply scale and offset, and follow must
 * call them in that order. On the actor's side, set_condition_icons creates, refills or drops the
 * group, and actor_condition defers a change of conditions until its command starts.
 */
#include "presentation/interface/conditions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core.h"
#include "framework/frame.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/command.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/screen_point.h"
#include "presentation/interface/value_animator.h"
#include "ui/image_box.h"

namespace rothmel::Interface {
namespace {

// Subtracting a frame's time from infinity leaves infinity, so a timer set to this never runs out.
constexpr double kForever = std::numeric_limits<double>::infinity();

// The binary searches below need ascending ids, and a size of 1 must mean a single picture: {7, 3,
// 7} becomes {3, 7}.
void sort_unique(std::vector<std::int32_t>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

template <class T>
std::shared_ptr<T> register_group(std::shared_ptr<T> group, core::core_t& core)
{
    core.advancers.add(std::shared_ptr<advancer::node_t>(group));
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(group));
    return group;
}

}  // namespace

// The timer starts expired, so a group built without ids shows a picture at the first running
// advance after set_ids gives it some.
patapata_images_t::patapata_images_t(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids)
    : advancer::node_t(0), draw::has_children_t(kConditionsDrawOrder, 0.0f), flip_timer(-1.0), actor_(actor),
      ids_(std::move(ids))
{
    sort_unique(ids_);
}

patapata_images_t::~patapata_images_t() = default;

void patapata_images_t::show_first()
{
    if (ids_.empty())
        return;
    // {-3, 4, 9} starts at 4; {-3, -1} has nothing above 0 and starts at -3.
    const auto above = std::upper_bound(ids_.begin(), ids_.end(), 0);
    current_ = above != ids_.end() ? *above : ids_.front();
    set_image(make_image_box(current_), ids_.size() == 1);
}

// Picture and timer stay as they are, so current_ may be missing from the new list until the next
// flip.
void patapata_images_t::set_ids(std::vector<std::int32_t> ids)
{
    sort_unique(ids);
    ids_ = std::move(ids);
}

void patapata_images_t::set_image(std::shared_ptr<widget::image_box_t> box, bool one_only)
{
    flip_timer = one_only ? kForever : kFlipSeconds;
    if (shown_)
        children.remove(shown_.get());
    shown_ = std::move(box);
    children.add(std::shared_ptr<draw::node_t>(shown_));
}

void patapata_images_t::next_image()
{
    if (ids_.empty())
        return;
    if (ids_.size() == 1) {
        current_ = ids_.front();
        set_image(make_image_box(current_), true);
        return;
    }
    // The search goes by value, so current_ need not be in the list: in {2, 5, 9}, 5 leads to 9, a
    // removed 6 also leads to 9, and 9 wraps round to 2.
    const auto above = std::upper_bound(ids_.begin(), ids_.end(), current_);
    current_ = above != ids_.end() ? *above : ids_.front();
    set_image(make_image_box(current_), false);
}

void patapata_images_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (!time.runs)
        return;
    flip_timer -= time.dt;
    // At most one flip per call: set_image restarts the full interval, so a long frame skips no
    // picture.
    if (flip_timer <= 0.0)
        next_image();
}

void patapata_images_t::follow()
{
    const std::shared_ptr<actor_t> held = actor_.lock();
    if (!held)
        return;
    actor_t& actor = *held;
    const float h = actor.height();
    const D3DXVECTOR3 p = actor.position();
    // The width of one cell is measured at this height: 0 for a unit of 1 cell, two cell sizes for
    // one of 3.
    const float lift = static_cast<float>(actor.cells - 1) * kCellSize;
    const D3DXVECTOR3 a = project_to_window(p);
    const D3DXVECTOR3 b = project_to_window({p.x, p.y + h, p.z});
    const D3DXVECTOR3 c = project_to_window({p.x, p.y + lift, p.z});
    const D3DXVECTOR3 d = project_to_window({p.x + kCellSize, p.y + lift, p.z});
    if (!depth_visible(b.z)) {
        opacity = 0.0;
        return;
    }
    set_order(kConditionsDrawOrder, b.z);
    const float s = scale(std::fabs(d.x - c.x));
    const auto x = static_cast<std::int32_t>(std::nearbyint(a.x));
    const auto y = static_cast<std::int32_t>(std::nearbyint(a.y));
    // Whole pixels spare the bone from movements that round to the same pixel; placed_ forces the
    // first computation, when the zeroed cache could match by chance.
    if (!placed_ || s != cached_scale_ || h != cached_height_ || x != cached_x_ || y != cached_y_) {
        placed_ = true;
        cached_scale_ = s;
        cached_height_ = h;
        cached_x_ = x;
        cached_y_ = y;
        const D3DXVECTOR2 at = window_to_logical(static_cast<float>(x), static_cast<float>(y));
        const D3DXVECTOR2 off = offset(s, h);
        bone = scaled_translation_bone(s, at.x + off.x, at.y + off.y);
    }
    opacity = actor.puppet ? actor.puppet->alpha : 1.0;
}

// Following here rather than in advance keeps the group on its actor while time stands.
void patapata_images_t::draw(draw::context_t& parent)
{
    follow();
    has_children_t::draw(parent);
}

conditions_t::conditions_t(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids)
    : patapata_images_t(actor, std::move(ids))
{
    show_first();
}

float conditions_t::scale(float cell_width)
{
    return cell_width / 128.0f / (logical_pixel_scale() * 125.0f / 100.0f);
}

D3DXVECTOR2 conditions_t::offset(float s, float height)
{
    return {50.0f * s, -22.5f * height * s};
}

manpu_t::manpu_t(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids, float size)
    : patapata_images_t(actor, std::move(ids)), size(size)
{
    show_first();
}

float manpu_t::scale(float cell_width)
{
    k = size / 80.0f;
    return k * cell_width / (logical_pixel_scale() * 125.0f / 100.0f);
}

D3DXVECTOR2 manpu_t::offset(float s, float height)
{
    // Dividing by k, which scale has just stored, takes the symbol size out again. For a 160 pixel
    // cell at pixel scale 1, size 80 gives s = 128 and size 40 gives s = 64, but t is 4/3 both
    // times.
    const float t = s / (96.0f * k);
    return {-35.0f * t, -22.5f * height * t};
}

std::shared_ptr<conditions_t> make_conditions(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids)
{
    return register_group(std::make_shared<conditions_t>(actor, std::move(ids)), actor->implement.core);
}

std::shared_ptr<manpu_t> make_manpu(const std::shared_ptr<actor_t>& actor, std::vector<std::int32_t> ids, float size)
{
    return register_group(std::make_shared<manpu_t>(actor, std::move(ids), size), actor->implement.core);
}

}  // namespace rothmel::Interface

namespace rothmel::Interface {

void actor_t::set_condition_icons(std::vector<std::int32_t> icons)
{
    if (icons.empty()) {
        conditions.reset();
        return;
    }
    if (!conditions) {
        conditions = make_conditions(shared_self(), std::move(icons));
        return;
    }
    conditions->set_ids(std::move(icons));
    const std::vector<std::int32_t>& ids = conditions->ids();
    // A timer above 1 is the endless one of a single picture and would block the new list, so {3}
    // to {3, 8} flips to 8 at once. A picture that is still listed otherwise finishes its
    // interval.
    if (conditions->flip_timer > 1.0 || !std::binary_search(ids.begin(), ids.end(), conditions->current())) {
        conditions->flip_timer = -1.0;
        conditions->next_image();
    }
}

driver::node_ptr interface_t::actor_condition(unit_id_t unit, std::vector<std::int32_t> icons,
                                              std::vector<presentation::aura_request_t> auras) const
{
    std::vector<condition_aura_entry_t> entries;
    for (const presentation::aura_request_t& aura : auras)
        entries.push_back({aura.kind, aura.a, aura.b});
    return make_actor_callback(raw_, unit, [icons = std::move(icons), entries = std::move(entries)](actor_t& actor) {
        actor.set_conditions(icons, entries);
    });
}

}  // namespace rothmel::Interface
