// What the camp's menus have in common in their rows: the colours of a heading, of a row and of
// a greyed row, the style of a message row, the back row, and the element of a command's text
// that a refusal shows.
#pragma once
#include <cstdint>

#include "camp/facilities.h"

namespace rothmel::camp {

inline constexpr std::uint32_t kHeadingColour = 0xff00ffff;
inline constexpr std::uint32_t kRowColour = 0xffffffff;
inline constexpr std::uint32_t kGreyRowColour = 0xff808080;
// The style of a row that shows a message in place of the choices.
inline constexpr std::uint32_t kMessageRowStyle = 2;

// The row that closes a menu and goes back.
inline constexpr text_id kBackRow = 43;
// The element of a command's text that explains why the command is refused.
inline constexpr std::int32_t kRefusalElement = 3;

}  // namespace rothmel::camp
