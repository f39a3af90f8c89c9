// The item description of the camp's balloon: the item's name, its description, its equipment
// value against what the player has now, its price and the list of what its passives do.
#pragma once
#include <cstdint>
#include <string>

#include "camp/balloon/balloon_viewer.h"
#include "camp/text/description_texts.h"

namespace rothmel::camp {

// `delta`: a change the caller wants shown against the equipment value (0 none); `note_id`: 0 or
// a group-0 text shown on the bottom line.
page_token_t show_item_description(balloon_viewer_t& viewer, io_t& io, const item_t& entry, std::int32_t delta,
                                   std::int32_t note_id);

// Writes the equipment value (line 13) and answers the line after it (13 or 17).
std::int32_t equipment_value_line(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, io_t& io,
                                  const item_t& entry, std::int32_t delta);
// The record's stat bonuses and the item's element resistances, each followed by a space.
std::u16string bonus_summary(const item_t& entry);
// Every listed text `count` times, the first after text (0, 222), the others after text (0, 223).
std::u16string line_list_text(const line_list_t& list);
// What the item's passives do, one counted line each.
line_list_t passive_lines(const item_t& entry);

}  // namespace rothmel::camp
