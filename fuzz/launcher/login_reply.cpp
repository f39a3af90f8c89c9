// The login test's reply parser on any bytes: at most 128 pairs, and no key holds an "=".
#include <cstdlib>
#include <string_view>

#include "launcher/login_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto reply = rothmel::launcher::ParseLoginReply(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reply.pairs.size() > rothmel::launcher::kLoginReplyMaxPairs) std::abort();
    for (const auto& [key, value] : reply.pairs)
        if (key.find('=') != std::string::npos) std::abort();
    return 0;
}
