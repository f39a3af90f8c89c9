// The D3D resource lock: a re-entrant lock over the live sets of textures, planes, shaders and
// surfaces, the texture registry, the decoded-image cache, resets and the application's end.
#pragma once
#include <mutex>

std::recursive_mutex& D3D_ResourceLock();

using d3d_resource_guard_t = std::lock_guard<std::recursive_mutex>;
