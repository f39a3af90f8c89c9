// A hug: one actor (the hugger) jumps onto another (the victim), stays seated on it while the
// victim moves, and jumps back off when released. The jumps take the tuning times 232 (on) and
// 233 (off), 0.3 s when absent.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/node_families.h"
#include "framework/suicider.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/puppet/motion_player.h"

namespace rothmel::Interface {

class actor_t;

class hug_t final : public advancer::node_t, public suicider::node_t {
public:
    enum phase_t { kJumpOn, kHolding, kJumpOff, kDone };

    // Made through actor_t::hug; held: seated in the first frame without a jump.
    hug_t(actor_t& victim, actor_t& hugger, bool held);

    void advance(core::frame_t& frame) override;
    // At once: the hug ends now; otherwise the hugger jumps off (only while on or seated).
    void release(bool at_once);
    bool drives(const actor_t& actor) const;
    const actor_t* victim() const { return victim_.lock().get(); }

    phase_t phase = kJumpOn;

private:
    void place();
    void restore_hugger();
    // The victim's seat as it stands now.
    void seat();

    std::weak_ptr<actor_t> victim_;
    std::weak_ptr<actor_t> hugger_;
    const actor_t* hugger_address_;
    std::shared_ptr<puppet::passive_t> request_;
    double elapsed_;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 base_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 centre_{0.0f, 0.0f, 0.0f};
    float factor_x_ = 1.0f;
    float factor_y_ = 1.0f;
    float turn_ = 0.0f;
    double jump_on_;
    double jump_off_;
};

}  // namespace rothmel::Interface
