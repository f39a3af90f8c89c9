#include "launcher/login_reply.h"

#include "launcher/reply_tokens.h"

namespace rothmel::launcher {

LoginReply ParseLoginReply(std::string_view reply)
{
    LoginReply result;
    ReplyTokens tokens(reply);
    const auto code = tokens.Next(" ");
    if (!code) {
        result.message = "Error";
        return result;
    }
    result.code = LeadingInteger(*code);
    if (const auto message = tokens.Next("\r\n")) result.message = std::string(*message);
    while (result.pairs.size() < kLoginReplyMaxPairs) {
        const auto key = tokens.Next("=");
        if (!key || !tokens.EndedAtDelimiter()) break;
        if (tokens.Peek() == '\r' || tokens.Peek() == '\n') {
            tokens.Skip();
            result.pairs.emplace_back(*key, std::string());
            continue;
        }
        const auto value = tokens.Next("\r\n");
        if (!value) break;
        result.pairs.emplace_back(*key, *value);
    }
    return result;
}

} // namespace rothmel::launcher
