// The battle text table "btText": every display text of the battle by (group, id), read from the
// data file on the first lookup after start-up or after a game data reset, then kept read-only.
// Group 0 holds interface texts, group 1 names by typed id, group 2 log messages.
#pragma once
#include <cstdint>

#include "base/basic_string.h"
#include "battle/text/text_table.h"

namespace rothmel::battle {

// Reads data\btText.dat (the language's copy when there is one) unless it was read since the last
// reset. A file that cannot be read or has the wrong shape is logged and leaves the table empty.
void bttext_load();

// Entry `id` of `group`, or null. Loads first when needed. Valid until the next reset.
const bttext_entry_t* bttext_get(std::int32_t group, std::int32_t id);
// Index 0 as bttext_get; above 0 the id's variant of that index, null when it has none.
const bttext_entry_t* bttext_get_indexed(std::int32_t group, std::int32_t id, std::int32_t index);
// The group as loaded so far, without loading; null when absent.
const bttext_group_t* bttext_find_group(std::int32_t group);
// True until the next lookup or load has read the file.
bool bttext_needs_load();

// The entry's text as UTF-16 (invalid UTF-8 replaced), made once; empty for null.
const basic_string_t<char16_t>& bttext_wide_text(const bttext_entry_t* entry);
// The same in the thread code page.
const basic_string_t<char>& bttext_narrow_text(const bttext_entry_t* entry);

// Empties the table; the next lookup reads the file again (in the language then chosen).
void bttext_reset();

}  // namespace rothmel::battle
