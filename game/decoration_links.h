// Hands the battle actors their decorations' answer to a record change: auras refitted to the new
// body, floating and the marker's record following the new record and display kind.
#pragma once

void InstallDecorationHooks();
