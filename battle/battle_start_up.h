// The battle's hooks the game fills once at start-up: tuning values, battle texts, doom deaths,
// range lookups, the hit of a held unit or a trap, the turn step, the NPCs' acts, the units'
// actors, the units that replace others and the weapon thrown after an evasion. The game and
// the headless tools install them through this one place, so a hook added here reaches all of
// them.
#pragma once

namespace rothmel::battle {

void install_battle_start_up();
// Empties every hook `install_battle_start_up` filled (a headless run that ends before its process).
void remove_battle_start_up();

}  // namespace rothmel::battle
