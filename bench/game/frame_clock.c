/* Preloaded into the game by battle_frame.sh: it times the frames presented once the file named by
 * FRAME_CLOCK_GO exists (the script makes it when the battle gives the player control). It lets
 * FRAME_CLOCK_SKIP swaps pass, then at each of the next FRAME_CLOCK_FRAMES swaps takes the wall
 * clock and the CPU time the whole process (every thread) has used, appends one line to the file
 * named by FRAME_CLOCK_OUT, "FRAMES WALL_NS CPU_NS" (the totals over those frames), and ends the
 * process. Every swap before that only asks whether the file exists, in both kinds of run alike. */
#define _GNU_SOURCE
#include "../swap_shim.h"
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static long Setting(const char* name, long fallback)
{
    const char* text = getenv(name);
    char* end = NULL;
    const long value = text != NULL ? strtol(text, &end, 10) : 0;
    return text != NULL && *text != '\0' && *end == '\0' && value > 0 ? value : fallback;
}

static void Report(long frames, long long wall, long long cpu)
{
    const char* path = getenv("FRAME_CLOCK_OUT");
    FILE* out = path != NULL ? fopen(path, "a") : NULL;
    if (out != NULL) {
        fprintf(out, "%ld %lld %lld\n", frames, wall, cpu);
        fclose(out);
    }
    _exit(0);
}

void SDL_GL_SwapWindow(void* window)
{
    static int going = 0;
    static long seen = 0;
    static long long first_wall = 0, first_cpu = 0;
    RealSwap(window);
    if (!going) {
        struct stat status;
        const char* go = getenv("FRAME_CLOCK_GO");
        going = go != NULL && stat(go, &status) == 0;
        return;
    }
    const long skip = Setting("FRAME_CLOCK_SKIP", 30), frames = Setting("FRAME_CLOCK_FRAMES", 300);
    ++seen;
    if (seen == skip) {
        first_wall = Nanoseconds(CLOCK_MONOTONIC);
        first_cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    } else if (seen == skip + frames) {
        Report(frames, Nanoseconds(CLOCK_MONOTONIC) - first_wall, Nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - first_cpu);
    }
}
