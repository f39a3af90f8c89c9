// Hands the battle text table to the layers below the battle that read battle texts: the data
// layer's id names and item names, and the HUD.
#pragma once

namespace rothmel::battle {

void install_battle_text_readers();

}  // namespace rothmel::battle
