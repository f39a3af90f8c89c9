// Where the online services live and whether they may be used. The addresses are build settings
// (https: only; empty in the demo build, where every request fails at once).
#pragma once
#include <string>

namespace rothmel::launcher {

struct online_addresses_t {
    std::string infoService;  // root of the information service, ending in "/"
    std::string updateList;   // the update service's list of files
    // The fixed web pages scripts may open by number: "kind=address" separated by spaces.
    std::string webPages;
};
online_addresses_t& OnlineAddresses();

// The player allows network use ("ConnectNetwork").
bool NetworkUseAllowed();

// Logs a request that cannot be made for want of an address, once per run and service.
bool AddressConfigured(const std::string& address, const char* service);

} // namespace rothmel::launcher
