// What the HUD reads of the rest of the battle: battle texts, which the battle-text tables fill
// at start-up (unset, every text is empty), and the system sounds its windows answer with.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rothmel::Interface {

struct hud_services_t {
    // The first text of a battle text entry; empty when the entry or the table is missing.
    std::function<std::u16string(std::int32_t group, std::int32_t id)> battle_text;
    // One indexed element of a battle text entry; empty when missing.
    std::function<std::u16string(std::int32_t group, std::int32_t id, std::int32_t index)> battle_text_indexed;
    // Plays a system sound at full volume; unset, the sound cache plays it.
    std::function<void(std::u16string_view name)> play_sound;
};
hud_services_t& hud_services();

std::u16string hud_battle_text(std::int32_t group, std::int32_t id);
std::u16string hud_battle_text_indexed(std::int32_t group, std::int32_t id, std::int32_t index);
void play_hud_sound(std::u16string_view name);

}  // namespace rothmel::Interface
