// The update service's answer: a status (101: an update exists), then "key=value" lines naming
// the update, its version and the files to download.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::launcher {

inline constexpr int kUpdateAvailable = 101;
// Longest reply the check reads.
inline constexpr std::size_t kUpdateReplyMaxBytes = 2084;

struct UpdateOffer {
    std::string name;      // the first "name"
    int major = 0;         // the last "major", "minor" and "revision"
    int minor = 0;
    int revision = 0;
    std::vector<std::string> files;  // every "file", in reply order
};

// ASCII letters compared without regard to case, as the reply's keys and the local file names are.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// The status code of a reply (its first token); 0 when it has none.
int UpdateReplyStatus(std::string_view reply);
// The entries after the status. Values are the rest of their line (a CR stays); keys are
// compared without regard to case; other lines are ignored.
UpdateOffer ParseUpdateOffer(std::string_view reply);
// ' ' for revision 0, 'a' for 1, 'b' for 2 ...; ' ' past 'z'.
char RevisionLetter(int revision);

// The name a downloaded file gets in the private folder: the address's last path segment
// without its query, with leading dots and dashes removed; nothing when no name is left or it
// holds a separator or a NUL.
std::optional<std::string> UpdateFileName(std::string_view address);

} // namespace rothmel::launcher
