// Identities of the live frame menus and text balloons: numbers never reused within a run, so
// that state kept about an object is never handed to a later one made at the same address.
#pragma once
#include <cstdint>

namespace rothmel::frame_menu {
class CMenu;
// 0 for a menu that is not alive.
std::uint64_t MenuIdentity(const CMenu* menu);
}  // namespace rothmel::frame_menu

namespace rothmel::menu2 {
class CBalloon;
// 0 for a balloon that is not alive.
std::uint64_t BalloonIdentity(const CBalloon* balloon);
}  // namespace rothmel::menu2
