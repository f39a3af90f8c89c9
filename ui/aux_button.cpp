/*
 * Runs a small button placed at a menu's edge: draw puts the image at the anchor its traits choose
 * and records where it was shown, and input tests the pointer against that record, so drawing has
 * to come first. Input moves the state between idle, hover, pressed and pressed outside, and saves
 * it through the traits so a new button can take up a press. The traits decide whether a press,
 * hold or release fires.
 */
#include "ui/aux_button.h"

#include "framework/draw_bone.h"
#include "framework/node_families.h"
#include "ui/grid_menu.h"
#include "ui/widget_step.h"

namespace rothmel::widget::menu {
namespace {

// The pointer shape of active menu parts.
constexpr core_list::CSRTYPE kMenuPointer = 2;

bool Inside(const D3DRECTF& r, D3DXVECTOR2 p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

D3DXVECTOR2 close_traits_t::anchor(menu2::CMenu2& menu, const D3DRECTF&) const
{
    return {menu.position().x + menu.view_size().x, menu.position().y};
}

D3DXVECTOR2 left_traits_t::anchor(menu2::CMenu2& menu, const D3DRECTF& area) const
{
    return {menu.position().x, (area.top + area.bottom) * 0.5f};
}

D3DXVECTOR2 right_traits_t::anchor(menu2::CMenu2& menu, const D3DRECTF& area) const
{
    return {menu.position().x + menu.view_size().x, (area.top + area.bottom) * 0.5f};
}

// A null storage gets a fresh one; passing an existing one carries the repeat timing over.
repeatable_traits_t::repeatable_traits_t(std::shared_ptr<repeat_storage_t> storage, double delay, double interval)
    : storage_(storage ? std::move(storage) : std::make_shared<repeat_storage_t>()), delay_(delay), interval_(interval)
{
}

fire_t repeatable_traits_t::pressed()
{
    storage_->deadline = menu2::StepNow() + delay_;
    storage_->repeated = false;
    return {};
}

// With delay 0.5 and interval 0.1, a press at 0 first fires on the first step after 0.5, marked as
// not repeated, and then as repeated once more than 0.1 has passed since the last fire. Leaving
// the button restarts the delay and marks later fires as repeated.
fire_t repeatable_traits_t::held(bool inside)
{
    const double now = menu2::StepNow();
    if (!inside) {
        storage_->repeated = true;
        storage_->deadline = now + delay_;
        return {};
    }
    if (now <= storage_->deadline) return {};
    const fire_t result{true, storage_->repeated};
    storage_->repeated = true;
    storage_->deadline = now + interval_;
    return result;
}

// A short click fires here: inside, with no hold fire yet and the delay not run out. The infinite
// deadline keeps held from firing until the next press.
fire_t repeatable_traits_t::released(bool inside)
{
    const bool fires = inside && !storage_->repeated && menu2::StepNow() <= storage_->deadline;
    storage_->deadline = std::numeric_limits<double>::infinity();
    storage_->repeated = false;
    return {fires, false};
}

void repeatable_traits_t::reset()
{
    storage_->value = -1;
    storage_->deadline = std::numeric_limits<double>::infinity();
    storage_->repeated = false;
}

aux_button_t::aux_button_t(std::int32_t normal, std::int32_t hover, std::int32_t pressed, any::CAny value,
                           std::unique_ptr<aux_traits_t> traits)
    : traits_(std::move(traits)), value_(std::move(value))
{
    const imageinf_t* previous = nullptr;
    const std::int32_t ids[] = {normal, hover, pressed};
    for (std::size_t i = 0; i < 3; ++i) {
        const imageinf_t* record = ids[i] != 0 ? find_imageinf(ids[i]) : nullptr;
        // A missing hover or pressed image takes the one before it; a missing normal image leaves
        // slot 0 empty.
        if (record == nullptr) record = previous;
        previous = record;
        if (record != nullptr) images_[i] = std::make_unique<image_box_t>(record, 0, 0, 1, 1);
    }
    if (images_[0]) images_[3] = std::make_unique<image_box_t>(find_imageinf(normal), 0, 0, 1, 1);
    const std::int32_t stored = traits_->stored_state();
    // A stored hover is dropped, since input works it out again from the pointer.
    if (stored == kPressed || stored == kPressedOutside) state_ = stored;
}

bool aux_button_t::has_image() const { return images_[0] && images_[0]->has_texture(); }

void aux_button_t::reset()
{
    state_ = kIdle;
    traits_->store_state(kIdle);
}

image_box_t* aux_button_t::shown_image()
{
    // Slot 2 tries 1 and then 0, the others go straight to 0; the result is null when slot 0 has
    // no texture either.
    static constexpr std::size_t kFallback[4] = {0, 0, 1, 0};
    std::size_t slot = static_cast<std::size_t>(state_);
    while (!(images_[slot] && images_[slot]->has_texture()) && slot != 0) slot = kFallback[slot];
    return images_[slot] && images_[slot]->has_texture() ? images_[slot].get() : nullptr;
}

void aux_button_t::draw(menu2::CMenu2& menu)
{
    shown_ = false;
    if (!menu.IsActive() || !menu.IsFrontOfGroup()) {
        // No state has this value, so the next visible draw sees a change and requests the pointer
        // shape again if needed.
        drawn_state_ = -1;
        hit_.reset();
        pointer_request_.reset();
        return;
    }
    if (state_ != drawn_state_) {
        drawn_state_ = state_;
        if (state_ == kHover || state_ == kPressed) {
            if (!pointer_request_) pointer_request_ = core_list::request_cursor(kMenuPointer);
        } else {
            pointer_request_.reset();
        }
    }
    image_box_t* image = shown_image();
    if (image == nullptr) return;
    const D3DXVECTOR2 anchor = traits_->anchor(menu, menu.area_rect());
    image->set_position(anchor.x, anchor.y);
    draw::context_t context;
    context.init_root(GetIdentityBone());
    image->prepare(context);
    const rect_t& local = image->local_rect();
    // Taken in the idle state alone, so a hover or pressed image of another size cannot move the
    // hit area under the pointer and make the state flicker.
    if (state_ == kIdle) hit_ = D3DRECTF{anchor.x + local.left, anchor.y + local.top, anchor.x + local.right, anchor.y + local.bottom};
    image->draw(context);
    shown_ = was_shown_ = true;
}

bool aux_button_t::covers(D3DXVECTOR2 point) const { return shown_ && hit_ && Inside(*hit_, point); }

void aux_button_t::input(core::frame_t& frame, const pointer_sample_t& pointer, const handler_t& handler)
{
    if (!shown_) {
        // Hidden while pressed (another menu came in front): the press ends without firing. A
        // button not drawn yet keeps the pressed state its storage carried over.
        if (was_shown_ && (state_ == kPressed || state_ == kPressedOutside)) {
            inputter::release_pointer(frame);
            state_ = kIdle;
            traits_->store_state(state_);
        }
        return;
    }
    // Without a hit area, as after a carried-over press, a held left button counts as inside and
    // its release as outside.
    const bool on = hit_ ? Inside(*hit_, pointer.position) : pointer.left_now;
    if (state_ == kIdle || state_ == kHover) {
        // Needs the left button to go down here: dragging with it already held onto the image only
        // hovers.
        if (on && pointer.left_now && !pointer.left_before) {
            inputter::capture_pointer(frame);
            frame.input_enabled = false;
            state_ = kPressed;
            traits_->store_state(state_);
            fire(frame, traits_->pressed(), handler);
            return;
        }
        state_ = on ? kHover : kIdle;
        traits_->store_state(state_);
        return;
    }
    if (pointer.left_now) {
        state_ = on ? kPressed : kPressedOutside;
        traits_->store_state(state_);
        fire(frame, traits_->held(on), handler);
        return;
    }
    inputter::release_pointer(frame);
    frame.input_enabled = false;
    state_ = on ? kHover : kIdle;
    // Stored before fire, so the handler runs with the press already ended.
    traits_->store_state(state_);
    fire(frame, traits_->released(on), handler);
}

void aux_button_t::fire(core::frame_t& frame, fire_t result, const handler_t& handler) const
{
    if (result.fire && handler) handler(frame, value_, result.repeated);
}

}  // namespace rothmel::widget::menu
