// The memory variables: script variables whose values belong to the player rather than to one
// save, kept in the global game data file (save number 980) and restored after every load.
#pragma once

// False when the file is missing, unreadable or holds no script chunk; otherwise every memory
// variable takes the file's value (0 when the file lacks it).
bool LoadMemoryVariables();
