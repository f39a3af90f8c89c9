// Stored account bytes from the secret store: damaged blocks are refused, and what decodes never
// holds more than the account text's limit.
#include <cstdlib>
#include <span>

#include "base/debug_log.h"
#include "launcher/account_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace launcher = rothmel::launcher;
    const auto fields = launcher::DecodeAccountData(std::span(data, size));
    if (fields && fields->user.size() + fields->password.size() > launcher::kAccountTextMaxBytes) std::abort();
    if (fields) {
        const auto again = launcher::DecodeAccountData(launcher::EncodeAccountData(*fields));
        if (!again || again->user != fields->user || again->password != fields->password) std::abort();
    }
    return 0;
}
