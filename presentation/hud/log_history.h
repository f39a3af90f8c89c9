// The battle's message history window, which the player opens and closes, and the cockpit's log
// operations: every logged text pooled and kept in the order the battle logic produced it, the
// band that shows new lines, and the narrow leases.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "presentation/hud/hud_text.h"
#include "presentation/hud/hud_window.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

class dynamic_log_t;

inline constexpr std::int32_t kHistoryInputOrder = static_cast<std::int32_t>(0x80000005u);
inline constexpr std::int32_t kHistoryDrawOrder = 0x7FFF800F;

// The history window: one row per entry under a header counting them; closed by cancel or the
// close button, after which the on-close function runs once.
class stable_log_t : public suicider::node_t, public suicider::has_on_suicide, public has_menu_t {
public:
    stable_log_t(const pre_shared::self_t<stable_log_t>& self, core::core_t& core, std::int32_t mode,
                 std::function<void()> on_close, const std::vector<cockpit_t::log_entry_t>& history);

    void on_suicide(bool forced) override;

    const std::shared_ptr<widget::menu::menu_t>& menu() const { return menu_; }

private:
    core::core_t* core_;
    std::shared_ptr<widget::menu::menu_t> menu_;
    std::function<void()> on_close_;
};

}  // namespace rothmel::Interface
