// The floor-wide alarm states: kind 31 puts the floor on alert, kind 81 makes it anacoustic and
// kind 56 brings the loss; kinds 52 and 82 end the alert and the anacoustic state. The states
// live in the battle (the turn step counts them down) and outlast the use. Alert and anacoustic
// share one body, told apart by a traits object; so do their two ends.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/battle_system.h"
#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

// What tells the alert from the anacoustic state; one instance of each lives for the run.
class alert_like_traits_t {
public:
    virtual ~alert_like_traits_t() = default;
    virtual std::int32_t effect_kind() const = 0;
    virtual std::int32_t cancel_kind() const = 0;
    virtual std::int32_t text_begin() const = 0;
    virtual std::int32_t text_renew() const = 0;
    virtual std::int32_t text_end() const = 0;
    virtual std::optional<timed_state_t>& state_slot(system_t& system) const = 0;
    virtual const std::optional<timed_state_t>& state_slot(const system_t& system) const = 0;
    // The HUD indicator of the state shown or hidden.
    virtual void push_indicator(act::action_t& order, bool shown) const = 0;
};

class alert_traits_t final : public alert_like_traits_t {
public:
    std::int32_t effect_kind() const override { return 31; }
    std::int32_t cancel_kind() const override { return 52; }
    std::int32_t text_begin() const override { return 143; }
    std::int32_t text_renew() const override { return 142; }
    std::int32_t text_end() const override { return 144; }
    std::optional<timed_state_t>& state_slot(system_t& system) const override;
    const std::optional<timed_state_t>& state_slot(const system_t& system) const override;
    void push_indicator(act::action_t& order, bool shown) const override;
};

class anacoustic_traits_t final : public alert_like_traits_t {
public:
    std::int32_t effect_kind() const override { return 81; }
    std::int32_t cancel_kind() const override { return 82; }
    std::int32_t text_begin() const override { return 258; }
    std::int32_t text_renew() const override { return 257; }
    std::int32_t text_end() const override { return 259; }
    std::optional<timed_state_t>& state_slot(system_t& system) const override;
    const std::optional<timed_state_t>& state_slot(const system_t& system) const override;
    void push_indicator(act::action_t& order, bool shown) const override;
};

const alert_traits_t& alert_traits();
const anacoustic_traits_t& anacoustic_traits();

class global_bad_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
};

class loss_t : public global_bad_t {
public:
    using global_bad_t::global_bad_t;
    bool global_before_compute(target_list& targets) override;
};

class alert_like_t : public global_bad_t {
public:
    alert_like_t(const action_args_t& args, const alert_like_traits_t& kind_traits)
        : global_bad_t(args), traits(&kind_traits)
    {
    }
    bool global_before_compute(target_list& targets) override;

    const alert_like_traits_t* traits;
};

class alert_t : public alert_like_t {
public:
    explicit alert_t(const action_args_t& args) : alert_like_t(args, alert_traits()) {}
};

class anacoustic_t : public alert_like_t {
public:
    explicit anacoustic_t(const action_args_t& args) : alert_like_t(args, anacoustic_traits()) {}
    bool global_before_compute(target_list& targets) override;
};

class dealert_like_t : public action_t, public has_global_before_compute_t {
public:
    dealert_like_t(const action_args_t& args, const alert_like_traits_t& kind_traits)
        : action_t(args), traits(&kind_traits)
    {
    }
    bool global_before_compute(target_list& targets) override;

    const alert_like_traits_t* traits;
};

class dealert_t : public dealert_like_t {
public:
    explicit dealert_t(const action_args_t& args) : dealert_like_t(args, alert_traits()) {}
};

class deanacoustic_t : public dealert_like_t {
public:
    explicit deanacoustic_t(const action_args_t& args) : dealert_like_t(args, anacoustic_traits()) {}
    bool global_before_compute(target_list& targets) override;
};

// Whether the enemy A notices the candidate B: A is no friend of the player, B is an opponent it
// may strike, and A senses far (hostility bit 0x02) or stands next to B.
bool perceives_opponent(const unit::unit_t& actor, unit::unit_t& candidate);

// The AI target tests of kinds 31, 81, 52, 82 and 56.
std::int32_t alert_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                           std::int32_t prior);
std::int32_t anacoustic_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                                std::int32_t prior);
std::int32_t dealert_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                             std::int32_t prior);
std::int32_t deanacoustic_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                                  std::int32_t prior);
std::int32_t loss_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                          std::int32_t prior);

}  // namespace rothmel::battle::logic
