// Every entry into Lua runs with the x87 unit at double precision (53-bit mantissa), so that
// script arithmetic gives the same results whatever precision the caller left behind.
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

class DoublePrecisionGuard
{
public:
    DoublePrecisionGuard()
    {
#if defined(__i386__) || defined(__x86_64__)
        _FPU_GETCW(saved_);
        fpu_control_t wanted = (saved_ & ~_FPU_EXTENDED) | _FPU_DOUBLE;
        _FPU_SETCW(wanted);
#endif
    }
    ~DoublePrecisionGuard() { Restore(); }

    // Restores the caller's precision early (before reporting an error, for example).
    void Restore()
    {
#if defined(__i386__) || defined(__x86_64__)
        if (active_) {
            _FPU_SETCW(saved_);
            active_ = false;
        }
#endif
    }

    DoublePrecisionGuard(const DoublePrecisionGuard&) = delete;
    DoublePrecisionGuard& operator=(const DoublePrecisionGuard&) = delete;

private:
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t saved_ = 0;
    bool active_ = true;
#endif
};
