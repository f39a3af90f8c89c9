/*
 * Runs the blinking pictures on frame time and ties sounds to them. advance() passes the time to
 * step(), where blink() walks state 0 (fade in), 1 (on), 2 (fade out) and 3 (off). The active flag
 * is read in states 1 and 3, so a hidden picture removes itself in state 3, after its fade. The
 * sound mute runs apart from the pictures: it watches a token weakly, and dropping the token
 * starts the return of the sound.
 */
#include "presentation/hud/alert.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core.h"
#include "presentation/hud/hud_object.h"
#include "presentation/hud/sound_fade.h"
#include "presentation/interface/command.h"
#include "sound/sound_cache.h"
#include "sound/volume_channels.h"
#include "ui/image_box.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kAlertPriority = 4;
constexpr std::int32_t kAnacousticPriority = 5;
constexpr double kBlinkIn = 0.75;
constexpr double kBlinkOn = 0.5;
constexpr double kBlinkOut = 1.5;
constexpr double kBlinkOff = 1.5;
// Large enough that subtracting a frame's time leaves it unchanged in double precision, so a timer
// set to it does not run out.
constexpr double kNever = std::numeric_limits<double>::max();

std::weak_ptr<sound_mute_t>& current_mute()
{
    static std::weak_ptr<sound_mute_t> mute;
    return mute;
}

}  // namespace

override_image_t::override_image_t(core::core_t& core, std::int32_t picture, std::int32_t priority)
    : image(std::make_shared<widget::image_box_t>(picture, 640.0f, 360.0f, 1.0f, 1.0))
{
    image->set_alpha(0.0);
    image->set_order(priority, 1.0f);
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(image));
}

override_image_t::~override_image_t() = default;

void override_image_t::advance(core::frame_t& frame)
{
    const step_time_t t = step_time(frame);
    if (t.runs)
        step(t.dt);
}

bool override_image_t::blink(double dt)
{
    // The time restarts from zero at a change of state and the excess is dropped. In state 0, 0.3
    // s gives an alpha of 0.3 / 0.75 = 0.4; a step that reaches 0.75 s sets exactly 1.
    time += dt;
    switch (state) {
    case 0:
        alpha = time / kBlinkIn;
        if (time >= kBlinkIn) {
            alpha = 1.0;
            time = 0.0;
            state = 1;
        }
        image->set_alpha(alpha);
        break;
    case 1:
        if (!active || time >= kBlinkOn) {
            time = 0.0;
            state = 2;
        }
        break;
    case 2:
        alpha = 1.0 - time / kBlinkOut;
        if (time >= kBlinkOut) {
            alpha = 0.0;
            time = 0.0;
            state = 3;
        }
        image->set_alpha(alpha);
        break;
    default:
        if (!active) {
            suicide();
            return false;
        }
        if (time >= kBlinkOff) {
            time = 0.0;
            state = 0;
        }
        break;
    }
    return true;
}

alert_t::alert_t(const pre_shared::self_t<alert_t>& self, core::core_t& core)
    : override_image_t(core, kAlertPicture, kAlertPriority),
      enable_pre_shared_from_this<alert_t>(self),
      effect_timer(kNever),
      sound_timer(kNever)
{
    enter_core(core, self);
}

alert_t::~alert_t() { fade_out_sounds(std::move(sounds)); }

void alert_t::on_show(core::core_t&)
{
    effect_timer = 0.1;
    sound_timer = 2.0;
}

// The exchange leaves the list empty, so the destructor does not fade the same sounds a second
// time.
void alert_t::on_hide() { fade_out_sounds(std::exchange(sounds, {})); }

void alert_t::step(double dt)
{
    if (!blink(dt))
        return;
    effect_timer -= dt;
    if (effect_timer <= 0.0) {
        effect_timer = kNever;
        sound::play_system_se(u"ef026", 1.0f, 0.0f, nullptr);
    }
    sound_timer -= dt;
    // The first warning comes 2 s after on_show() and later ones 12 s apart; a timer that runs out
    // while inactive plays nothing.
    if (sound_timer <= 0.0 && active) {
        sound_timer = 12.0;
        std::vector<DSSound*> played;
        sound::play_system_se(u"sc700", 1.0f, 0.0f, &played);
        release_sounds(sounds);
        sounds = std::move(played);
    }
}

anacoustic_t::anacoustic_t(const pre_shared::self_t<anacoustic_t>& self, core::core_t& core)
    : override_image_t(core, kAnacousticPicture, kAnacousticPriority), enable_pre_shared_from_this<anacoustic_t>(self)
{
    enter_core(core, self);
}

void anacoustic_t::on_show(core::core_t& core)
{
    if (!mute)
        mute = sound_mute_acquire(core);
}

void anacoustic_t::on_hide() { mute.reset(); }

void sound_mute_t::channel_t::set(double next)
{
    value = next;
    if (id != 0 && !std::isnan(next))
        sound::set_volume_channel(id, next);
}

sound_mute_t::sound_mute_t(const pre_shared::self_t<sound_mute_t>& self, core::core_t& core)
    : enable_pre_shared_from_this<sound_mute_t>(self)
{
    music_channel.id = sound::register_volume_channel(true, false);
    effect_channel.id = sound::register_volume_channel(false, true);
    enter_core(core, self);
}

sound_mute_t::~sound_mute_t()
{
    sound::unregister_volume_channel(music_channel.id);
    sound::unregister_volume_channel(effect_channel.id);
    // Sent after both channels are unregistered, for a mute that ends with the music still
    // lowered.
    if (music_channel.value < 1.0)
        sound::send_music_volume();
}

void sound_mute_t::advance(core::frame_t& frame)
{
    const step_time_t t = step_time(frame);
    if (t.runs)
        step(t.dt);
}

void sound_mute_t::step(double dt)
{
    // While the token lives, the music falls by dt a step, from 1.0 to 0.75 after 0.25 s, and the
    // tests against zero stop repeated sends.
    if (!token.expired()) {
        if (effect_channel.value > 0.0)
            effect_channel.set(0.0);
        if (music_channel.value > 0.0) {
            music_channel.set(std::max(music_channel.value - dt, 0.0));
            sound::send_music_volume();
        }
        return;
    }
    if (effect_channel.value < 1.0)
        effect_channel.set(1.0);
    const double next = music_channel.value + dt;
    music_channel.set(next);
    sound::send_music_volume();
    if (next >= 1.0)
        suicide();
}

std::shared_ptr<int> sound_mute_acquire(core::core_t& core)
{
    // An existing mute is reused even while it is bringing the sound back, so the music's level
    // carries on without a jump.
    std::shared_ptr<sound_mute_t> mute = current_mute().lock();
    if (!mute) {
        mute = make_pre_shared<sound_mute_t>(core);
        current_mute() = mute;
    }
    auto token = std::make_shared<int>(0);
    mute->token = token;
    return token;
}

}  // namespace rothmel::Interface
