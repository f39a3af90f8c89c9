/*
 * Small shared helpers that read a unit's side, record trap use and write kind 4 log lines.
 */
#include "battle/logic/actions/floor_use_rules.h"

#include "battle/logic/actions/reaction_events.h"
#include "battle/support/order_emission.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

bool player_side(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & 0x01u) != 0; }

void note_player_trap_use(act::action_t& order, const unit::skill_use_t* use, const unit::unit_t& user)
{
    // The use may be null, which counts as no trap use; a trap used by another side leaves no
    // event either.
    if (trap_use(use) && player_side(user))
        add_event(order.user, kTrapUseEvent);
}

void push_kind4_line(act::action_t& order, const bttext_message_t& message)
{
    if (message.text.empty())
        return;
    log_text_t text(std::u16string_view(message.text));
    show_log_push_3b(order, text);
}

}  // namespace rothmel::battle::logic
