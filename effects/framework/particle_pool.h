// The particles' memory: blocks of like sizes cut from slabs, with a free list per size, so a
// spawn costs no heap allocation once the pool has grown to the busiest frame, and the particles
// spawned together sit together. Main thread only, as the effect tasks.
#pragma once
#include <cstddef>

// A block of at least the bytes, 64-byte aligned; larger particles than the pool serves come
// from the heap.
void* AllocateParticleBlock(std::size_t bytes);
// Gives back a block of AllocateParticleBlock with the same byte count.
void FreeParticleBlock(void* block, std::size_t bytes);
