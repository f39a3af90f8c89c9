#include "launcher/update_reply.h"

#include "launcher/reply_tokens.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rothmel::launcher {
namespace {

constexpr std::string_view kStatusDelimiters = " \r\n";

void TakeEntry(UpdateOffer& offer, bool& named, std::string_view key, std::string_view value)
{
    if (SameTextIgnoringCase(key, "name") && !named) {
        offer.name = std::string(value);
        named = true;
    } else if (SameTextIgnoringCase(key, "major")) {
        offer.major = LeadingInteger(value);
    } else if (SameTextIgnoringCase(key, "minor")) {
        offer.minor = LeadingInteger(value);
    } else if (SameTextIgnoringCase(key, "revision")) {
        offer.revision = LeadingInteger(value);
    } else if (SameTextIgnoringCase(key, "file")) {
        offer.files.emplace_back(value);
    }
}

} // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int UpdateReplyStatus(std::string_view reply)
{
    ReplyTokens tokens(reply);
    const auto status = tokens.Next(kStatusDelimiters);
    return status ? LeadingInteger(*status) : 0;
}

UpdateOffer ParseUpdateOffer(std::string_view reply)
{
    ReplyTokens tokens(reply);
    UpdateOffer offer;
    if (!tokens.Next(kStatusDelimiters)) return offer;
    std::string_view rest = tokens.Rest();
    bool named = false;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) TakeEntry(offer, named, line.substr(0, equals), line.substr(equals + 1));
    }
    return offer;
}

char RevisionLetter(int revision)
{
    return revision >= 1 && revision <= 26 ? static_cast<char>('a' + revision - 1) : ' ';
}

std::optional<std::string> UpdateFileName(std::string_view address)
{
    address = address.substr(0, address.find_first_of("?#"));
    std::string_view name = address.substr(address.find_last_of('/') + 1);
    name.remove_prefix(std::min(name.find_first_not_of(".-"), name.size()));
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.remove_suffix(1);
    // A NUL would cut the name where the file is made.
    if (name.empty() || name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return std::nullopt;
    return std::string(name);
}

} // namespace rothmel::launcher
