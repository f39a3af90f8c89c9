#include "launcher/update_check.h"

#include "base/debug_log.h"
#include "launcher/info_service.h"
#include "launcher/online_settings.h"
#include "launcher/update_reply.h"

namespace rothmel::launcher {

bool IsUpdateAvailable(net::HttpSession& session, std::string& reply)
{
    reply.clear();
    const std::string& address = OnlineAddresses().updateList;
    if (!NetworkUseAllowed() || !AddressConfigured(address, "Update service") || !session.IsOpen()) return false;
    std::size_t length = 0;
    if (!session.OpenUrl(address + "?" + BuildInfoQuery(false)) || !session.Read({}, &length) ||
        length > kUpdateReplyMaxBytes) {
        DebugPrintf("Connect failed(%zu) : %s", length, address.c_str());
        return false;
    }
    reply.resize(length);
    session.Read(reply, &length);
    return UpdateReplyStatus(reply) == kUpdateAvailable;
}

} // namespace rothmel::launcher
