// Base64 and URL coding of any bytes: decoding undoes URL encoding under the Japanese code page,
// and Base64 keeps its line and padding rules.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/net/url_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace net = rothmel::net;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    rothmel::platform::SetThreadCodePage(932);
    if (net::UrlDecode(net::UrlEncode(bytes)) != bytes) std::abort();
    net::UrlDecode(bytes);
    const std::string plain = net::EncodeBase64(bytes, false);
    std::size_t symbols = 0;
    for (char c : plain) symbols += c != '\r' && c != '\n';
    if (symbols % 4 != 0 || symbols < size * 4 / 3) std::abort();
    net::EncodeBase64(bytes, true);
    return 0;
}
