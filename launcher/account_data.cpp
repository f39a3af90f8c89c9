#include "launcher/account_data.h"

#include "base/debug_log.h"
#include "base/zip.h"
#include "platform/byte_order.h"
#include "platform/net/url_codec.h"

#include <cstring>

namespace rothmel::launcher {
namespace {

constexpr std::uint16_t kAccountMagic = 0x465A;
constexpr int kAccountDeflateLevel = 6;

// The value of `key` ("username=") in the text, up to the next "&", decoded; `from` moves past it.
std::string TakeField(std::string_view text, std::string_view key, std::size_t& from)
{
    const std::size_t start = text.find(key, from);
    if (start == std::string_view::npos) return {};
    const std::size_t valueStart = start + key.size();
    const std::size_t end = std::min(text.find('&', valueStart), text.size());
    from = end;
    return net::UrlDecode(text.substr(valueStart, end - valueStart));
}

bool HeaderIsSound(std::span<const std::uint8_t> block)
{
    if (block.size() < kZipBlockHeaderSize) return false;
    using platform::LoadLittleEndian;
    const std::uint64_t magic = LoadLittleEndian(&block[0], 2);
    const std::uint64_t version = LoadLittleEndian(&block[2], 2);
    const std::uint64_t plain = LoadLittleEndian(&block[4], 4);
    const std::uint64_t packed = LoadLittleEndian(&block[8], 4);
    return magic == kAccountMagic && version == kZipBlockVersion && plain > 0 && plain <= kAccountTextMaxBytes &&
           packed <= kAccountTextMaxBytes && packed == block.size() - kZipBlockHeaderSize;
}

} // namespace

std::vector<std::uint8_t> EncodeAccountData(const AccountFields& account)
{
    std::string text = "username=" + net::UrlEncode(account.user) + "&password=" + net::UrlEncode(account.password);
    text.push_back('\0');
    std::uint32_t total = 0;
    local_bytes_t block = ByteToZip(kAccountDeflateLevel, text.data(), std::uint32_t(text.size()), &total);
    std::memset(text.data(), 0, text.size());
    if (!block) return {};
    return std::vector<std::uint8_t>(block.get(), block.get() + total);
}

std::optional<AccountFields> DecodeAccountData(std::span<const std::uint8_t> block)
{
    if (!HeaderIsSound(block)) {
        DebugPrintf("Stored account: the data are damaged and are not used");
        return std::nullopt;
    }
    std::uint32_t size = 0;
    local_bytes_t plain = ZipToByte(block.data(), std::uint32_t(block.size()), &size);
    if (!plain) {
        DebugPrintf("Stored account: the data do not decompress and are not used");
        return std::nullopt;
    }
    const char* chars = reinterpret_cast<const char*>(plain.get());
    const std::string_view text(chars, strnlen(chars, size));
    AccountFields fields;
    std::size_t from = 0;
    fields.user = TakeField(text, "username=", from);
    fields.password = TakeField(text, "password=", from);
    std::memset(plain.get(), 0, size);
    return fields;
}

std::span<const std::uint8_t> AccountPayload(std::span<const std::uint8_t> block)
{
    if (block.size() <= kZipBlockHeaderSize) return {};
    return block.subspan(kZipBlockHeaderSize);
}

} // namespace rothmel::launcher
