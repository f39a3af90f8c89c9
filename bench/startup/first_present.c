/* Preloaded into the game by first_frame.sh: at the first buffer swap it appends one line to
 * the file named by FIRST_PRESENT_OUT, "REALTIME_NS CPU_NS", the wall clock of that moment and the
 * CPU time the whole process (every thread) has used so far, then swaps as the game asked. */
#define _GNU_SOURCE
#include "../swap_shim.h"
#include <stdio.h>
#include <stdlib.h>

void SDL_GL_SwapWindow(void* window)
{
    static int seen = 0;
    if (!seen) {
        seen = 1;
        const long long wall = Nanoseconds(CLOCK_REALTIME);
        const long long cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        const char* path = getenv("FIRST_PRESENT_OUT");
        FILE* out = path != NULL ? fopen(path, "a") : NULL;
        if (out != NULL) {
            fprintf(out, "%lld %lld\n", wall, cpu);
            fclose(out);
        }
    }
    RealSwap(window);
}
