// Facial expressions: a puppet's face is one material of its model whose texture is swapped.
// Callers ask for a face for as long as they hold the returned request; the newest live request
// shows, else the default face, else an alternative from the fallbacks, else the model's own
// texture. Animated faces step their frames with the puppet.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

#include "framework/texture.h"
#include "presentation/puppet/definition.h"

namespace rothmel::puppet {

using face_texture_t = std::shared_ptr<graphic::texture_t>;

struct face_frame_t {
    double duration = 0.0;
    face_texture_t texture;
};

// A face slot: none, a still texture, or animation frames.
using face_slot_t = std::variant<std::monostate, face_texture_t, std::vector<face_frame_t>>;

// The frames of an animated face over its loaded pictures: frames without time are skipped, a
// frame whose picture did not load repeats the one before (at first `own`), and a frame showing
// the same texture as the one before lengthens it.
std::vector<face_frame_t> build_face_frames(const face_anime_t& anime, const std::vector<face_texture_t>& pictures,
                                            const face_texture_t& own);

class face_t {
public:
    // Face number shown when neither a request nor the default names one.
    static constexpr std::int32_t kNeutralFace = 5;

    // apply: sets a texture on the model's face material.
    face_t(std::vector<face_slot_t> table, face_texture_t own_texture, std::function<void(const face_texture_t&)> apply);

    std::shared_ptr<std::int32_t> request(std::int32_t face);
    // -1 nothing to show, 0 unchanged, 1 shown.
    std::int32_t select(std::int32_t face);
    void reselect();
    void tick(double dt);

    std::int32_t current() const { return current_; }
    const face_texture_t& applied() const { return applied_; }

    std::shared_ptr<const std::map<std::int32_t, std::vector<std::int32_t>>> fallbacks;
    std::int32_t default_face = -1;
    bool locked = false;

private:
    void apply(const face_texture_t& texture);

    std::vector<face_slot_t> table_;
    face_texture_t own_texture_;
    std::function<void(const face_texture_t&)> apply_;
    std::deque<std::weak_ptr<std::int32_t>> requests_;
    std::int32_t current_ = -1;
    face_texture_t applied_;
    const std::vector<face_frame_t>* playing_ = nullptr;
    std::size_t frame_ = 0;
    double timer_ = 0.0;
};

}  // namespace rothmel::puppet
