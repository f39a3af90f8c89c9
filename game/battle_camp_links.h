// The camp over a running battle: the battle's menu and shortcut keys open it through the
// driver's link, with the battle's own game interface; a switch of the active player is told to
// the open camp; a camp command that changed the game refreshes the save point.
#pragma once

void InstallBattleCampLinks();
