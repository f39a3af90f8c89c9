/*
 * Plays direction-dependent animations on a sprite the part owns. Each play call goes through
 * begin_play, which picks the variant for the current facing, and then start, which hands it to
 * the sprite with its playing flag cleared. Time moves only through advance, which raises that
 * flag around its own call. Placing the part first brings the facing up to date, switching the
 * variant in mid-animation if needed. Counted plays end through callbacks that receive the part as
 * their argument.
 */
#include "presentation/puppet/sprite_part.h"

#include <cfloat>
#include <cmath>

#include "base/string_cast.h"
#include "presentation/puppet/sprite_facing.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::puppet {
namespace {

double seconds_of(const sprite::AnimationEntry* entry) { return entry != nullptr ? entry->totalTimeMs * 0.001 : 0.0; }

// Uniform in [0, 0.75): where a looping animation with a random phase starts.
double random_phase_fraction()
{
    // One engine serves all parts and is seeded on the first call.
    static Xorshift::xorshift_t<64> engine = [] {
        Xorshift::xorshift_t<64> seeded;
        seeded.seed();
        return seeded;
    }();
    return (engine.next() >> 8) * (0.75 / 16777216.0);
}

}  // namespace

sprite_part_t::sprite_part_t(sprite::ISprite* sprite, std::int32_t name_format) : sprite_(sprite), name_format_(name_format)
{
    if (sprite_ != nullptr) {
        // The shown flag starts off; layer_scope_t raises it around a layer's draw, and start
        // carries its current state over to a new animation.
        sprite_->flags &= ~sprite::kSpriteShown;
        sprite_->ownerAdvanced = 1;
    }
}

sprite_part_t::~sprite_part_t()
{
    if (sprite_ != nullptr && sprite::ISprite::IsLive(sprite_))
        delete sprite_;
}

std::unique_ptr<holder_t> sprite_part_t::clone() const
{
    sprite::ISprite* copy = nullptr;
    if (sprite_ != nullptr) {
        copy = new sprite::ISprite;
        copy->CopyFrom(*sprite_);
    }
    auto part = std::make_unique<sprite_part_t>(copy, name_format_);
    // The end callbacks count this part's plays; the copy's count its own.
    if (copy != nullptr && copy->endArgument == this)
        copy->endArgument = part.get();
    part->variant_mode_ = variant_mode_;
    part->direction_ = direction_;
    part->mirror_state_ = mirror_state_;
    part->drawn_mirrored_ = drawn_mirrored_;
    part->variant_name_ = variant_name_;
    part->last_facing_ = last_facing_;
    part->last_facing_offset_ = last_facing_offset_;
    part->count_ = count_;
    part->facing_offset = facing_offset;
    part->flip = flip;
    part->playing = playing;
    part->facing = facing;
    // Comes after construction because the constructor cleared the shown flag of the copy.
    if (copy != nullptr)
        copy->flags = sprite_->flags;
    return part;
}

std::unique_ptr<sprite_part_t> sprite_part_t::load(const name_t& name, std::int32_t name_format)
{
    const std::u16string wide =
        string_cast_t<char16_t, char>::make<std::u16string>(name.c_str(), static_cast<std::int32_t>(name.size()));
    return std::make_unique<sprite_part_t>(sprite::ISprite::Create(wide, 1),
                                           name_format);
}

std::string sprite_part_t::variant(std::string_view base, std::int32_t digit) const
{
    // Digit 3 of "RUN" gives "RUN_3", or "RUN_03" in format 1. The digit must be 0 to 9, since it
    // is added to a single character.
    return std::string(base) + (name_format_ == 1 ? "_0" : "_") + static_cast<char>('0' + digit);
}

double sprite_part_t::variant_length(const name_t& name) const
{
    if (sprite_ == nullptr)
        return 0.0;
    // The first variant found stands for the whole set, with 0 tried last; a name without variants
    // gives 0 even if an animation bears the bare name.
    for (const std::int32_t digit : {1, 2, 3, 4, 0})
        if (const sprite::AnimationEntry* entry = sprite_->GetAnimation(variant(name.view(), digit)))
            return seconds_of(entry);
    return 0.0;
}

double sprite_part_t::length(const name_t& name) const
{
    return sprite_ != nullptr ? seconds_of(sprite_->GetAnimation(name.view())) : 0.0;
}

void sprite_part_t::update_facing()
{
    last_facing_ = facing;
    last_facing_offset_ = facing_offset;
    const sprite_facing_t result = sprite_facing(variant_mode_, facing + facing_offset, mirror_state_);
    direction_ = result.direction;
    mirror_state_ = result.mirrored;
    // The flip is applied only to what is drawn. mirror_state_ stays the plain result, because it
    // is fed back into sprite_facing as the previous state.
    drawn_mirrored_ = mirror_state_ != flip;
}

const sprite::AnimationEntry* sprite_part_t::select(const name_t& name)
{
    std::array<bool, 5> exists{};
    for (std::int32_t digit = 0; digit < 5; ++digit)
        exists[digit] = sprite_->GetAnimation(variant(name.view(), digit)) != nullptr;
    const std::int32_t mode = puppet::variant_mode(exists);
    if (mode != variant_mode_) {
        variant_mode_ = mode;
        direction_ = -1;
    }
    variant_name_ = name.view();
    update_facing();
    // Without a usable set of variants, the bare name itself is the animation.
    if (variant_mode_ == 0)
        return sprite_->GetAnimation(name.view());
    return sprite_->GetAnimation(variant(variant_name_, direction_));
}

bool sprite_part_t::start(const sprite::AnimationEntry* entry, std::uint32_t flags, double position)
{
    // begin_play has already marked the part playing, so a refused animation must go through stop
    // to undo that.
    if (!sprite_->SetAnimation(entry, flags | (sprite_->flags & sprite::kSpriteShown), position)) {
        stop();
        return false;
    }
    sprite_->flags &= ~sprite::kSpritePlaying;
    sprite_->flags = drawn_mirrored_ ? sprite_->flags | sprite::kSpriteMirrorX : sprite_->flags & ~sprite::kSpriteMirrorX;
    return true;
}

const sprite::AnimationEntry* sprite_part_t::begin_play(const name_t& name)
{
    const sprite::AnimationEntry* entry = sprite_ != nullptr ? select(name) : nullptr;
    if (entry != nullptr)
        playing = true;
    return entry;
}

bool sprite_part_t::play(const name_t& name, double, bool random_phase)
{
    const sprite::AnimationEntry* entry = begin_play(name);
    if (entry == nullptr)
        return false;
    // An end callback left from a counted play would otherwise stop this loop.
    sprite_->endCallback = nullptr;
    const double length = seconds_of(entry);
    const double position = random_phase && length > 0.0 && std::isfinite(length) ? length * random_phase_fraction() : 0.0;
    return start(entry, sprite::kSpritePlayLoop, position);
}

bool sprite_part_t::play_from(const name_t& name, double, double start_at)
{
    const sprite::AnimationEntry* entry = begin_play(name);
    if (entry == nullptr)
        return false;
    const double length = seconds_of(entry);
    double position = 0.0;
    // DBL_MAX or more means the end of the animation. Other starts wrap, so 5 seconds into a
    // 2-second animation begins at 1; negatives and NaN begin at 0.
    if (length > 0.0 && start_at >= DBL_MAX)
        position = length;
    else if (length > 0.0 && start_at >= 0.0)
        position = std::fmod(start_at, length);
    return start(entry, sprite::kSpritePlayLoop, position);
}

bool sprite_part_t::play_counted(const name_t& name, double, double start_at, std::int32_t count)
{
    const sprite::AnimationEntry* entry = begin_play(name);
    if (entry == nullptr)
        return false;
    const double length = seconds_of(entry);
    double position = start_at;
    double repeats = count;
    reduce_start(length, position, repeats);
    // With a whole repeat left and a position before the end, the animation loops and counted_end
    // counts it down. Otherwise it is set to play once from next_above(length), and once_end stops
    // it. Both callbacks are set before start, because a failed start calls stop, which must be
    // able to clear them.
    if (repeats >= 1.0 && length > position) {
        count_ = static_cast<std::int32_t>(repeats);
        sprite_->endCallback = counted_end;
        sprite_->endArgument = this;
        return start(entry, sprite::kSpritePlayLoop, position);
    }
    sprite_->endCallback = once_end;
    sprite_->endArgument = this;
    return start(entry, sprite::kSpritePlayOnce, next_above(length));
}

int sprite_part_t::counted_end(sprite::ISprite*, double, void* argument)
{
    auto* part = static_cast<sprite_part_t*>(argument);
    // The play now ending is counted off first: a count of 3 returns 1 twice, and the third end
    // stops the part.
    if (--part->count_ > 0)
        return 1;
    part->stop();
    return 0;
}

int sprite_part_t::once_end(sprite::ISprite*, double, void* argument)
{
    static_cast<sprite_part_t*>(argument)->stop();
    return 0;
}

void sprite_part_t::stop()
{
    playing = false;
    if (sprite_ == nullptr)
        return;
    // Dropping the callback keeps a finished count from acting on whatever plays next.
    sprite_->endCallback = nullptr;
    sprite_->flags &= ~(sprite::kSpritePlaying | sprite::kSpriteLooping);
}

void sprite_part_t::advance(double dt)
{
    if (sprite_ == nullptr || !playing)
        return;
    sprite_->flags |= sprite::kSpritePlaying;
    sprite_->Advance(dt);
    // The sprite may be gone after Advance, so its flags are touched only if it is still live.
    if (sprite::ISprite::IsLive(sprite_))
        sprite_->flags &= ~sprite::kSpritePlaying;
}

void sprite_part_t::apply_facing()
{
    // The last values start out huge, so the first call with an ordinary facing gets past this
    // test.
    if (sprite_ == nullptr || (facing == last_facing_ && facing_offset == last_facing_offset_))
        return;
    const std::int32_t before = direction_;
    update_facing();
    if (direction_ != before && variant_mode_ != 0 && playing) {
        const sprite::AnimationEntry* entry = sprite_->GetAnimation(variant(variant_name_, direction_));
        const double length = seconds_of(entry);
        if (entry != nullptr) {
            // The callback and the looping flag are carried across start, so that a counted play
            // goes on counting in the new variant. The time is folded into the new length: 2.5
            // seconds elapsed in a 1-second animation resumes at 0.5.
            const auto end = sprite_->endCallback;
            const double time = length > 0.0 ? std::fmod(sprite_->elapsed, length) : 0.0;
            const std::uint32_t looping = sprite_->flags & sprite::kSpriteLooping;
            start(entry, sprite::kSpritePlaying | looping, time);
            sprite_->endCallback = end;
        }
    }
    sprite_->flags = drawn_mirrored_ ? sprite_->flags | sprite::kSpriteMirrorX : sprite_->flags & ~sprite::kSpriteMirrorX;
}

void sprite_part_t::place(const part_pose_t& pose)
{
    if (sprite_ == nullptr)
        return;
    // Must come before the rotation is set, since the tilt changes sign with the mirroring decided
    // here.
    apply_facing();
    sprite_->x = pose.position.x;
    sprite_->y = pose.position.y;
    sprite_->z = pose.position.z;
    sprite_->scaleX = pose.scale_x;
    sprite_->scaleY = pose.scale_y;
    sprite_->colour = pose.colour;
    sprite_->rotation = drawn_mirrored_ ? -pose.tilt : pose.tilt;
    sprite_->pivotY = pose.pivot;
    if (std::isnan(pose.layout_hint))
        sprite_->flags &= ~sprite::kSpriteSubpixel;
    else
        sprite_->flags |= sprite::kSpriteSubpixel;
}

}  // namespace rothmel::puppet
