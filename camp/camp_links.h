// What the camp reaches outside its own area through function objects filled at start-up: the
// system menus' listener list, the automatic save point, the system sounds and the notice and
// question boxes. Unset links answer "nothing": no listener, no save point, silence and no box
// (the tests fill them with recorders).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zentlib/store/data_io.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::camp {

class system_t;

// (opening, ended by load, quit or restart, context, extra command) as the system menus call it.
using toplevel_listener_t = void (*)(bool open, bool flag, void* user, int extra);

struct camp_links_t {
    std::function<bool(toplevel_listener_t listener, void* user)> add_toplevel_listener;
    std::function<bool(toplevel_listener_t listener, void* user)> remove_toplevel_listener;

    // An automatic save point now; labelled: with the current place's name. Filled by the battle
    // system, which knows whether saving is allowed where the player stands.
    std::function<void(bool labelled)> request_save_point;

    std::function<void(std::u16string_view name)> play_sound;
    // A notice with one option over the core; on_close runs when it closes (may be empty).
    std::function<bool(core::core_t& core, const std::u16string& text, std::function<void()> on_close)> show_notice;
    // A yes/no question; answer gets true for yes; the cursor starts on yes when default_yes.
    // False when no box could be shown.
    std::function<bool(core::core_t& core, const std::u16string& question, const std::u16string& second,
                       std::function<void(bool yes)> answer, bool default_yes)>
        ask;
};
camp_links_t& CampLinks();

// The text as UTF-8, for the log.
std::string CampLogText(std::u16string_view text);

// The calls through the links, each doing nothing (or answering false) while its link is unset.
void PlayCampSound(std::u16string_view name);
// When no box can be shown (no link, an empty text) on_close runs at once.
bool ShowCampNotice(core::core_t& core, const std::u16string& text, std::function<void()> on_close = {});

// Text (group, id, element) of the battle texts: element 0 the label, 1 the balloon help, 3 a
// command's refusal; empty when missing.
std::u16string CampText(std::int32_t group, std::int32_t id, std::int32_t element = 0);

}  // namespace rothmel::camp
