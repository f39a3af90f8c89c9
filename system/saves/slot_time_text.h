// When a slot was saved, as the slot lists show it: the date and the time in the language's
// short formats, in local time. One helper for the window menu and the slot panels.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rothmel::saves {

// file_time: a FILETIME; language_tag: "en-US", "ja-JP" ...
std::u16string SlotTimeText(std::uint64_t file_time, std::u16string_view language_tag);

}  // namespace rothmel::saves
