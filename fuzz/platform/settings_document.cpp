// The settings text from untrusted bytes: a text that parses writes back into a text that parses
// to the same document.
#include <cstdlib>
#include <string_view>

#include "platform/registry_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using rothmel::registry::document_t;
    rothmel::registry::parse_error_t error;
    const auto doc = document_t::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!doc)
        return 0;
    const auto text = doc->to_text();
    if (!text)
        return 0;
    const auto again = document_t::parse(*text, error);
    if (!again || again->to_text() != text)
        std::abort();
    return 0;
}
