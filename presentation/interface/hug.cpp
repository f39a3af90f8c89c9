/*
 * Makes one actor jump onto another's seat, stay there and jump off again. advance() adds up the
 * time and calls place(), which reads the victim's pose afresh, moves the hugger's puppet and
 * switches the phase when a jump's time is up. release() starts the jump off or ends everything at
 * once. Both ways end with the puppet back on its actor's own values and the node removing itself.
 * Both actors are held weakly, so each use has to lock them first.
 */
#include "presentation/interface/hug.h"

#include <cmath>

#include "framework/frame.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

namespace {

constexpr float kPi = 3.14159265f;

// 0 at both ends of the jump, 3 in its middle.
float jump_arc(float f)
{
    // The same curve as hop_curve(3.0), with its shift of 1 written out. At f = 0.5, g is 1.5 and
    // (18 - 9 - 8) * 3 = 3.
    const float g = f + 1.0f;
    return ((g * 12.0f - 4.0f * g * g) - 8.0f) * 3.0f;
}

// A seat value the record leaves unset counts as 0, so that the hugger sits on the victim's spot
// instead of nowhere.
float given(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

// Blends from the first value at factor 1 to the second at factor 2, and on along the same line
// beyond that. An unset second value becomes fallback_scale times the first: 1 with a fallback of
// 2 gives 1.5 at factor 1.5.
float extent(float first, float second, float fallback_scale, float factor)
{
    first = given(first);
    if (factor == 1.0f)
        return first;
    const float other = std::isnan(second) ? fallback_scale * first : second;
    return first + (other - first) * (factor - 1.0f);
}

}  // namespace

// A hug that is already held starts at 10 seconds, past the default jump time of 0.3, so that
// place() ends a jump-on phase at its first call.
hug_t::hug_t(actor_t& victim, actor_t& hugger, bool held)
    : victim_(victim.shared_self()),
      hugger_(hugger.shared_self()),
      hugger_address_(&hugger),
      elapsed_(held ? 10.0 : 0.0),
      jump_on_(hugger.implement.tuning_value(232, 0.3)),
      jump_off_(hugger.implement.tuning_value(233, 0.3))
{
    seat();
    if (hugger.puppet) {
        const state_motion_t motion = motion_of_state(5);
        request_ = hugger.puppet->request_motion(puppet::name_t(motion.name), motion.face, motion.face_flag, nullptr, 5,
                                                 true, false);
        start_ = hugger.puppet->base_position;
        start_.y = 0.0f;
        victim.motion_holds.clear();
    }
}

bool hug_t::drives(const actor_t& actor) const
{
    // The address is compared without locking; the expiry test keeps a new actor at a reused
    // address from matching.
    return &actor == hugger_address_ && phase != kDone && !hugger_.expired();
}

// When the victim is gone the last base, centre and turn stay in use.
void hug_t::seat()
{
    const std::shared_ptr<actor_t> victim = victim_.lock();
    if (!victim)
        return;
    base_ = victim->base_position();
    centre_ = victim->position() - victim->base_position();
    const float record_scale = victim->record()->scale;
    const D3DXVECTOR2 scale = victim->puppet_scale();
    // How far the puppet is scaled beyond its record; a record scale of 0 counts as factor 1 to
    // avoid the division.
    factor_x_ = record_scale != 0.0f ? scale.x / record_scale : 1.0f;
    factor_y_ = record_scale != 0.0f ? scale.y / record_scale : 1.0f;
    const bool own_turn = (victim->record()->actor_flags & kFlagRandomFacing) || victim->is_hug_driven() ||
                          !victim->puppet || !victim->puppet->main_part;
    turn_ = own_turn ? victim->facing : victim->puppet->main_part->facing - victim->turn_offset;
}

void hug_t::place()
{
    const std::shared_ptr<actor_t> hugger = hugger_.lock();
    if (!hugger || !hugger->puppet)
        return;
    seat();
    const std::shared_ptr<actor_t> victim = victim_.lock();
    const float* seat = victim ? victim->record()->hug_seat : nullptr;
    const float tilt_full = seat != nullptr ? -(given(seat[4]) * kPi / 180.0f) : 0.0f;
    const float e = seat != nullptr ? extent(seat[0], seat[2], std::sqrt(2.0f), factor_x_) : 0.0f;
    const float f_extent = seat != nullptr ? extent(seat[1], seat[3], 2.0f, factor_y_) : 0.0f;
    // The seat lies in the direction of the victim's turn, 5 units per unit of extent plus the
    // sideways offset of its centre.
    D3DXVECTOR3 target = orbit_offset(turn_, 0.0f, 5.0f * e + std::fabs(centre_.x)) + base_ + centre_;
    target.y += 5.0f * f_extent;
    D3DXVECTOR3 at = target;
    float tilt = tilt_full;
    if (phase == kJumpOn) {
        float f = 1.0f;
        // Tested before the division, so a jump time of 0 lands at once. The target is recomputed
        // on each call, so the jump follows a moving victim.
        if (elapsed_ >= jump_on_)
            phase = kHolding;
        else
            f = static_cast<float>(elapsed_ / jump_on_);
        at = start_ + (target - start_) * f;
        at.y += jump_arc(f);
        tilt = tilt_full * f;
    } else if (phase == kJumpOff) {
        float f = 1.0f;
        if (elapsed_ >= jump_off_) {
            phase = kDone;
            request_.reset();
        } else {
            f = static_cast<float>(elapsed_ / jump_off_);
        }
        // Heads for the hugger's own position while the tilt fades out: halfway through, half of
        // it is left.
        at = start_ + (hugger->position() - start_) * f;
        at.y += jump_arc(f);
        tilt = (1.0f - f) * tilt_full;
    }
    puppet::implement_t& body = *hugger->puppet.runtime;
    body.base_position = at;
    body.tilt = tilt;
    // Turns the hugger half a circle from the victim's turn; choosing the sign keeps a turn within
    // -π to π in that range.
    if (body.main_part)
        body.main_part->facing = turn_ >= 0.0f ? turn_ - kPi : turn_ + kPi;
}

void hug_t::restore_hugger()
{
    const std::shared_ptr<actor_t> hugger = hugger_.lock();
    if (!hugger || !hugger->puppet)
        return;
    puppet::implement_t& body = *hugger->puppet.runtime;
    body.base_position = hugger->position();
    body.tilt = hugger->tilt;
    if (body.main_part)
        body.main_part->facing = hugger->facing + hugger->turn_offset;
    body.sprite_layout_hint = kActorLayoutHint;
    body.set_front_bias(hugger->record()->front_bias, 1.0f);
}

void hug_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (!time.runs)
        return;
    elapsed_ += time.dt;
    if (phase != kDone)
        place();
    // A second test rather than an else, because place() may have just finished the jump off.
    if (phase == kDone) {
        restore_hugger();
        hugger_.reset();
        suicide();
    }
}

void hug_t::release(bool at_once)
{
    if (at_once) {
        request_.reset();
        phase = kDone;
        restore_hugger();
        hugger_.reset();
        suicide();
        return;
    }
    // A repeated release during the jump off must not restart it.
    if (phase != kJumpOn && phase != kHolding)
        return;
    const std::shared_ptr<actor_t> hugger = hugger_.lock();
    if (hugger && hugger->puppet) {
        hugger->puppet->play_motion(puppet::name_t("HUG_OFF"), -1, false, 0.0);
        // Starts from where the puppet is now, so a release in the middle of the jump on does not
        // snap to the seat first.
        start_ = hugger->puppet->base_position;
    }
    phase = kJumpOff;
    elapsed_ = 0.0;
    request_.reset();
}

}  // namespace rothmel::Interface
