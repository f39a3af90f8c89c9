// Entries 702 to 710: the battle pop-ups. The number entries read the first parameter's bits as
// an integer and the second only as zero or not (the critical look).
#include <array>

#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/popup.h"

namespace {

CEffect* Entry702(const EffectRequest& r)
{
    new efEffect::CPopup(r.position, efEffect::kPopupMiss);
    return nullptr;
}

CEffect* Entry703(const EffectRequest& r)
{
    new efEffect::CPopup(r.position, efEffect::kPopupLevelUp);
    return nullptr;
}

template <std::int32_t Row>
CEffect* NumberEntry(const EffectRequest& r)
{
    new efEffect::CPopup(r.position, ParamAsInteger(r.param1), Row, ParamAsInteger(r.param2) != 0);
    return nullptr;
}

constexpr std::array<catalogue_row_t, 9> kPopupRows = {{
    {702, Entry702},
    {703, Entry703},
    {704, NumberEntry<0>},
    {705, NumberEntry<3>},
    {706, NumberEntry<0>},
    {707, NumberEntry<1>},
    {708, NumberEntry<2>},
    {709, NumberEntry<3>},
    {710, NumberEntry<4>},
}};

}  // namespace

std::span<const catalogue_row_t> PopupRows() { return kPopupRows; }
