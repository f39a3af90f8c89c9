/*
 * Sends the showing either straight to the presentation hook or into the order as a suborder, as
 * the busy flag decides.
 */
#include "battle/support/show_again.h"

#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/support/order_emission.h"

namespace rothmel::battle {

hook_t<void(serial_t, std::weak_ptr<const void>)> show_actor_hook{"show_actor"};

void show_actor_again(act::action_t& order, serial_t serial, const std::shared_ptr<const void>& token, bool busy)
{
    if (!busy) {
        // The hook gets a weak pointer, so this call does not itself extend the token's life.
        show_actor_hook.call(serial, std::weak_ptr<const void>(token));
        return;
    }
    std::vector<act::show_entry_t> entries{{static_cast<std::int32_t>(serial), token}};
    append_suborder(order, std::make_unique<act::shows_so<3>>(std::move(entries), true, true, kShowAgainLayer));
}

}  // namespace rothmel::battle
