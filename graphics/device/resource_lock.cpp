/*
 * Hands out one process-wide lock, made on first use.
 */
#include "graphics/device/resource_lock.h"

std::recursive_mutex& D3D_ResourceLock()
{
    static std::recursive_mutex lock;
    return lock;
}
