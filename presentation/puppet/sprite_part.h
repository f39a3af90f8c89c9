// A puppet's sprite body: its animations come in direction variants ("RUN_0" .. "RUN_4", or
// "RUN_00" .. "RUN_04" for the "s" group), of which the facing picks one, mirrored for the
// directions the sprite does not draw.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "presentation/puppet/holder.h"
#include "presentation/puppet/scene_fog.h"
#include "script/sprite/sprite.h"

namespace rothmel::puppet {

class sprite_part_t final : public holder_t {
public:
    // name_format 0 names variants "%s_<d>", 1 "%s_0<d>". The part owns the sprite.
    sprite_part_t(sprite::ISprite* sprite, std::int32_t name_format);
    ~sprite_part_t() override;
    // The sprite file "sprite\<name>.spr"; a part without a sprite when it cannot be read.
    static std::unique_ptr<sprite_part_t> load(const name_t& name, std::int32_t name_format);

    double variant_length(const name_t& name) const override;
    double length(const name_t& name) const override;
    bool play(const name_t& name, double rate, bool random_phase) override;
    bool play_from(const name_t& name, double rate, double start) override;
    bool play_counted(const name_t& name, double rate, double start, std::int32_t count) override;
    void stop() override;
    void advance(double dt) override;
    void place(const part_pose_t& pose) override;
    // Each layer draws the cells of its blend: the opaque layer (or the translucent one for a
    // late body) in two passes, opaque texels writing depth and translucent ones blended over
    // them; the additive cells at the partner placement when the puppet keeps one.
    void draw_part(const render::param_t& param, std::uint32_t alpha, render_owner_t& owner) override;
    bool fog_fade() const override { return fog_fade_; }
    void set_fog_fade(bool on) override { fog_fade_ = on; }
    bool late_pass() const override { return late_pass_; }
    void set_late_pass(bool on) override { late_pass_ = on; }
    // Recomputes the facing when its inputs changed and switches the variant of a new direction
    // at the same time of the animation; sets the sprite's mirroring.
    void apply_facing();
    // Its own copy of the sprite at the same animation time and facing.
    std::unique_ptr<holder_t> clone() const override;

    sprite::ISprite* sprite() const { return sprite_; }
    std::int32_t variant_mode() const { return variant_mode_; }
    std::int32_t direction() const { return direction_; }
    bool drawn_mirrored() const { return drawn_mirrored_; }

    float facing_offset = 0.017453292f;
    bool flip = false;

private:
    std::string variant(std::string_view base, std::int32_t digit) const;
    // Picks the variant mode and direction for a base name; the animation to play, or none.
    const sprite::AnimationEntry* select(const name_t& name);
    // The animation a play starts, marking the part playing; none without a sprite or animation.
    const sprite::AnimationEntry* begin_play(const name_t& name);
    void update_facing();
    bool start(const sprite::AnimationEntry* entry, std::uint32_t flags, double position);
    static int counted_end(sprite::ISprite* sprite, double, void* argument);
    // How much of the sprite shows through the scene's fog where it stands; none when it does
    // not fade or the scene has no linear fog.
    std::optional<float> fog_share(const render::param_t& param, const scene_fog_t& fog) const;
    void draw_faded(std::int32_t mode, std::optional<float> share);
    void draw_two_pass(const render::param_t& param, std::uint32_t alpha, render_owner_t& owner, const scene_fog_t& fog);
    // The two passes in fog: the texels that wrote depth are marked in the stencil inside the
    // sprite's screen rectangle and then tinted toward the fog colour.
    void draw_fogged(std::uint32_t reference, float share, const scene_fog_t& fog, const D3DVIEWPORT9& viewport);
    void draw_at_partner(const render::param_t& param, render_owner_t& owner, const scene_fog_t& fog);
    static int once_end(sprite::ISprite* sprite, double, void* argument);

    sprite::ISprite* sprite_;
    std::int32_t name_format_;
    std::int32_t variant_mode_ = 0;
    std::int32_t direction_ = -1;
    bool mirror_state_ = false;
    bool drawn_mirrored_ = false;
    std::string variant_name_;
    float last_facing_ = 3.402823e38f;
    float last_facing_offset_ = 3.402823e38f;
    std::int32_t count_ = 0;
    bool fog_fade_ = false;
    bool late_pass_ = false;
};

}  // namespace rothmel::puppet
