// One running copy of the game per user: an exclusive lock on a file in the user's writable
// folder, held until the process ends (the system drops it when the process dies, so a crash
// never leaves a stale lock behind).
#pragma once
#include <string>

namespace rothmel::win {

// True when this process holds the lock (again true on later calls); false when another
// process holds it or the file cannot be opened. The folder is created when missing. A folder or
// lock file that cannot be made sets failure to its path and the reason; another holder leaves it
// empty.
bool AcquireInstanceLock(const std::u16string& folder, std::string* failure = nullptr);
void ReleaseInstanceLock();

}  // namespace rothmel::win
