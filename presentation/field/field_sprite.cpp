/*
 * Shows a field object as a sprite whose animation depends on the angle between its yaw and the
 * field camera's. Update runs the timeline, asks visible_motion for the name and mirroring, starts
 * the animation when that name changes, then advances the sprite and copies the object's placement
 * and colour into it. Draw uses what the last Update left in the sprite, so a new position or
 * colour shows only after another Update.
 */
#include "presentation/field/field_sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <strings.h>

#include "graphics/field/field_setting.h"
#include "presentation/field/field_timeline.h"
#include "presentation/field/sprite_direction.h"
#include "presentation/field/texture_quality.h"
#include "script/sprite/sprite.h"

namespace senvaro {
namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kDegrees = 57.295776f;
constexpr float kPixelsPerUnit = 40.0f;
constexpr std::int32_t kSpriteLayer = 1;

std::uint32_t argb_of(const float4& colour)
{
    return ColourByte(colour[3]) << 24 | ColourByte(colour[0]) << 16 | ColourByte(colour[1]) << 8 |
           ColourByte(colour[2]);
}

bool same_text(const std::string& a, const std::string& b, std::size_t length)
{
    return a.size() >= length && b.size() >= length && strncasecmp(a.c_str(), b.c_str(), length) == 0;
}

int go_on(sprite::ISprite*, double, void*) { return 1; }
int go_on_label(sprite::ISprite*, int, void*) { return 1; }

}  // namespace

bool CSpriteObj::Load(const char16_t* name)
{
    Unload();
    sprite::ISprite* made = nullptr;
    {
        const scoped_texture_quality_t quality(texture_quality_t::sprite);
        made = sprite::ISprite::Create(name, 1);
    }
    if (made == nullptr)
        return false;
    sprite_.reset(made);
    sprite_->pixelsPerUnit = kPixelsPerUnit;
    return true;
}

void CSpriteObj::SetMotion(const char* name, bool loop, double start)
{
    requested_ = name != nullptr ? name : "";
    // Kept until start hands them over, so a new loop value alone does not touch an animation
    // already running.
    play_flags_ = sprite::kSpriteShown | sprite::kSpritePlaying | (loop ? sprite::kSpriteLooping : 0u);
    // A negative dt gives a scaled time of 0 and a start point of |dt|, which matters only if a
    // motion is newly started.
    Update(-start);
}

double CSpriteObj::GetMotionLength(const char* name) const
{
    if (!sprite_ || sprite_->data == nullptr)
        return 0.0;
    // A null name means the current animation here, whereas CModelObj answers 0 for it.
    const sprite::AnimationEntry* entry = name != nullptr ? sprite_->GetAnimation(name) : sprite_->GetCurrentAnimation();
    return entry != nullptr ? entry->totalTimeMs * 0.001 : 0.0;
}

bool CSpriteObj::HasMotion(const char* name) const
{
    return sprite_ && sprite_->data != nullptr && name != nullptr && sprite_->GetAnimation(name) != nullptr;
}

// Picks the animation name for the current view and sets prefix to the length that tells motions
// apart. Each call updates last_angle_, which the next call passes to snap_view_angle, so a
// template's result can depend on the call before.
std::string CSpriteObj::visible_motion(bool& mirrored, std::size_t& prefix)
{
    const SFieldSetting* const field = ObjectFieldSetting();
    const float camera_yaw = field != nullptr ? WrapAngle(field->cameraYaw, kTurn) : 0.0f;
    // Yaw 30 degrees with the camera at 300 gives -270, wrapped to 90; a name that is no template
    // is then mirrored, as 90 is below 180.
    const float rel = WrapAngle(WrapAngle(GetYaw(), kTurn) - camera_yaw, kTurn);
    if (!is_direction_template(requested_)) {
        last_angle_ = rel;
        mirrored = rel * kDegrees < 180.0f;
        std::string name = requested_.substr(0, kLongestMotionName);
        prefix = name.size();
        return name;
    }
    std::int32_t snapped = 0;
    if (snap_view_angle(static_cast<std::int32_t>(rel * kDegrees), static_cast<std::int32_t>(last_angle_ * kDegrees),
                        snapped))
        last_angle_ = static_cast<float>(snapped) / kDegrees;
    else
        last_angle_ = rel;
    const sprite_variant_t variant = sprite_variant(info.direction_mode, WrapAngle(last_angle_ * kDegrees, 360.0f));
    mirrored = variant.mirrored;
    std::string name = direction_motion_name(requested_, variant.index);
    // The last two characters are left out, so an eight-character name is compared on its first 6
    // when Update looks for a mere turn.
    prefix = name.size() >= 2 ? name.size() - 2 : 0;
    return name;
}

void CSpriteObj::start(const std::string& name, double at)
{
    sprite_->SetAnimationByName(name, play_flags_, at);
    applied_ = name;
}

void CSpriteObj::Update(double dt)
{
    if ((flags & kObjectUpdated) == 0 || !sprite_)
        return;
    const double scaled = time_scale * std::max(dt, 0.0);
    const double start_at = std::fabs(dt);
    if (scaled > 0.0)
        RunObjectTimeline(shared_from_this(), scaled);
    bool mirrored = false;
    std::size_t prefix = 0;
    const std::string name = visible_motion(mirrored, prefix);
    // Equal sizes are required too, since same_text alone would accept a longer applied_ that
    // merely begins with the name.
    const bool same = !applied_.empty() && applied_.size() == name.size() && same_text(applied_, name, name.size());
    if (!requested_.empty() && !same) {
        // Only the direction changed: the animation goes on from where it was.
        const bool turned = !applied_.empty() && same_text(applied_, name, prefix);
        start(name, turned ? sprite_->elapsed : start_at);
    }
    sprite_->endCallback = &go_on;
    sprite_->endArgument = this;
    sprite_->labelCallback = &go_on_label;
    sprite_->labelArgument = this;
    // Set after any start, since play_flags_ carries no mirror bit.
    sprite_->flags = mirrored ? sprite_->flags | sprite::kSpriteMirrorX : sprite_->flags & ~sprite::kSpriteMirrorX;
    sprite_->Advance(scaled);
    sprite_->x = position[0] + offset[0];
    sprite_->y = position[1] + offset[1] + info.height_offset;
    sprite_->z = position[2] + offset[2];
    sprite_->scaleX = scale[0] * info.base_scale;
    sprite_->scaleY = scale[1] * info.base_scale;
    sprite_->colour = argb_of(colour);
    sprite_->rotation = rotation[2];
}

void CSpriteObj::Draw(std::int32_t subpass, std::int32_t layer)
{
    if ((flags & kObjectDrawn) == 0 || !sprite_ || layer != kSpriteLayer)
        return;
    // A see-through sprite sits out subpass 0 and draws both passes together in subpass 1; an
    // opacity of 0.5 gives alpha 128 and takes this path. An opaque one draws just the subpass it
    // is given.
    if ((sprite_->colour >> 24) < 255) {
        if (subpass == 0)
            return;
        if (subpass == 1) {
            sprite_->Draw3D(0);
            sprite_->Draw3D(1);
            return;
        }
    }
    sprite_->Draw3D(subpass);
}

}  // namespace senvaro
