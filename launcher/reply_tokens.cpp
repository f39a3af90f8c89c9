#include "launcher/reply_tokens.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace rothmel::launcher {

std::optional<std::string_view> ReplyTokens::Next(std::string_view delimiters)
{
    const std::size_t start = text_.find_first_not_of(delimiters, position_);
    if (start == std::string_view::npos) {
        position_ = text_.size();
        return std::nullopt;
    }
    const std::size_t end = text_.find_first_of(delimiters, start);
    endedAtDelimiter_ = end != std::string_view::npos;
    position_ = endedAtDelimiter_ ? end + 1 : text_.size();
    return text_.substr(start, (endedAtDelimiter_ ? end : text_.size()) - start);
}

int LeadingInteger(std::string_view token)
{
    const std::string text(token.substr(0, 32));
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace rothmel::launcher
