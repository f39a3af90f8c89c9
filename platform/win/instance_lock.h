// One running copy of the game per user: an exclusive lock on a file in the user's writable
// folder, or on the folder itself where that file cannot be made (a read-only folder), held until
// the process ends (the system drops it when the process dies, so a crash never leaves a stale
// lock behind).
#pragma once
#include <string>

namespace rothmel::win {

// True when this process holds the lock (again true on later calls); false when another
// process holds it or neither the file nor the folder can be opened. The folder is created when
// missing. A folder that cannot be made or opened sets failure to its path and the reason;
// another holder leaves it empty.
bool AcquireInstanceLock(const std::u16string& folder, std::string* failure = nullptr);
void ReleaseInstanceLock();

}  // namespace rothmel::win
