// The information service's answer to a login test: "code message", then "key=value" lines.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rothmel::launcher {

inline constexpr std::size_t kLoginReplyMaxPairs = 128;
inline constexpr int kLoginAccepted = 100;

struct LoginReply {
    int code = -1;
    std::string message;  // as received (code page 932)
    std::vector<std::pair<std::string, std::string>> pairs;  // keys and values as received
};

// A reply without a first token is code -1 with the message "Error" and no pairs. A key line
// with nothing after its "=" has an empty value; keys are kept as received (with CR LF line
// ends the LF stays at the front of the next key).
LoginReply ParseLoginReply(std::string_view reply);

} // namespace rothmel::launcher
