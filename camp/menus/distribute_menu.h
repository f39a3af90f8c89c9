// Sharing out youkon: the player moves youkon from the common pool into one valet's three slots
// in steps of 5 and pays for them in money. The steps stay pending until the player confirms and
// answers "yes".
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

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

// A grid of 9 columns: per slot row its label, a raise block (columns 3 to 5, the step in 4),
// then the value and a lower block (columns 6 to 8, the step in 7); a confirm and a back row.
// Left raises and Right lowers the slot under the cursor once the cursor stands in that block;
// presses are queued by the grid's callbacks and applied in the menu's input pass.
class distribute_menu_t final : public menu_node_t, public buildup_effect_t {
public:
    // The value of a grid cell.
    struct datum_t {
        enum kind_t : std::int32_t { none = 0, lower = 1, raise = 2, confirm = 3, back = 4 };
        std::int32_t kind = none;
        std::int32_t row = -1;
        std::int32_t reason = youkon_plan_t::allowed;
    };
    struct press_t {
        datum_t datum;
        // A refusal of only such presses (a held key repeating) is not buzzed.
        bool quiet_hint = false;
    };
    static constexpr std::int32_t kColumns = 9;
    static constexpr std::int32_t kConfirmRow = 3;
    static constexpr std::int32_t kBackRow = 4;

    distribute_menu_t(const pre_shared::self_t<distribute_menu_t>& self, system_t& system, const lineage_t& lineage,
                      std::int32_t valet);
    void open() override;
    // Decisions come through the grid's own decide callback.
    void on_decide(const any::CAny&, core::frame_t&) override {}
    // Recomputes every cell's reason, colour and text; with preview, describes the cursor cell.
    void refresh(bool preview);
    // The datum of a cell; none for a cell without one.
    std::optional<datum_t> datum_at(menu2::GridT cell) const;
    // The toolkit's input filter: 0 as given, another input instead, -1 consumed.
    menu2::Input_ID filter(menu2::Input_ID action, bool repeat);
    // Applies the queued presses in the input pass.
    void apply_presses(core::frame_t& frame);
    void describe_cursor();

    youkon_plan_t plan;
    std::deque<press_t> events;
    // The valet's sheet, shown again at each refresh.
    holders_t valet_holders;
    bool first_refresh = false;

private:
    menu2::CMenu2* grid() const;
    void fill(widget::menu::menu_t& built);
    void queue(const datum_t& datum, bool quiet_hint) { events.push_back({datum, quiet_hint}); }
    // Within the cursor's slot row: to the raise step (column 5 or less) or the lower step.
    void snap();
    void step_now(std::int32_t row, bool raise);
    void confirm();
    void show(std::int64_t cost, const std::array<std::int32_t, 4>& values, std::int32_t slot, std::int32_t delta,
              bool back_help);
};

}  // namespace rothmel::camp
