#include "game/key_links.h"

#include "battle/keys/key_bindings.h"
#include "camp/command_menu.h"
#include "camp/menus/config_menu.h"
#include "camp/menus/shortcut_list.h"
#include "camp/menus/skill_menus.h"
#include "presentation/hud/key_texts.h"

namespace {

// The camp's command that opens the options.
constexpr rothmel::camp::text_id kOptionsCommand = 69;

using rothmel::battle::binding_code_name;
using rothmel::battle::key_bindings_instance;
using rothmel::battle::kKeyboardDevice;
using rothmel::battle::kMenuSecondKey;
using rothmel::battle::kPadDevice;

// Set 2 names the pad's binding; set 1 the keyboard's, and set 255 the keyboard's or else the pad's.
std::u16string binding_name(std::int32_t set, std::int32_t slot)
{
    const auto& table = key_bindings_instance();
    const auto name_on = [&](std::int32_t kind) { return binding_code_name(kind, table.command_code(kind, slot)); };
    if (set == 2)
        return name_on(kPadDevice);
    const std::u16string key = name_on(kKeyboardDevice);
    return set == 255 && key.empty() ? name_on(kPadDevice) : key;
}

}  // namespace

void InstallKeyLinks()
{
    auto& services = rothmel::Interface::key_binding_services();
    services.binding_name = binding_name;
    services.direction_keys = [] { return key_bindings_instance().directions[0]; };
    services.entry_name = [](std::int32_t entry) {
        return key_bindings_instance().command_key_text(kKeyboardDevice, entry, {});
    };
    // The command menu's key is followed by Escape, which opens it as well.
    services.second_assignment = [] { return binding_code_name(kKeyboardDevice, static_cast<std::int32_t>(kMenuSecondKey)); };
    rothmel::camp::ListOpeners()[kOptionsCommand] = [](rothmel::camp::command_menu_t& parent) {
        return rothmel::camp::open_config_menu(parent);
    };
    rothmel::camp::InstallSkillMenus();
    rothmel::camp::InstallShortcutMenus();
}
