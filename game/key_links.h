// What the lower areas read of the key table and the battle options: the HUD's key names, the
// settings dialog's battle options and the camp's options menu; and the camp's skill lists and
// shortcut list in its opener tables.
#pragma once

void InstallKeyLinks();
