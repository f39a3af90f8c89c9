// Requests to the maker's information service. Every request carries the same query: product,
// build type, version, language and, when the player stored one, the account.
#pragma once
#include "platform/net/http_session.h"

#include <optional>
#include <string>

namespace rothmel::launcher {

inline constexpr const char* kProductKey = "brenmora_2";
// Longest reply a request hands back, and an upload's.
inline constexpr std::size_t kInfoReplyMaxBytes = 4096;
inline constexpr std::size_t kUploadReplyMaxBytes = 4095;

// The encoding a request names: a name, or true for "utf-8"; nothing names none.
struct InfoEncoding {
    std::string name;
    bool utf8 = false;
};

std::string BuildInfoQuery(bool includeAccount, const InfoEncoding& encoding = {});

// GET of `page` below the product's folder (none: the service's root) with the query and the
// caller's escaped `extraQuery`. Needs network use and a stored account; the reply is empty on
// every failure.
bool RequestGameServer(const std::optional<std::string>& page, const std::string& extraQuery, std::string& reply,
                       const InfoEncoding& encoding = {});

// POST of a form to the upload page, under the same conditions.
bool UploadToGameServer(const net::HttpPostData& form, std::string& reply, const InfoEncoding& encoding = {});

} // namespace rothmel::launcher
