/*
 * Builds figures that stand on the screen from actor records. load_puppet finds the record, has
 * make_screen_shape create a sprite or model shape and register it with the core or the 3D layer,
 * and wraps it in a puppet that sets place, size and alpha. Placement goes through the screen
 * bone, so figures follow the screen's scale and origin. Record fields are read as copies through
 * record_field.
 */
#include "presentation/interface/screen_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core.h"
#include "framework/frame.h"
#include "presentation/interface/actor_table.h"
#include "framework/layer3d.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/model_figure.h"
#include "script/sprite/sprite.h"

namespace rothmel::Interface {

namespace {

// Copies the field's bytes into a local before use, so T must be trivially copyable.
template <class T>
T record_field(const T& value)
{
    T copy;
    std::memcpy(&copy, &value, sizeof copy);
    return copy;
}

sprite::ISprite* load_screen_sprite(const actorinf_t& record)
{
    // The number is padded to three digits, so 7 gives "unit\ch007". Widening one char at a time
    // is enough because the name is plain ASCII.
    char name[32];
    std::snprintf(name, sizeof name, "unit\\ch%03d", record_field(record.sprite_number));
    const std::u16string wide(name, name + std::strlen(name));
    return sprite::ISprite::Create(wide, 1);
}

void start_screen_sprite(sprite::ISprite* loaded)
{
    if (loaded == nullptr)
        return;
    // The motions are tried in order and the first one the sprite accepts is looped; if it accepts
    // none, it is left without a motion from here.
    for (const char* motion : {"STAND_1", "RUN_1", "BASIC_1"}) {
        if (loaded->SetAnimationByName(motion, sprite::kSpritePlayLoop, 0.0))
            break;
    }
    loaded->blendMode = 2;
}

constexpr std::uint8_t kBobFlag = 0x04;
constexpr std::int32_t kHudModelMode = 2;
constexpr std::int32_t kHudPlainMode = 1;

// A model figure made for a battle's facade: the HUD's model mode would show a second model, so
// the HUD shows its plain mode while the figure lives and gets its recorded mode back after.
class hud_model_puppet_t final : public puppet_ex {
public:
    // Works without a cockpit too, and then leaves the HUD alone. The shared pointer keeps the
    // cockpit alive until the destructor has used it.
    hud_model_puppet_t(std::shared_ptr<shape_t> shape, const figure_placement_t& place, double alpha,
                       std::shared_ptr<cockpit_t> cockpit)
        : puppet_ex(std::move(shape), place.at, place.size, alpha, place.pixel_scale), cockpit_(std::move(cockpit))
    {
        if (!cockpit_)
            return;
        recorded_mode_ = cockpit_->display_mode();
        if (recorded_mode_ == kHudModelMode) {
            cockpit_->set_display_mode(kHudPlainMode);
            changed_ = true;
        }
    }
    ~hud_model_puppet_t() override
    {
        if (changed_)
            cockpit_->set_display_mode(recorded_mode_);
    }

private:
    std::shared_ptr<cockpit_t> cockpit_;
    std::int32_t recorded_mode_ = kHudPlainMode;
    // Set only when the constructor really switched the mode, so a HUD that was in another mode is
    // not touched at destruction.
    bool changed_ = false;
};

}  // namespace

// Takes the scale from the bone's first diagonal element and the origin from its translation row.
// Without a bone the placement keeps its default values.
screen_placement_t screen_placement()
{
    screen_placement_t placement;
    if (const auto& bone = core::core_t::screen_bone) {
        placement.pixel_scale = bone->_11;
        placement.origin_x = bone->_41;
        placement.origin_y = bone->_42;
    }
    return placement;
}

// Rounds to the nearest step and clamps: 0.5 gives 128, and 2.0 gives 255. The negated test sends
// NaN to 0 together with negative values, before a cast that could not represent them.
std::uint8_t alpha_byte(double a)
{
    const double scaled = a * 255.0 + 0.5;
    if (!(scaled > 0.0))
        return 0;
    return static_cast<std::uint8_t>(std::min(scaled, 255.0));
}

sprite_shape_t::sprite_shape_t(const actorinf_t& record) : sprite_shape_t(load_screen_sprite(record), record) {}

// Takes ownership of the sprite, which may be null; the methods check for that, so a failed load
// leaves a shape that draws nothing.
sprite_shape_t::sprite_shape_t(sprite::ISprite* sprite, const actorinf_t& record)
    : draw::node_t(kScreenSpritePriority, 1.0f), sprite_(sprite), base_scale_(record_field(record.scale) * 0.575f)
{
    start_screen_sprite(sprite_);
}

sprite_shape_t::~sprite_shape_t()
{
    delete sprite_;
}

void sprite_shape_t::draw(draw::context_t&)
{
    if (sprite_ == nullptr || (sprite_->colour >> 24) == 0)
        return;
    // The shown flag is set just around this call, so outside it the sprite does not count as
    // shown.
    sprite_->flags |= sprite::kSpriteShown;
    sprite_->Draw(true);
    sprite_->flags &= ~sprite::kSpriteShown;
}

void sprite_shape_t::set_position(float x, float y)
{
    if (sprite_ == nullptr)
        return;
    sprite_->x = x;
    sprite_->y = y;
    sprite_->z = 0.0f;
}

void sprite_shape_t::set_scale(float s)
{
    if (sprite_ == nullptr)
        return;
    sprite_->scaleX = sprite_->scaleY = s * base_scale_;
}

void sprite_shape_t::set_alpha(double a)
{
    if (sprite_ == nullptr)
        return;
    // Replaces the top byte and keeps the colour's lower three bytes.
    sprite_->colour = (sprite_->colour & 0x00ffffffu) | (std::uint32_t{alpha_byte(a)} << 24);
}

puppet_ex::puppet_ex(std::shared_ptr<shape_t> shape, D3DXVECTOR2 position, float size, double alpha,
                     float pixel_scale)
    : shape_(std::move(shape)), position_(position), pixel_scale_(pixel_scale)
{
    if (!shape_)
        return;
    shape_->set_position(position_.x, position_.y);
    shape_->set_scale(size);
    shape_->set_alpha(alpha);
}

// Bobs the shape around position_, which itself never changes, so the offsets do not add up. The
// swing is 5 times the pixel scale to either side, 10 at a scale of 2, and the clock stands still
// while the frame is not running.
void puppet_ex::advance(core::frame_t& frame)
{
    if (!frame.running || !shape_)
        return;
    clock_ += 2.0 * frame.delta;
    shape_->set_position(position_.x, position_.y + static_cast<float>(std::cos(clock_) * 5.0 * pixel_scale_));
}

void puppet_ex::set_alpha(double a)
{
    if (shape_)
        shape_->set_alpha(a);
}

// The record's offset is scaled by the figure's full size, the given position only by the screen.
// With scale 1, pixel scale 2 and record scales 1 and 0.5, s is 1; an offset of 10, a position of
// 100 and an origin of 20 then give 10 + 200 + 20 = 230.
figure_placement_t place_figure(const actorinf_t& record, D3DXVECTOR2 position, float scale)
{
    const screen_placement_t screen = screen_placement();
    const float s = scale * screen.pixel_scale * record_field(record.scale) * record_field(record.scale_factor);
    const D3DXVECTOR2 at{s * record_field(record.screen_offset_x) + position.x * screen.pixel_scale + screen.origin_x,
                         s * record_field(record.screen_offset_y) + position.y * screen.pixel_scale + screen.origin_y};
    return {at, s, screen.pixel_scale};
}

// A sprite needs just the core's draw list. A model needs a 3D layer with a node list and is also
// added to the advancers; without that layer, or for any other kind, the result is null and
// nothing is registered.
std::shared_ptr<shape_t> make_screen_shape(const actorinf_t& record, core::core_t& core, core::has_3d_t* layer)
{
    const std::int32_t kind = record_field(record.shape_kind);
    if (kind == 'S') {
        auto shape = std::make_shared<sprite_shape_t>(record);
        core.draw_nodes.add(std::shared_ptr<draw::node_t>(shape));
        return shape;
    }
    if (kind != 'M' || layer == nullptr || layer->nodes == nullptr)
        return nullptr;
    auto shape = std::make_shared<model_shape_t>(record);
    layer->nodes->add(std::shared_ptr<render::node_t>(shape));
    core.advancers.add(std::shared_ptr<advancer::node_t>(shape));
    return shape;
}

std::shared_ptr<puppet_t> interface_t::load_puppet(core::core_t& core, core::has_3d_t* layer, interface_t* facade,
                                                   std::int32_t race, D3DXVECTOR2 position, float scale,
                                                   std::int32_t, double alpha)
{
    const actorinf_t* record = find_actor_record(race);
    if (record == nullptr)
        return nullptr;
    std::shared_ptr<shape_t> shape = make_screen_shape(*record, core, layer);
    if (!shape)
        return nullptr;
    const figure_placement_t place = place_figure(*record, position, scale);
    std::shared_ptr<puppet_ex> puppet;
    if (record_field(record->shape_kind) == 'M') {
        // Without a facade the cockpit is null, and the model figure then leaves the HUD mode as
        // it is.
        std::shared_ptr<cockpit_t> cockpit = facade != nullptr ? facade->implement().cockpit : nullptr;
        puppet = std::make_shared<hud_model_puppet_t>(std::move(shape), place, alpha, std::move(cockpit));
    } else {
        puppet = std::make_shared<puppet_ex>(std::move(shape), place.at, place.size, alpha, place.pixel_scale);
    }
    // Figures without the flag are never advanced and stay where their constructor put them.
    if ((record_field(record->actor_flags) & kBobFlag) != 0)
        core.advancers.add(std::shared_ptr<advancer::node_t>(puppet));
    return puppet;
}

}  // namespace rothmel::Interface
