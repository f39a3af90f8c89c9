/*
 * Keeps one account block in memory behind a mutex and mirrors it as hex text in the desktop's
 * secret store. Each public function first runs the one-time load, so a late load can't overwrite
 * a block stored or cleared earlier in the run. Stored text passes FromHex and DecodeAccountData
 * before it becomes the block; a new account goes through EncodeAccountData and ToHex on its way
 * out.
 */
#include "launcher/account_store.h"

#include "base/debug_log.h"
#include "base/zip.h"
#include "platform/net/secret_store.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace rothmel::launcher {
namespace {

constexpr const char* kAccountSecretKey = "UserAccount";

struct AccountState {
    std::mutex lock;
    std::vector<std::uint8_t> block;
};

AccountState& Account()
{
    static AccountState state;
    return state;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    char pair[3];
    for (std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

bool FromHex(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    // The size bound is checked before decoding, two hex digits for each byte of the largest
    // block; an odd count can't be whole bytes.
    if (text.size() % 2 != 0 || text.size() > 2 * (kZipBlockHeaderSize + kAccountTextMaxBytes)) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(text.c_str() + i, "%2x", &value) != 1) return false;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

void SetBlock(std::vector<std::uint8_t> block)
{
    std::lock_guard guard(Account().lock);
    Account().block = std::move(block);
}

void LoadFromSecretStore()
{
    std::string text;
    if (net::LoadSecret(kAccountSecretKey, text) != net::secret_result_t::kFound) return;
    std::vector<std::uint8_t> block;
    if (!FromHex(text, block) || !DecodeAccountData(block)) {
        DebugPrintf("Stored account: the secret store holds damaged data; the account is not used");
        return;
    }
    SetBlock(std::move(block));
}

// The store is asked once, when the account is first needed: a run without network use never
// reaches the desktop's session bus.
void EnsureLoaded()
{
    static std::once_flag loaded;
    std::call_once(loaded, LoadFromSecretStore);
}

} // namespace

std::vector<std::uint8_t> StoredAccountData()
{
    // The load must finish before the lock is taken: it takes the same non-recursive mutex in
    // SetBlock.
    EnsureLoaded();
    std::lock_guard guard(Account().lock);
    return Account().block;
}

void StoreAccount(const AccountFields& account)
{
    EnsureLoaded();
    if (account.user.empty() && account.password.empty()) {
        ClearStoredAccount();
        return;
    }
    std::vector<std::uint8_t> block = EncodeAccountData(account);
    // A failed encoding leaves the stored and the in-memory account as they were.
    if (block.empty()) return;
    if (!net::StoreSecret(kAccountSecretKey, "Brenmora 2 service account", ToHex(block)))
        DebugPrintf("Stored account: no secret store answers; the account is kept until the program ends");
    // The move comes after ToHex, which still reads the block.
    SetBlock(std::move(block));
}

void ClearStoredAccount()
{
    EnsureLoaded();
    net::ClearSecret(kAccountSecretKey);
    SetBlock({});
}

} // namespace rothmel::launcher
