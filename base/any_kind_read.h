// Whole files for the readers built to outlast an open or a read that never ends (the sound
// workers, whose callers wait for them a bounded time): a loose file may be a pipe or a device
// too. Every other reader takes regular files only, and never waits to open one.
#pragma once
#include <cstdint>

#include "base/local_buffer.h"
#include "base/localized_path.h"

// ReadWholeFile, taking a loose file of any kind.
local_bytes_t ReadWholeFileAnyKind(const ResolvedPath& path, std::uint32_t* sizeOut, std::uint32_t maximumBytes);
