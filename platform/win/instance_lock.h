// One running copy of the game per user: an exclusive lock on a file in the user's writable
// folder, held until the process ends (the system drops it when the process dies, so a crash
// never leaves a stale lock behind).
#pragma once
#include <string>

namespace rothmel::win {

// True when this process holds the lock (again true on later calls); false when another
// process holds it or the file cannot be opened. The folder is created when missing.
bool AcquireInstanceLock(const std::u16string& folder);
void ReleaseInstanceLock();

}  // namespace rothmel::win
