// The update check's reply parser and the download names on any bytes: a local name never holds a
// separator, never starts with a dot or a dash, and is never empty.
#include <cstdlib>
#include <string_view>

#include "launcher/update_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace launcher = rothmel::launcher;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    launcher::UpdateReplyStatus(reply);
    const launcher::UpdateOffer offer = launcher::ParseUpdateOffer(reply);
    launcher::RevisionLetter(offer.revision);
    for (const std::string& file : offer.files) {
        const auto name = launcher::UpdateFileName(file);
        if (!name) continue;
        if (name->empty() || name->find_first_of("/\\") != std::string::npos || name->front() == '.' ||
            name->front() == '-')
            std::abort();
    }
    return 0;
}
