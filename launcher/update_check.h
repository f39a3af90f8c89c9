// Whether the update service offers a newer build: a GET of its list with the information query
// (without the account). Only the availability is decided here; nothing downloaded is ever run.
#pragma once
#include "platform/net/http_session.h"

#include <string>

namespace rothmel::launcher {

// True when the service answers 101; `reply` then holds the whole reply. False without network
// use, without an address, on any failure or a reply longer than the limit (logged without the
// query).
bool IsUpdateAvailable(net::HttpSession& session, std::string& reply);

} // namespace rothmel::launcher
