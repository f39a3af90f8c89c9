// How a change of a unit's HP is shown when the hit lands: the amount its pop-up number shows,
// and the sequence that moves its panel and footer and pops the number.
#pragma once
#include <cstdint>
#include <limits>

#include "dungeon/floor_geometry.h"
#include "framework/driver.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle::act {

// One unit's HP change as the logic applied it; further changes merge into it.
struct hp_ex {
    hp_ex() = default;
    hp_ex(double before_hp, double after_hp, double maximum, double change, std::int32_t footer = 0)
        : before(before_hp), after(after_hp), max_hp(maximum), delta(change), footer_flag(footer)
    {
    }

    double before = std::numeric_limits<double>::quiet_NaN();
    double after = 0.0;
    double max_hp = 0.0;
    double delta = 0.0;  // the sum of the merged amounts; may be NaN
    std::uint8_t forced = 0;  // 1: show at least the whole requested change
    std::int32_t footer_flag = 0;
};

// Which HUD panel shows a unit's HP besides its footer.
enum panel_flag_t : std::uint8_t {
    kPlayerPanel = 0x01,
    kValetPanel = 0x02,
};

// The amount the pop-up number shows: the real change, or more where the unit hit 0 or full HP
// (or the change was forced). Values are truncated toward zero first, NaN as 0, and differences
// are taken in 64 bits so that no HP value can overflow them.
std::int64_t hp_change_amount(const hp_ex& change);

// Pushes the unit's panel and footer changes behind track and its pop-up numbers after them;
// returns the node the unit's track continues from (after the first number, when there is one).
// A null change shows only the extra amount.
driver::node_ptr play_hp_change(Interface::interface_t& facade, driver::node_ptr& track, std::int32_t unit,
                                std::uint8_t panels, const stratum::both_edge_t& cells,
                                const stratum::both_edge_t& cells2, const hp_ex* change, std::int32_t style,
                                double extra);

}  // namespace rothmel::battle::act
