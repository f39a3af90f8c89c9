// The names of the kinds a detection reveals, as one text for the battle log.
#pragma once
#include <cstdint>
#include <string>

namespace rothmel::battle {

// The names (group-0 texts 298 to 303) of the kinds in the mask, in the log's order, joined by
// text 297; empty when the mask names none. A detection of bit 0x08 leaves 0x10 unnamed.
std::u16string detected_kinds_text(std::uint32_t mask);

}  // namespace rothmel::battle
