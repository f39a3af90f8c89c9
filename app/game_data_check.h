// What the player is told when the game data cannot start the game: the archives of the program
// folder that are damaged, or that there is none.
#pragma once
#include <string>

// The archives matching the pattern (a full path ending in "*.pak") whose index cannot be read,
// each with why; empty when every one reads.
std::u16string DescribeDamagedArchives(std::u16string_view pattern);

// The box text for a start script that was not found: the script, then the damaged archives, or
// that no archive matches the pattern, or that the intact ones lack the script.
std::u16string MissingStartScriptText(std::u16string_view script, std::u16string_view pattern);
// The box text for a start script that is there but cannot be read: the script, and the archive
// whose member holding it is damaged.
std::u16string UnreadableStartScriptText(std::u16string_view script);
