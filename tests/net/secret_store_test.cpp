/*
 * Checks the account store together with a real keyring: an account is saved, read back through
 * the lower-level secret interface, decoded and then cleared.
 */
#include "launcher/account_store.h"
#include "platform/net/secret_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace rothmel;

// Turns two hex digits into one byte, so "0aff" gives 0x0A and 0xFF. An odd last digit is dropped,
// and writing the bound as i + 1 keeps an empty string from underflowing.
std::vector<std::uint8_t> SecretStoreBytes(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Runs only in the private session that tests/net/keyring_session.sh makes.
TEST(SecretStoreSession, TheAccountGoesToTheStoreAndReadsBackEqual)
{
    // Without this guard the test would overwrite and then delete the UserAccount entry of
    // whatever keyring it runs in.
    if (!std::getenv("ROTHMEL_SECRET_STORE_SESSION")) GTEST_SKIP() << "needs a private keyring session";
    launcher::StoreAccount({"a b", "x&y"});
    std::string stored;
    ASSERT_EQ(net::LoadSecret("UserAccount", stored), net::secret_result_t::kFound);
    const auto bytes = SecretStoreBytes(stored);
    EXPECT_EQ(bytes, launcher::StoredAccountData());
    const auto fields = launcher::DecodeAccountData(bytes);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->user, "a b");
    EXPECT_EQ(fields->password, "x&y");

    launcher::ClearStoredAccount();
    EXPECT_EQ(net::LoadSecret("UserAccount", stored), net::secret_result_t::kAbsent);
    EXPECT_TRUE(launcher::StoredAccountData().empty());
}

} // namespace
