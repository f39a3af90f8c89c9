// The HUD's drawer for one actor with the widget flag: a draw group at the HUD's caption order
// that keeps the HUD's record of the actor's unit (its size in cells, which scales effect start
// heights). While it is shown the actor carries it along through a take-along token; it goes
// when its actor has gone or when the cockpit drops the unit.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "framework/pre_shared.h"
#include "presentation/hud/drawer.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

class actor_t;

class actor_widgets_t final : public widgets_drawer_t, public advancer::node_t, public suicider::node_t {
public:
    actor_widgets_t(const pre_shared::self_t<actor_widgets_t>& self, core::core_t& core,
                    const std::shared_ptr<actor_t>& actor);

    // Goes once its actor has gone.
    void advance(core::frame_t& frame) override;

    std::weak_ptr<actor_t> actor;
    std::int32_t unit = 0;
    unit_record_t record;

private:
    // Held by the drawer, taken along by the actor while the drawer lives.
    std::shared_ptr<const int> shown_ = std::make_shared<const int>(0);
};

// The drawers of the units whose actors have the widget flag, by unit id: a new actor's drawer
// replaces the unit's earlier one; a unit's record lives as long as its drawer.
class actor_widgets_list_t {
public:
    void add(core::core_t& core, const std::shared_ptr<actor_t>& actor);
    const unit_record_t* record(std::int32_t unit) const;
    void remove(std::int32_t unit);
    std::shared_ptr<actor_widgets_t> find(std::int32_t unit) const;

private:
    std::map<std::int32_t, std::weak_ptr<actor_widgets_t>> drawers_;
};

}  // namespace rothmel::Interface
