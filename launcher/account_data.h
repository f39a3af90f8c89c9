// The player's account with the information service as it is stored and sent: a compressed block
// ("ZF", version, plain and packed lengths, raw deflate) of the text
// "username=<user>&password=<password>" with both names URL-encoded and a closing zero byte.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rothmel::launcher {

// Longest name the settings page takes, before encoding.
inline constexpr std::size_t kAccountNameMaxLength = 79;
// Longest account text (with its zero byte) and packed stream a stored block may claim.
inline constexpr std::uint32_t kAccountTextMaxBytes = 1024;

struct AccountFields {
    std::string user;
    std::string password;
};

// The stored block for a user and password (narrow text); empty when compression fails.
std::vector<std::uint8_t> EncodeAccountData(const AccountFields& account);

// The user and password of a stored block; nothing when the block is damaged or claims more than
// kAccountTextMaxBytes (checked before anything is inflated). The inflated text is wiped.
std::optional<AccountFields> DecodeAccountData(std::span<const std::uint8_t> block);

// What a request carries: the block after its 12-byte header (empty for no account).
std::span<const std::uint8_t> AccountPayload(std::span<const std::uint8_t> block);

} // namespace rothmel::launcher
