/*
 * Wraps battle-log messages in cockpit commands, so that a line reaches add_log when its command
 * runs and not when it is built. Key and text are captured by value, which keeps them available
 * until then.
 */
#include "presentation/hud/log_commands.h"

#include <utility>

#include "presentation/interface/cockpit.h"

namespace rothmel::Interface {

hud_command_t make_log_callback(interface_t& facade, std::uint64_t key, basic_string_t<char16_t> text)
{
    return cockpit_command(facade, [key, text = std::move(text)](cockpit_t& cockpit) {
        // The empty holder counts as expired, so add_log drops a blank text.
        cockpit.add_log(key, text, std::weak_ptr<void>());
    });
}

hud_command_t make_show_log_callback(interface_t& facade, std::shared_ptr<const bool> skip, std::uint64_t key,
                                     basic_string_t<char16_t> text, std::weak_ptr<void> holder)
{
    return cockpit_command(facade, [skip = std::move(skip), key, text = std::move(text),
                                    holder = std::move(holder)](cockpit_t& cockpit) {
        if (skip && *skip)
            return;
        cockpit.add_log(key, text, holder);
    });
}

}  // namespace rothmel::Interface
