/*
 * Looks menu texts up by number and scales lengths to whole pixels.
 */
#include "system/menus/menu_texts.h"

#include <cmath>

#include "app/startup.h"
#include "base/message_table.h"

namespace rothmel::sysmenu {

std::u16string SaveLoadText(std::uint32_t number) { return GetLocalTextOrEmpty(SaveLoadMessages(), number); }

std::u16string SystemText(std::uint32_t number) { return GetLocalTextOrEmpty(SystemMessages(), number); }

// Halves round away from zero: 5 at scale 1.5 gives 8.
float Scaled(float value) { return std::round(value * static_cast<float>(uiScale)); }

}  // namespace rothmel::sysmenu
