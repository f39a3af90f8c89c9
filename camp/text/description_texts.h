// The short descriptions of the camp's balloon and what every description builder shares: the
// battle texts by (group, id, element), the colour tags, the counted line list, the flattening
// of texts and the shortcut-key note. All wording is game data from the battle text table; a
// missing text is empty.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zentlib/store/item_container.h"

namespace rothmel::camp {

class balloon_viewer_t;
class io_t;

// What a builder answers: the page's token, to be held while the description should show.
using page_token_t = std::shared_ptr<void>;

// Element `index` of entry `id` of battle-text group `group` (0: the entry's single text).
std::u16string text(std::int32_t group, std::int32_t id, std::int32_t index = 0);

// A name's detail text (a reading, a full name) in the heading's brackets; nothing without one, so
// no heading stands over an empty "()".
std::u16string bracketed_detail(const std::u16string& detail);

// "[rrggbb]" of the colour's red, green and blue bytes.
std::u16string colour_tag(std::uint32_t colour);
inline constexpr std::uint32_t kLabelGreen = 0x3f7f3f;
inline constexpr std::uint32_t kRiseBlue = 0x3f7fff;
inline constexpr std::uint32_t kFallRed = 0xff3f3f;
// How far the description's lines stand in.
inline constexpr double kDescriptionIndent = 2.0;

// Lines counted by text: an empty text adds nothing, a text already listed counts once more.
class line_list_t {
public:
    void add(const std::u16string& line);
    const std::vector<std::pair<std::u16string, std::int32_t>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::u16string, std::int32_t>> entries_;
};

// An item's name, description and value show only when it is known: identified (flag bits 0x18
// are 0x10 or 0x18), or unmarked with a record whose flag word has bit 0.
bool item_known(const item_t& item);

// Every match of the pattern in text (0, 168) replaced by one space. A pattern that is empty,
// does not compile or fails while matching matches nothing; so does any pattern on a text of
// more than 2048 units.
std::u16string flatten(const std::u16string& text);
// Forgets the compiled pattern (after a game-data reset, so the next call reads it again).
void forget_flatten_pattern();

// The keys (1..9, 0) of the shortcut slots holding (id, enhancement), in text (0, 138); empty
// for id 0, when the active party member is not the main character, or when no slot holds it.
std::u16string shortcut_note(std::int32_t item_id, std::int32_t enhancement);

// Line 1 the command's label, line 5 its help.
page_token_t show_command_help(balloon_viewer_t& viewer, std::int32_t text_id);
page_token_t show_title_and_text(balloon_viewer_t& viewer, const std::u16string& title, const std::u16string& body,
                                 bool title_tags, bool body_tags);
page_token_t show_title(balloon_viewer_t& viewer, const std::u16string& title);
// The command help, and for commands 86 to 88 applied to a known item one more line on it.
page_token_t show_unit_command_help(balloon_viewer_t& viewer, io_t& io, std::int32_t text_id, const item_t* entry);

}  // namespace rothmel::camp
