// Every live sprite, oldest first, for those that act on all of them at once (the system menus
// freeze them while open).
#pragma once
#include <vector>

namespace sprite {

class ISprite;
const std::vector<ISprite*>& LiveSpriteList();

}  // namespace sprite
