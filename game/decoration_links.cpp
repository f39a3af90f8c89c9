/*
 * Makes redecorate the handler that the decoration hooks call for record changes.
 */
#include "game/decoration_links.h"

#include "presentation/interface/decoration_hooks.h"
#include "presentation/interface/redecorate.h"

void InstallDecorationHooks()
{
    rothmel::Interface::decoration_hooks().record_changed = rothmel::Interface::redecorate;
}
