// Hands the puppets the effects their smoke reaches: the puffs and clouds of timeline events, and
// the puffs that moves and vanishing units leave.
#pragma once

void InstallPuppetLinks();
