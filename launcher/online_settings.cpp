/*
 * Holds the service addresses set at build time and answers whether network use is allowed and an
 * address is present. A setting the build does not define becomes an empty address, which
 * AddressConfigured rejects.
 */
#include "launcher/online_settings.h"

#include "app/shell_identity.h"
#include "base/debug_log.h"

#include <mutex>
#include <set>

#ifndef ROTHMEL_INFO_SERVICE_URL
#define ROTHMEL_INFO_SERVICE_URL ""
#endif
#ifndef ROTHMEL_UPDATE_LIST_URL
#define ROTHMEL_UPDATE_LIST_URL ""
#endif
#ifndef ROTHMEL_WEB_PAGES
#define ROTHMEL_WEB_PAGES ""
#endif

namespace rothmel::launcher {

online_addresses_t& OnlineAddresses()
{
    // The values follow the order of the struct's fields. Callers get a reference and may change
    // them.
    static online_addresses_t addresses{ROTHMEL_INFO_SERVICE_URL, ROTHMEL_UPDATE_LIST_URL, ROTHMEL_WEB_PAGES};
    return addresses;
}

bool NetworkUseAllowed() { return app::LauncherSettings().connectNetwork != 0; }

bool AddressConfigured(const std::string& address, const char* service)
{
    if (!address.empty()) return true;
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard guard(lock);
    // insert reports true just the first time a service name is added, which limits the log to one
    // line.
    if (told.insert(service).second) DebugPrintf("%s: this build has no address for it; nothing is requested", service);
    return false;
}

} // namespace rothmel::launcher
