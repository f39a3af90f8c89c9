// The small image buttons beside a list menu: a close button at its top right and page buttons at
// its left and right edges. A button shows one of three pictures for its state, follows the
// mouse, and fires into its handler with a value of its own; traits decide where it sits and
// when it fires. The page buttons keep their press state in a storage the owner may hand to the
// next list menu, so a held button survives the menu being rebuilt.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <cmath>

#include "framework/core_list.h"
#include "framework/frame.h"
#include "graphics/device/texture.h"
#include "ui/any_value.h"
#include "ui/image_box.h"

namespace rothmel::menu2 {
class CMenu2;
}

namespace rothmel::widget::menu {

struct fire_t {
    bool fire = false;
    bool repeated = false;
};

class aux_traits_t {
public:
    virtual ~aux_traits_t() = default;
    // Where the button's picture is anchored for the menu's area rectangle.
    virtual D3DXVECTOR2 anchor(menu2::CMenu2& menu, const D3DRECTF& area) const = 0;
    virtual fire_t pressed() { return {}; }
    virtual fire_t held(bool) { return {}; }
    virtual fire_t released(bool inside) = 0;
    virtual void reset() {}
    virtual void store_state(std::int32_t) {}
    virtual std::int32_t stored_state() const { return 0; }
};

// Fires on release over the button.
class close_traits_t : public aux_traits_t {
public:
    D3DXVECTOR2 anchor(menu2::CMenu2& menu, const D3DRECTF& area) const override;
    fire_t released(bool inside) override { return {inside, false}; }
};

// The press state shared with the owner; it outlives the button.
struct repeat_storage_t {
    std::int32_t value = -1;
    double deadline = std::numeric_limits<double>::infinity();
    bool repeated = false;
};

// Fires on a short click and, once held past the key-repeat delay, at the repeat interval (the
// repeats flagged as such).
class repeatable_traits_t : public aux_traits_t {
public:
    explicit repeatable_traits_t(std::shared_ptr<repeat_storage_t> storage, double delay, double interval);
    fire_t pressed() override;
    fire_t held(bool inside) override;
    fire_t released(bool inside) override;
    void reset() override;
    void store_state(std::int32_t state) override { storage_->value = state; }
    std::int32_t stored_state() const override { return storage_->value; }
    const std::shared_ptr<repeat_storage_t>& storage() const { return storage_; }

private:
    std::shared_ptr<repeat_storage_t> storage_;
    double delay_;
    double interval_;
};

class left_traits_t : public repeatable_traits_t {
public:
    using repeatable_traits_t::repeatable_traits_t;
    D3DXVECTOR2 anchor(menu2::CMenu2& menu, const D3DRECTF& area) const override;
};

class right_traits_t : public repeatable_traits_t {
public:
    using repeatable_traits_t::repeatable_traits_t;
    D3DXVECTOR2 anchor(menu2::CMenu2& menu, const D3DRECTF& area) const override;
};

// What the button reads of the frame's pointer.
struct pointer_sample_t {
    D3DXVECTOR2 position{NAN, NAN};
    bool left_now = false;
    bool left_before = false;
};

class aux_button_t {
public:
    enum state_t : std::int32_t { kIdle = 0, kHover = 1, kPressed = 2, kPressedOutside = 3 };
    using handler_t = std::function<void(core::frame_t& frame, const any::CAny& value, bool repeated)>;

    // Picture ids of the image table; 0 or an unknown id reuses the picture before it.
    aux_button_t(std::int32_t normal, std::int32_t hover, std::int32_t pressed, any::CAny value,
                 std::unique_ptr<aux_traits_t> traits);

    void reset();
    // Places and draws the picture of the state, or forgets the placement while the menu is not
    // active. Only a button whose picture was drawn last takes input.
    void draw(menu2::CMenu2& menu);
    // A press over the button takes the pointer capture for the node being called and the
    // release lets go of it; both use up the frame's input.
    void input(core::frame_t& frame, const pointer_sample_t& pointer, const handler_t& handler);

    std::int32_t state() const { return state_; }
    std::int32_t state_last_drawn() const { return drawn_state_; }
    const std::optional<D3DRECTF>& hit_rect() const { return hit_; }
    bool has_image() const;
    bool shown() const { return shown_; }
    // Whether the shown button lies under the point, so the rows under it leave it the pointer.
    bool covers(D3DXVECTOR2 point) const;
    const any::CAny& value() const { return value_; }
    aux_traits_t& traits() { return *traits_; }
    // Places the hit rectangle and shows the button as drawn (for a menu drawn elsewhere).
    void set_hit_rect(const D3DRECTF& rect)
    {
        hit_ = rect;
        shown_ = has_image();
    }

    std::int32_t close_on_decide = 0;

private:
    void fire(core::frame_t& frame, fire_t result, const handler_t& handler) const;
    image_box_t* shown_image();

    std::unique_ptr<aux_traits_t> traits_;
    any::CAny value_;
    std::array<std::unique_ptr<image_box_t>, 4> images_;
    std::int32_t state_ = kIdle;
    std::int32_t drawn_state_ = -1;
    std::optional<D3DRECTF> hit_;
    bool shown_ = false;
    bool was_shown_ = false;
    std::shared_ptr<core_list::CSRTYPE> pointer_request_;
};

}  // namespace rothmel::widget::menu
