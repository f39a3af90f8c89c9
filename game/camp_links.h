// What the camp reaches of the system menus: their listener list, told when the first top-level
// menu opens and after the last one closed.
#pragma once

void InstallCampLinks();
