/* What the preloaded frame shims of the benchmarks share: the clocks they read and the real
 * buffer swap they hand each call on to. Included by one C file each, compiled on their own. */
#ifndef ROTHMEL_BENCH_SWAP_SHIM_H
#define ROTHMEL_BENCH_SWAP_SHIM_H
#include <dlfcn.h>
#include <time.h>

static long long Nanoseconds(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* The game's own SDL_GL_SwapWindow, behind the shim's. */
static void RealSwap(void* window)
{
    typedef void (*swap_function_t)(void*);
    static swap_function_t next = NULL;
    if (next == NULL) next = (swap_function_t)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (next != NULL) next(window);
}

#endif
