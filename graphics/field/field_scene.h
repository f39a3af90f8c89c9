// The field scene: every registered model drawn in the fixed order of blend-code passes, each
// with the device states that give its blend code its look, three times over while a shadow
// map is in use. The field map's pass hook is called between the passes.
#pragma once
#include <cstdint>

class CFieldMap;

// Pass hook codes, in the order the scene calls them.
enum : std::int32_t {
    kFieldHookStart = 32,
    kFieldHookOpaque = 1,
    kFieldHookStep = 5,
    kFieldHookAlpha0 = 8,
    kFieldHookAdd0 = 12,
    kFieldHookMulti = 6,
    kFieldHookSub = 14,
    kFieldHookAlpha = 9,
    kFieldHookAlpha2 = 10,
    kFieldHookAdd = 13,
    kFieldHookAlpha3 = 11,
    kFieldHookFrameEnd = 15,
};

// 1 when every pass ran, 0 when the pass hook stopped the drawing.
std::int32_t DrawFieldScene(CFieldMap* map);
// Sets the minification and magnification filters and the maximum anisotropy of the stages
// first..last.
void SetStageFilters(std::uint32_t first, std::uint32_t last, std::uint32_t minFilter, std::uint32_t magFilter,
                     std::uint32_t maxAnisotropy);
