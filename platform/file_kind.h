// The kinds of file an open takes. file_t::open never waits while opening (for a pipe's writer,
// say) and takes regular files (and links to them) only: a folder, a pipe or a device gives
// ERROR_ACCESS_DENIED, as such a file may never end, unless the flag below is given.
#pragma once
#include <cstdint>

// Ours: a pipe or a device opens too, and the open may wait (for a pipe's writer), for the
// readers built to outlast an open or a read that never ends (the sound workers).
inline constexpr std::uint32_t FILE_FLAG_ANY_FILE_KIND = 0x00800000u;
