// The settings dialog's battle options (check boxes 1336, 1337, 1338, 1358 and the organise
// mode's combo box 1359), shown, stored and restored through the battle options' one rule.
#pragma once

void InstallBattleOptionLinks();
