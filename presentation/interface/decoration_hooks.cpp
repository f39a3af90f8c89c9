/*
 * Holds one program-wide hook set, created empty at the first call.
 */
#include "presentation/interface/decoration_hooks.h"

namespace rothmel::Interface {

decoration_hooks_t& decoration_hooks()
{
    static decoration_hooks_t hooks;
    return hooks;
}

}  // namespace rothmel::Interface
