// The framework started once per test process with a counting allocator (fresh blocks hold a
// pattern, not zeros), and the log lines of the current test.
#pragma once
#include <string>

namespace rig2d_testing {

// Starts (once) and initialises the framework; clears the collected log.
void StartFramework();
// Every framework and Core line since the last StartFramework.
const std::string& FrameworkLogText();
// Blocks from the framework allocator not yet freed.
long LiveBlocks();
// The next `count` aligned blocks asked of the framework allocator are refused (null).
void RefuseAlignedBlocks(int count);

}  // namespace rig2d_testing
