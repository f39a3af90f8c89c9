// Sharing out youkon: the player moves youkon from the common pool into one valet's three slots
// in steps of 5 (Right or Decide raises the slot under the cursor, Left lowers it) and pays for
// them in money. The steps stay pending until the player confirms and answers "yes".
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "camp/menu_node.h"
#include "camp/menus/buildup_effect.h"

namespace rothmel::camp {

// The pending steps of one valet and the rules that allow them.
class youkon_plan_t {
public:
    static constexpr std::int32_t kStep = 5;
    // Why a step is refused; allowed when it may be taken.
    enum reason_t : std::int32_t {
        allowed = -1,
        pool_short = 1,
        limit_reached = 2,
        nothing_pending = 3,
        slot_empty = 4,
        nothing_to_confirm = 5,
    };

    explicit youkon_plan_t(std::int32_t valet) : valet(valet) {}

    std::int32_t raise_reason() const;
    std::int32_t lower_reason(std::int32_t slot) const;
    std::int32_t confirm_reason() const;
    // Changes the slot by one step up or down when allowed; the reason otherwise.
    std::int32_t step(std::int32_t slot, bool raise);
    // The money the pending steps cost, in 64 bits.
    std::int64_t cost() const;
    // The slot's value with its pending steps.
    std::int32_t shown(std::int32_t slot) const;
    std::int64_t pending_total() const;
    // Writes the steps: each slot clamped to its limit, the pool lowered, the cost paid.
    void apply(std::int64_t cost, std::int64_t money);

    std::int32_t valet;
    std::array<std::int32_t, 4> pending{};
};

class distribute_menu_t final : public menu_node_t, public buildup_effect_t {
public:
    distribute_menu_t(const pre_shared::self_t<distribute_menu_t>& self, system_t& system, const lineage_t& lineage,
                      std::int32_t valet);
    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;
    // One step on the slot (1 to 3); a refusal buzzes and names its reason.
    void step(std::int32_t slot, bool raise);
    void confirm();

    youkon_plan_t plan;
    // The slot last stepped and the step's sign, marked on that slot's panel.
    std::int32_t stepped_slot = 0;
    std::int32_t stepped_delta = 0;
};

}  // namespace rothmel::camp
