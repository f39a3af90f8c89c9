// Those told when the first system menu opens and after the last one closed: the game cores and
// the camp pause and resume themselves through this list. A pass calls each entry at most once,
// even when entries are added or removed during it; an entry added during a pass waits for the
// next one.
#pragma once

namespace rothmel::sysmenu {

// (open, flag, user data, extra): flag is the closing menus' "finished" mark; extra the command
// of a custom system menu entry, handed to the first listener called only.
using toplevel_listener_t = void (*)(bool open, bool flag, void* user, int extra);

bool AddToplevelListener(toplevel_listener_t callback, void* user);
// True when an entry was removed.
bool RemoveToplevelListener(toplevel_listener_t callback, void* user);
void NotifyToplevelListeners(bool open, bool flag);
// The command handed to the next closing pass.
void SetPendingListenerExtra(int extra);

}  // namespace rothmel::sysmenu
