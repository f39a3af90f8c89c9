// The commands a menu offers on an item, in the carried list and underfoot alike.
#pragma once
#include <cstdint>

#include "camp/facilities.h"
#include "zentlib/store/item_names.h"

namespace rothmel::camp {

inline constexpr text_id kUse = 83;
inline constexpr text_id kEquip = 84;
inline constexpr text_id kEquipAgain = 95;

// The battle's actions on an item, listed in this order: the command, the variant it asks for
// and the skill whose use it previews.
struct item_action_t {
    text_id command;
    std::int32_t variant;
    std::int32_t skill;
};
inline constexpr item_action_t kItemActions[] = {{86, 0, 0x10000020}, {88, 2, 0x1000002a}, {87, 1, 0x10000029}};

// The name as an action menu heads it: the icon, the plus, the longer attribute words.
inline const item_name_options_t kHeadingNameOptions{0, 5, 10, 3, 8, true, true, false};

}  // namespace rothmel::camp
