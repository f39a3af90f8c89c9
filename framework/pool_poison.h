// For memory kept for reuse: a block waiting in a free list stays poisoned under
// AddressSanitizer, and is unpoisoned only to be read by the list or handed out again, so that a
// use after free is still reported; without the sanitizer both do nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ROTHMEL_POOL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define ROTHMEL_POOL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define ROTHMEL_POOL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define ROTHMEL_POOL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif
