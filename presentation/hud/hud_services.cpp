/*
 * Routes the HUD's text and sound requests through one shared table of hooks, created at its first
 * use. Each call reads its hook afresh, so a hook set later takes effect at the next call; a set
 * sound hook replaces the sound cache.
 */
#include "presentation/hud/hud_services.h"

#include "sound/sound_cache.h"

namespace rothmel::Interface {

hud_services_t& hud_services()
{
    static hud_services_t services;
    return services;
}

std::u16string hud_battle_text(std::int32_t group, std::int32_t id)
{
    const auto& lookup = hud_services().battle_text;
    return lookup ? lookup(group, id) : std::u16string();
}

std::u16string hud_battle_text_indexed(std::int32_t group, std::int32_t id, std::int32_t index)
{
    const auto& lookup = hud_services().battle_text_indexed;
    return lookup ? lookup(group, id, index) : std::u16string();
}

void play_hud_sound(std::u16string_view name)
{
    if (const auto& play = hud_services().play_sound) {
        play(name);
        return;
    }
    sound::play_system_se(name, 1.0f, 0.0f, nullptr);
}

}  // namespace rothmel::Interface
