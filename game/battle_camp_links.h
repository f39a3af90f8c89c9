// The camp over a running battle: the battle's menu and shortcut keys open it through the
// driver's link, with the battle's own game interface.
#pragma once

void InstallBattleCampLinks();
