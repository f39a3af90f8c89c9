// Full-screen pictures that blink while active (0.75 s in, 0.5 s on, 1.5 s out, 1.5 s off) and
// finish their cycle's fade once hidden: the alert with its warning sounds, and the no-sound
// picture, which silences the sound while it is shown. The sound mute ducks the effects at once
// and the music over a second, and brings both back the same way.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"

class DSSound;

namespace rothmel::core {
class core_t;
}
namespace rothmel::widget {
class image_box_t;
}

namespace rothmel::Interface {

inline constexpr std::int32_t kAlertPicture = 1300;
inline constexpr std::int32_t kMiasmaPicture = 1301;
inline constexpr std::int32_t kAnacousticPicture = 1302;

class override_image_t : public suicider::node_t, public advancer::node_t {
public:
    override_image_t(core::core_t& core, std::int32_t picture, std::int32_t priority);
    ~override_image_t() override;

    void advance(core::frame_t& frame) override;
    virtual void step(double dt) { blink(dt); }
    // One step of the blink; false once the picture has removed itself (nothing of it may be
    // touched then).
    bool blink(double dt);
    virtual void on_show(core::core_t&) {}
    virtual void on_hide() {}

    std::int32_t state = 0;
    bool active = false;
    double time = 0.0;
    double alpha = 0.0;
    std::shared_ptr<widget::image_box_t> image;
};

class alert_t final : public override_image_t, public enable_pre_shared_from_this<alert_t> {
public:
    alert_t(const pre_shared::self_t<alert_t>& self, core::core_t& core);
    ~alert_t() override;

    void step(double dt) override;
    void on_show(core::core_t& core) override;
    void on_hide() override;

    double effect_timer;
    double sound_timer;
    std::vector<DSSound*> sounds;
};

class anacoustic_t final : public override_image_t, public enable_pre_shared_from_this<anacoustic_t> {
public:
    anacoustic_t(const pre_shared::self_t<anacoustic_t>& self, core::core_t& core);

    void on_show(core::core_t& core) override;
    void on_hide() override;

    std::shared_ptr<int> mute;
};

class sound_mute_t final : public advancer::node_t,
                           public suicider::node_t,
                           public enable_pre_shared_from_this<sound_mute_t> {
public:
    struct channel_t {
        std::int32_t id = 0;
        double value = 1.0;
        void set(double next);
    };

    sound_mute_t(const pre_shared::self_t<sound_mute_t>& self, core::core_t& core);
    ~sound_mute_t() override;

    void advance(core::frame_t& frame) override;
    void step(double dt);

    std::weak_ptr<int> token;
    channel_t music_channel;
    channel_t effect_channel;
};

// A new token that keeps the process's one sound mute (made when there is none) silencing.
std::shared_ptr<int> sound_mute_acquire(core::core_t& core);

}  // namespace rothmel::Interface
