// The skill description of the camp's balloon: the skill's name, the game interface's text for
// it, a right-hand column of what each of its effects does, and an optional note.
#pragma once
#include <cstdint>
#include <string>

#include "camp/balloon/balloon_viewer.h"
#include "camp/text/description_texts.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::camp {

// `item`: the shortcut's item when the skill comes from one (its keys join the title), or null.
page_token_t show_skill_description(balloon_viewer_t& viewer, io_t& io, std::int32_t skill_id, const item_t* item,
                                    const info::skillinf_t* record);
// Right-aligned at column 89 from line 1: equal consecutive effect texts count as one "(text)xN".
void write_effect_list(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page,
                       const info::skillinf_t& skill, bool hide);

}  // namespace rothmel::camp
