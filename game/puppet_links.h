// Hands the puppets what their events and parts reach: the puffs and clouds of timeline events,
// the puffs that moves and vanishing units leave, and the catalogue's effects.
#pragma once

void InstallPuppetLinks();
