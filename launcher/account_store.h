// The stored account block of the process. It lives in the desktop's secret store, never in the
// settings file; without a store it lasts the run.
#pragma once
#include "launcher/account_data.h"

#include <cstdint>
#include <vector>

namespace rothmel::launcher {

// The block as the requests send it; empty when the player stored no account. The first use
// reads it from the secret store (damaged data are dropped, logged).
std::vector<std::uint8_t> StoredAccountData();
// Stores an account (both names empty clears it).
void StoreAccount(const AccountFields& account);
void ClearStoredAccount();

} // namespace rothmel::launcher
