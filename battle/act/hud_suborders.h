// Suborders that each make one presentation or HUD command at their anchor of the free track:
// the scope, an actor's passive indication, face, conditions and aura, a valet panel joining, the
// DP and TP panels, and the overlays (alert, no-sound, loss, darkness).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/suborder.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::battle::act {

// The scope overlay of the size class while the target lives; at anchor_800.
class scope_so final : public suborder_t {
public:
    scope_so(std::int32_t size, std::weak_ptr<const void> watched, bool at_once)
        : size_class(size), target(std::move(watched)), immediate(at_once)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t size_class;
    std::weak_ptr<const void> target;
    bool immediate;
};

// The actor's condition icons and auras; at latest, at anchor_end or else at anchor_800.
class actor_condition_so final : public suborder_t {
public:
    actor_condition_so(std::int32_t unit_id, bool end, bool last, std::vector<std::int32_t> condition_icons,
                       std::vector<Interface::condition_aura_entry_t> auras)
        : unit(unit_id), at_end(end), at_latest(last), icons(std::move(condition_icons)), extra(std::move(auras))
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    bool at_end;
    bool at_latest;
    std::vector<std::int32_t> icons;
    std::vector<Interface::condition_aura_entry_t> extra;
};

// The actor's aura of the entry's kind on or off; at anchor_800.
class change_aura_so final : public suborder_t {
public:
    change_aura_so(std::int32_t unit_id, Interface::condition_aura_entry_t entry, bool lit)
        : unit(unit_id), aura(entry), on(lit)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    Interface::condition_aura_entry_t aura;
    bool on;
};

// At anchor_400.
class set_pasive_so final : public suborder_t {
public:
    set_pasive_so(std::int32_t unit_id, std::int32_t state, bool a, bool b)
        : unit(unit_id), passive(state), flag_a(a), flag_b(b)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    std::int32_t passive;
    bool flag_a;
    bool flag_b;
};

// At anchor_end.
class change_face_so final : public suborder_t {
public:
    change_face_so(std::int32_t unit_id, std::int32_t face_id) : unit(unit_id), face(face_id) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    std::int32_t face;
};

// The unit's valet panel joins the cockpit; at anchor_800.
class add_valet_cockpit_so final : public suborder_t {
public:
    add_valet_cockpit_so(std::int32_t actor, std::int32_t valet_level, double valet_hp, double valet_max_hp,
                         std::int32_t unit_id, Interface::valet_order_t order)
        : actor_id(actor), level(valet_level), hp(valet_hp), max_hp(valet_max_hp), unit(unit_id), valet_order(order)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t actor_id;
    std::int32_t level;
    double hp;
    double max_hp;
    std::int32_t unit;
    Interface::valet_order_t valet_order;
};

// At latest.
class show_dp_t final : public suborder_t {
public:
    explicit show_dp_t(std::int32_t value) : dp(value) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t dp;
};

// At latest.
class show_tp_t final : public suborder_t {
public:
    show_tp_t(std::int32_t unit_id, std::int32_t value, std::int32_t maximum, bool at_once)
        : unit(unit_id), tp(value), max_tp(maximum), immediate(at_once)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    std::int32_t tp;
    std::int32_t max_tp;
    bool immediate;
};

// Queues nothing.
class show_valet_turn_t final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;
};

// The alert overlay; at anchor_400.
class show_alert_so final : public suborder_t {
public:
    explicit show_alert_so(bool on) : show(on) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    bool show;
};

// The no-sound overlay; at anchor_400.
class show_anacoustic_so final : public suborder_t {
public:
    explicit show_anacoustic_so(bool on) : show(on) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    bool show;
};

// The loss overlay, not at once; at anchor_400.
class show_loss_so final : public suborder_t {
public:
    explicit show_loss_so(bool on) : show(on) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    bool show;
};

// Darkness of the key's request; at anchor_400.
class show_dark_so final : public suborder_t {
public:
    show_dark_so(float strength, std::int32_t request_key) : darkness(strength), key(request_key) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    float darkness;
    std::int32_t key;
};

}  // namespace rothmel::battle::act
