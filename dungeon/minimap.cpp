#include "dungeon/rogue_map.h"

namespace rothmel::ROGUE {

void CRogueMap::ReleaseMinimap()
{
    ReleaseTextureRef(picture);
    ReleaseTextureRef(mask);
}

}  // namespace rothmel::ROGUE
